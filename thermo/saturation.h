// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Vapour-liquid equilibrium of the pure substance: fugacity coefficient,
// saturation pressure at a temperature, saturation temperature at a pressure.

#include "root_solver.h"
#include "run_records.h"

class Fugcoeff {
public:
    // Fugacity coefficient phi at the run's T (K), P (atm) and Z. Where a
    // logarithm's argument is not positive there is no phi: sets ErrorFlag
    // and returns NaN.
    static double fugcoeff(const Substance& substance, RunState& state);
};

// Tolerances on the difference of the two fugacities, atm.
inline constexpr double DiagramSatTolerance = 1e-6;
inline constexpr double SearchSatTolerance = 1e-5;

// Saturation pressure at T (K), left in P, with Zliq, Zgas, Vliq and Vgas.
// The run's T, Tr, al and a must be those of T.
void SatPressure(const Substance& substance, RunState& state, double T, double tolerance);

// Most temperatures SatPressureMany takes at once.
inline constexpr int MaxSatPressures = 8;
static_assert(2 * MaxSatPressures <= MaxChains, "a pass solves two roots per temperature");

// SatPressure at count (at most MaxSatPressures) temperatures Ts[k], each in
// its own run *states[k], computed side by side: the same values as a call each.
void SatPressureMany(const Substance& substance, RunState* const* states, const double* Ts, int count,
                     double tolerance);

// Saturation temperature at Pin (atm) below Pc, left in Teq and T, with the
// saturation pressure in P and the saturated volumes in Vliq and Vgas.
void SatTemperature(const Substance& substance, RunState& state, double Pin);
