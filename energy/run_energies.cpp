// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_energies.h"

#include <limits>
#include <optional>

#include "cubic_envelope.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void push(RunEnergies& out, const StateEnergy& s) {
    out.H.push_back(s.H);
    out.S.push_back(s.S);
    out.G.push_back(s.G);
    out.Z.push_back(s.Z);
    out.lnPhi.push_back(s.lnPhi);
}

void pushSaturated(RunEnergies& out, const StateEnergy& l, const StateEnergy& g) {
    out.hLiq.push_back(l.H);
    out.hGas.push_back(g.H);
    out.sLiq.push_back(l.S);
    out.sGas.push_back(g.S);
}

}  // namespace

RunEnergies RunEnergiesOf(const EnergyModel& energy, int typeSelect, const RunState& state, double Vin) {
    RunEnergies out;
    // A run counts as two-phase only when its liquid volume is below its gas volume. Otherwise no
    // saturated pair is pushed.
    const bool twoPhase = state.Vliq < state.Vgas;
    if (typeSelect == VP || typeSelect == VT) {
        const std::size_t n = state.Volume.size();
        // V-P runs use the run's single temperature; V-T runs use the saturation temperature Teq.
        const double Tsat = typeSelect == VP ? state.T : state.Teq;  // K
        for (std::size_t i = 0; i < n; ++i) {
            const double V = state.Volume[i];
            const double T = typeSelect == VP ? state.T : state.Temperature[i];
            // A point is a mixture only at exactly Tsat and strictly between the saturated
            // volumes. For example, a volume halfway between them gives x = 0.5.
            if (twoPhase && T == Tsat && V > state.Vliq && V < state.Vgas) {
                push(out, MixtureAt(energy, T, state.Vliq, state.Vgas, (V - state.Vliq) / (state.Vgas - state.Vliq)));
            } else {
                push(out, EnergyAt(energy, T, V));
            }
        }
        // In these runs the saturated columns get one entry, added after the loop. T-P runs
        // instead get one entry per temperature.
        if (twoPhase) pushSaturated(out, EnergyAt(energy, Tsat, state.Vliq), EnergyAt(energy, Tsat, state.Vgas));
        return out;
    }
    // T-P: the isochore at the saturation pressure wherever Vin lies in the dome.
    const auto critical = CubicCriticalPoint(energy.model);
    // NaN is pushed where there is no saturation, so the saturated columns stay aligned with
    // Temperature.
    for (const double T : state.Temperature) {
        std::optional<SaturationState> sat;
        if (critical && T < critical->T) sat = CubicSaturationAt(energy.model, *critical, T);
        if (sat) {
            const StateEnergy l = EnergyAt(energy, T, sat->Vliq), g = EnergyAt(energy, T, sat->Vgas);
            pushSaturated(out, l, g);
            // When Vin lies inside the dome, the mixture replaces the single-phase state.
            if (Vin > sat->Vliq && Vin < sat->Vgas) {
                push(out, MixtureAt(energy, T, sat->Vliq, sat->Vgas, (Vin - sat->Vliq) / (sat->Vgas - sat->Vliq)));
                continue;
            }
        } else {
            out.hLiq.push_back(NaN);
            out.hGas.push_back(NaN);
            out.sLiq.push_back(NaN);
            out.sGas.push_back(NaN);
        }
        push(out, EnergyAt(energy, T, Vin));
    }
    return out;
}

std::vector<StateEnergy> IsothermEnergies(const EnergyModel& energy, double T, const std::vector<double>& V) {
    std::vector<StateEnergy> out;
    out.reserve(V.size());
    // Gives one state per volume, in the order of V.
    for (const double v : V) out.push_back(EnergyAt(energy, T, v));
    return out;
}
