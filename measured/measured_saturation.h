// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured saturated liquid of a library compound, from its density and
// vapour-pressure correlations, each used only inside its own range; to draw
// beside the model's dome. Units: K, atm, L/mol.

#include <optional>
#include <string_view>
#include <vector>

#include "correlation_consistency.h"

struct MeasuredLiquidSide {
    std::vector<double> T;  // K, rising
    std::vector<double> P;  // atm
    std::vector<double> V;  // L/mol
};

// At `points` temperatures evenly spaced over the part of [Tlo, Thi] (K) that
// both correlations of the compound SubstanceLibrary::find knows as `name`
// cover. None for an unknown compound, a missing correlation, or no such part.
std::optional<MeasuredLiquidSide> MeasuredLiquidSaturation(std::string_view name, double Tlo, double Thi, int points);

struct MeasuredState {
    double T;  // K
    double P;  // atm
    double V;  // L/mol
};

// The measured saturated liquid at T (K); none outside either range.
std::optional<MeasuredState> MeasuredLiquidAt(std::string_view name, double T);

// The measured saturated liquid at the temperature where the vapour-pressure
// correlation gives P (atm), that temperature found inside the correlation's
// range; none where it does not reach P or the density does not cover it.
std::optional<MeasuredState> MeasuredLiquidAtPressure(std::string_view name, double P);

// Where the measured saturated liquid of `name` is in doubt: above the lower
// of its vapour-pressure and density bounds. None where both are sound.
std::optional<DoubtfulRange> MeasuredLiquidDoubt(std::string_view name);
// The same for its vapour pressure alone.
std::optional<DoubtfulRange> MeasuredVapourPressureDoubt(std::string_view name);
