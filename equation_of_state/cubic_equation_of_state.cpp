// SPDX-License-Identifier: GPL-3.0-or-later
// The rival cubic equations through the one interface, each by the generic
// cubic with its own row of constants.

#include <vector>

#include "cubic_envelope.h"
#include "cubic_runs.h"
#include "departure.h"
#include "equation_of_state.h"
#include "equation_forms.h"

namespace {

// Each override forwards to the generic cubic function with this object's Equation. The
// per-substance calls rebuild the CubicModel from the substance's Tc, Pc and w on every call.
class CubicEquation final : public EquationOfState {
public:
    explicit CubicEquation(Equation equation) : equation_(equation) {}

    Equation equation() const override { return equation_; }

    Substance substance(const RunInputs& inputs) const override { return CubicSubstance(equation_, inputs); }

    std::string inputProblem(const RunInputs& inputs) const override { return CubicInputProblem(equation_, inputs); }

    Family familyOf(const RunInputs& base, const std::vector<double>& values) const override {
        return CubicFamilyOf(equation_, base, values);
    }

    DiagramRun run(const RunInputs& inputs, std::ostream& diagnostics, RunProgress* progress) const override {
        return RunCubicDiagram(equation_, inputs, diagnostics, progress);
    }

    std::optional<CriticalPoint> criticalPoint(const Substance& s) const override {
        return CubicCriticalPoint(model(s));
    }

    std::optional<SaturationState> saturationAt(const Substance& s, const CriticalPoint& critical,
                                                double T) const override {
        return CubicSaturationAt(model(s), critical, T);
    }

    std::optional<SaturationTemperature> saturationTemperatureAt(const Substance& s, const CriticalPoint& critical,
                                                                double P) const override {
        return CubicSaturationTemperatureAt(model(s), critical, P);
    }

    std::optional<PhaseEnvelope> envelope(const Substance& s, int points, double Vmax) const override {
        return CubicPhaseEnvelope(model(s), points, Vmax);
    }

    std::optional<IsothermLoop> loop(const Substance& s, const CriticalPoint& critical, double T, double Peq,
                                     double Vliq, double Vgas, int points) const override {
        return CubicIsothermLoop(model(s), critical, T, Peq, Vliq, Vgas, points);
    }

    // Returns none where the cubic finds no saturation. The cubic's heat of vaporization is in L
    // atm/mol and is converted to J/mol here.
    std::optional<SaturatedStates> saturatedAt(const Substance& s, double T) const override {
        const auto sat = CubicSaturatedAt(model(s), T);
        if (!sat) return std::nullopt;
        return SaturatedStates{sat->P, sat->Vliq, sat->Vgas, sat->Hvap * JoulePerLitreAtm};
    }

private:
    // The substance's own Tc, Pc and w in this equation's row.
    CubicModel model(const Substance& s) const { return MakeCubicModel(equation_, s.Tc, s.Pc, s.w); }

    Equation equation_;
};

}  // namespace

// One object per entry of AllEquations is built on the first call, as a function-local static, and
// lives for the rest of the program. The lookup is linear, and an equation not in the list returns
// the first object.
const EquationOfState& CubicEquationOfState(Equation equation) {
    static const std::vector<CubicEquation> all = [] {
        std::vector<CubicEquation> out;
        for (Equation e : AllEquations) out.emplace_back(e);
        return out;
    }();
    for (const CubicEquation& e : all)
        if (e.equation() == equation) return e;
    return all.front();
}
