// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How far an equation of state is from a library compound's measured
// saturation properties: the deviation of each property over the range its
// correlation covers. Units: K, atm, L/mol, J/mol.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "correlation_consistency.h"
#include "saturation_equation.h"
#include "volume_translation.h"

struct Compound;

// Temperatures at which each property is compared.
inline constexpr int ComparisonPoints = 50;
// The comparison's range in Tc: wide enough to show the trend, short of the
// critical region where every cubic's liquid fails.
inline constexpr double ComparisonLowTr = 0.4;
inline constexpr double ComparisonHighTr = 0.95;

// One property against its correlation. Deviations in per cent of the
// measured value.
struct PropertyDeviation {
    double aad = 0;    // mean |model/measured - 1|, %
    double max = 0;    // largest |model/measured - 1|, %
    double maxAt = 0;  // where it occurs, K
    double bias = 0;   // mean (model/measured - 1), %
    int n = 0;         // temperatures compared
    double Tmin = 0, Tmax = 0;  // the compared range, K
    std::vector<double> T;         // K
    std::vector<double> model;     // the property's unit
    std::vector<double> measured;  // the same unit
    // Where the measured data are in doubt, and the points there: shown, but
    // kept out of the figures above, which are NaN when no point is trusted.
    std::optional<DoubtfulRange> doubtful;
    std::vector<double> doubtfulT, doubtfulModel, doubtfulMeasured;
};

// The statistics of `model` against `measured` at the temperatures `T`;
// none when no pair is finite. Pairs that are not both finite are left out.
std::optional<PropertyDeviation> DeviationOf(const std::vector<double>& T, const std::vector<double>& model,
                                             const std::vector<double>& measured);

// A deviation chart's points of `d`: T/Tc (of `Tc`, K) and the deviation in
// per cent, at the trusted points and apart at the doubtful ones.
struct DeviationCurve {
    std::vector<double> x, y, doubtfulX, doubtfulY;
};
DeviationCurve DeviationCurveOf(const PropertyDeviation& d, double Tc);

// `count` temperatures equally spaced from max(Tmin, 0.4 Tc) to
// min(Tmax, 0.95 Tc), K; empty when that range is empty.
std::vector<double> ComparisonTemperatures(double Tc, double Tmin, double Tmax, int count = ComparisonPoints);

struct MeasuredComparison {
    std::string substance;
    std::string cas;
    std::string equation;  // SaturationEquation::key
    double Tc = 0;         // the compound's, K
    VolumeTranslation translation;
    std::optional<double> ZcModel, ZcMeasured;
    std::optional<PropertyDeviation> vapourPressure;          // atm
    std::optional<PropertyDeviation> liquidVolume;            // L/mol
    std::optional<PropertyDeviation> liquidVolumeTranslated;  // L/mol; none without a translation
    std::optional<PropertyDeviation> heatOfVaporization;      // J/mol
    CorrelationConsistency consistency;  // of the measured data, whatever the equation
    std::string source;  // the user's file the data came from; empty for the library's
};

// The comparison of `equation`, set up for `compound`, with its measured
// data; the liquid volume translated by `translation` as well unless that
// is none.
MeasuredComparison CompareWithMeasured(const Compound& compound, const SaturationEquation& equation,
                                       const VolumeTranslation& translation);

// Whose measured data a comparison holds, as a chart's title names it: the
// user's file, or the library's source.
std::string MeasuredDataSource(const MeasuredComparison& r);

struct MeasuredPoints;

// The comparison of `equation`, set up for `compound`, with the points of the
// user's file `source` instead of the library's correlations: every point the
// equation has two phases at, nothing held in doubt.
MeasuredComparison CompareWithPoints(const Compound& compound, const SaturationEquation& equation,
                                     const VolumeTranslation& translation, const MeasuredPoints& points,
                                     const std::string& source);

// Which of `comparisons` has the least AAD of `property`: its index, none
// where no comparison has the property over a trusted range. A tie within rounding goes to the one
// listed first: pr78 is pr below w = 0.491 by another code path.
std::optional<std::size_t> LeastDeviation(std::span<const MeasuredComparison* const> comparisons,
                                          std::optional<PropertyDeviation> MeasuredComparison::*property);
