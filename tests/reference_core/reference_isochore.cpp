// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "reference_diagrams.h"
#include "reference_peng_robinson.h"
#include "reference_saturation.h"
#include "reference_temperature_grid.h"

namespace reference_core {

// At each grid temperature the pressure comes from the equation of state at the fixed Vin. Below
// Tc the saturation pressure replaces it wherever Vin lies between the saturated liquid and gas
// volumes. Temperatureeq and Pressureeq trace the vapour-pressure curve alongside.
void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state) {
    const double Vin = inputs.Vin;  // L/mol
    FillTemperatureGrid(inputs, state);
    for (std::size_t i = 0; i < state.Temperature.size(); ++i) {
        state.T = state.Temperature[i];
        const double T = state.T;  // K
        state.Temperatureeq[i] = T;
        // This must run before EosPressure and SatPressure, which both use the run's a at this T.
        SetAttraction(state, substance, T);
        state.Pressure[i] = EosPressure(substance, T, Vin, state.a);
        if (T < substance.Tc) {
            // This leaves the saturation pressure in state.P and the saturated volumes in Vliq and
            // Vgas.
            SatPressure(substance, state, T, DiagramSatTolerance);
            state.Peq = state.P;
            state.Pressureeq[i] = state.Peq;
            // Inside the two-phase dome the isochore is flat at the vapour pressure.
            if (Vin >= state.Vliq && Vin <= state.Vgas) {
                state.Pressure[i] = state.Peq;
            }
        } else {
            // Above Tc the vapour-pressure curve stays at the critical point.
            state.Temperatureeq[i] = substance.Tc;
            state.Pressureeq[i] = substance.Pc;
        }
    }
}

}  // namespace reference_core
