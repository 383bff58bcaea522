// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "reference_diagrams.h"
#include "reference_peng_robinson.h"
#include "reference_root_solver.h"
#include "reference_saturation.h"
#include "reference_temperature_grid.h"

namespace reference_core {

void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state) {
    const double Pin = inputs.Pin;  // atm
    const double Pc = substance.Pc;
    state.P = Pin;
    if (Pin < Pc) {
        // From here on the isobar is computed at the search's saturation
        // pressure, so that Teq, Vliq and Vgas hold on it.
        SatTemperature(substance, state, Pin);
    } else {
        state.Teq = substance.Tc;
    }
    const double P = state.P;      // atm
    const double Teq = state.Teq;  // K

    FillTemperatureGrid(inputs, state);
    auto& Temperature = state.Temperature;
    auto& Volume = state.Volume;
    const std::size_t n = Temperature.size();
    for (std::size_t i = 0; i < n; ++i) {
        state.T = Temperature[i];
        const double T = state.T;
        SetCoefficients(state, substance, T, P);
        if (Pin > Pc) {
            state.Ztemp = EqSolver::GasStart;
        } else if (T < Teq) {
            state.Ztemp = EqSolver::LiquidStart;
        } else {
            state.Ztemp = EqSolver::GasStart;
        }
        state.Z = EqSolver::solver(state);
        Volume[i] = state.Z * R * T / P;
    }

    if (Pin < Pc && !(inputs.Tfin < inputs.Tinit)) {
        // On a rising grid the pair that straddles Teq becomes the two ends of
        // the flat segment; a replaced pair never matches again.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (Temperature[i] < Teq && Temperature[i + 1] >= Teq) {
                Temperature[i] = Teq;
                Temperature[i + 1] = Teq;
                Volume[i] = state.Vliq;
                Volume[i + 1] = state.Vgas;
            }
        }
    } else if (Pin < Pc) {
        // A falling grid gets the same pair, mirrored: the gas branch comes
        // first and the segment runs from Vgas back to Vliq.
        for (std::size_t j = n; j-- > 1;) {
            if (Temperature[j] < Teq && Temperature[j - 1] >= Teq) {
                Temperature[j] = Teq;
                Temperature[j - 1] = Teq;
                Volume[j] = state.Vliq;
                Volume[j - 1] = state.Vgas;
            }
        }
    }
}

}  // namespace reference_core
