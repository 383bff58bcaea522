// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The phase envelope of a generic cubic equation: its own critical point,
// the spinodal, the saturated states by a bracketed solve of the equal
// fugacities, the dome, an isotherm's loop and the heat of vaporization.
// The same shapes as the model's own in thermo/. Units: K, atm, L/mol.

#include <limits>
#include <optional>

#include "cubic_equation.h"
#include "phase_envelope.h"

// Where dP/dV = d2P/dV2 = 0. V/b there depends on the shifts alone (3 for
// van der Waals); the temperature is where dP/dV vanishes at that volume.
std::optional<CriticalPoint> CubicCriticalPoint(const CubicModel& model);

// At T (K) below the critical temperature; none at or above it.
std::optional<SpinodalState> CubicSpinodalAt(const CubicModel& model, const CriticalPoint& critical, double T);
std::optional<SaturationState> CubicSaturationAt(const CubicModel& model, const CriticalPoint& critical, double T);

// The saturation temperature at P (atm) below the critical pressure.
std::optional<SaturationTemperature> CubicSaturationTemperatureAt(const CubicModel& model,
                                                                 const CriticalPoint& critical, double P);

// The dome and the spinodal, as TracePhaseEnvelope gives them for the model.
std::optional<PhaseEnvelope> CubicPhaseEnvelope(const CubicModel& model, int points,
                                                double Vmax = std::numeric_limits<double>::infinity());

// The loop of the isotherm at T between Vliq and Vgas, with its two areas.
std::optional<IsothermLoop> CubicIsothermLoop(const CubicModel& model, const CriticalPoint& critical, double T,
                                              double Peq, double Vliq, double Vgas, int points);

// Everything the saturated states at one temperature hold: what a
// comparison with measured data reads.
struct SaturatedProperties {
    double T;     // K
    double P;     // atm
    double Vliq;  // L/mol
    double Vgas;  // L/mol
    double Hliq;  // residual enthalpy of the liquid, L atm/mol
    double Hgas;  // ... of the gas, L atm/mol
    double Hvap;  // heat of vaporization Hgas - Hliq, L atm/mol (x 101.325 for J/mol)
};

// At T (K) below the equation's critical temperature; none elsewhere.
std::optional<SaturatedProperties> CubicSaturatedAt(const CubicModel& model, double T);
