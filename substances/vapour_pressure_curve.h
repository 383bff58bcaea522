// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured vapour pressure of a library compound over a range of
// temperatures, to set beside the model's.

#include <optional>
#include <string_view>
#include <vector>

struct VapourPressureCurve {
    std::vector<double> Temperature;  // K, rising
    std::vector<double> Pressure;     // atm
};

// The correlation of the compound that SubstanceLibrary::find knows as
// `name`, at `points` evenly spaced temperatures over the part of [Tlo, Thi]
// (K) that lies in its valid range. None for an unknown compound, one
// without a correlation, or ranges that do not meet.
std::optional<VapourPressureCurve> MeasuredVapourPressure(std::string_view name, double Tlo, double Thi, int points);

// The same over the range of the finite values of `temperatures` (K).
std::optional<VapourPressureCurve> MeasuredVapourPressure(std::string_view name, const std::vector<double>& temperatures,
                                                          int points);

// The largest relative difference |P - measured| / measured over the points
// (T[i] K, P[i] atm) whose temperature lies in the correlation's valid range,
// and the temperature where it occurs. None for an unknown compound, one
// without a correlation, or no such point.
struct LargestDifference {
    double relative;  // dimensionless
    double T;         // K
};
std::optional<LargestDifference> LargestDifferenceFromMeasured(std::string_view name, const std::vector<double>& T,
                                                               const std::vector<double>& P);
