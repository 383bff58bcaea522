// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_cursor_state.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "equation_of_state.h"
#include "isotherm_cursor.h"
#include "run_records.h"
#include "units.h"

ChartReadout::ExactAt IsothermRunExactAt(const RunInputs& inputs, const RunState& state,
                                         std::function<double()> shift, std::function<UnitSystem()> units) {
    if (inputs.TypeSelect != VP)
        return {};
    // One Model serves every call of the returned function. The energy model is built on first use
    // and rebuilt whenever the shift changes.
    struct Model {
        CubicModel cubic;
        std::optional<IsothermPhases> phases;
        double T, Pmin, Pmax;
        std::optional<EnergyModel> energy;  // for the translation it was made with
    };
    // The lambda captures the shared pointer, so every copy of the returned function shares one
    // Model, including its cached energy.
    auto m = std::make_shared<Model>();
    m->cubic = EquationOfStateOf(static_cast<Equation>(inputs.eos)).cubic(inputs.Tc, inputs.Pc, inputs.w);
    m->T = inputs.Tin;
    // The run's pressure range is ordered, whichever way the run went.
    m->Pmin = std::min(inputs.Pinit, inputs.Pfin);
    m->Pmax = std::max(inputs.Pinit, inputs.Pfin);
    m->phases = IsothermPhasesAt(m->cubic, inputs.Tin);
    // The run's own saturated states replace those from IsothermPhasesAt only when they form a
    // real pair: a positive Peq and Vliq below Vgas.
    if (m->phases && state.Peq > 0 && state.Vliq < state.Vgas) {
        m->phases->Peq = state.Peq;
        m->phases->Vliq = state.Vliq;
        m->phases->Vgas = state.Vgas;
    }
    return [m, shift = std::move(shift), units = std::move(units)](
               double x, double y, const std::function<double(double, double)>& distance2)
               -> std::optional<ChartReadout::Exact> {
        const double c = shift();  // L/mol
        // Rebuilding on any change of shift keeps the cursor on the curve as it is now translated.
        // A failed build returns nothing and leaves the earlier energy model in place.
        if (!m->energy || m->energy->c != c) {
            IdealGasHeatCapacity none;  // only v and P are read: no energies
            none.equation = 1;
            const EnergyModelMade made = MakeEnergyModel(m->cubic, none, c, Reference::Ideal, 0);
            if (!made.energy)
                return std::nullopt;
            m->energy = *made.energy;
        }
        const UnitSystem u = units();
        const IsothermCursor cursor{&*m->energy, m->T, m->phases, m->Pmin, m->Pmax};
        // Mouse coordinates arrive in the axes' units and are turned into the model's L/mol and
        // atm before the search.
        const double v = toModel(x, *u.V, u.molarMass), P = toModel(y, *u.P, u.molarMass);  // L/mol, atm
        const auto shown = [&](const ModelState& s) {
            return std::pair(u.show(s.V, Quantity::Volume), u.show(s.P, Quantity::Pressure));
        };
        const std::optional<ModelState> s =
            EquilibriumStateUnderCursor(cursor, v, P, [&](const ViewPoint& at) {
                const auto [sx, sy] = shown(ModelState{m->T, at.y, at.x, {}, Stability::Stable, 0});
                return distance2(sx, sy);
            });
        if (!s)
            return std::nullopt;
        const auto [sx, sy] = shown(*s);
        return ChartReadout::Exact{sx, sy, {}};
    };
}
