// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_comparison.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "measured_file.h"
#include "substance_library.h"

namespace {

// J/kmol in the file, J/mol here.
constexpr double MolPerKmol = 1e-3;

// The saturated states at each temperature compared, none where the equation
// has no two phases.
using States = std::vector<std::optional<SaturatedStates>>;

// The library's temperatures, found once for every property.
class StatesCache {
public:
    // Holds the equation by reference; the cache is keyed on the exact double temperature, so only
    // bit-identical temperatures share a saturation.
    explicit StatesCache(const SaturationEquation& equation) : equation_(equation) {}
    // Repeated temperatures cost one saturation: the liquid volume and its translated form use the
    // same correlation, get the same temperatures from ComparisonTemperatures and so hit the cache
    // on the second pass.
    States at(const std::vector<double>& Ts) {
        States states;
        states.reserve(Ts.size());
        for (double T : Ts) {
            auto it = states_.find(T);
            // A failed saturation (nullopt) is stored too, so a temperature without two phases is
            // not tried again.
            if (it == states_.end()) it = states_.emplace(T, equation_.at(T)).first;
            states.push_back(it->second);
        }
        return states;
    }

private:
    const SaturationEquation& equation_;
    std::map<double, std::optional<SaturatedStates>> states_;
};

// NaN marks a value that is absent; DeviationOf leaves out every pair that is not finite.
const double nan = std::nan("");

// The model's property in each of `states`, NaN where there are none.
template <typename Model>
std::vector<double> modelAt(const States& states, const Model& model) {
    // Starts as NaN so that a temperature without two phases gives no pair.
    std::vector<double> values(states.size(), nan);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i]) values[i] = model(*states[i]);
    return values;
}

// The deviation over the trusted points, with those above `doubtful` kept
// apart beside it; none when no point has both values.
std::optional<PropertyDeviation> trustedDeviation(const std::vector<double>& Ts, const std::vector<double>& model,
                                                  const std::vector<double>& measured,
                                                  const std::optional<DoubtfulRange>& doubtful) {
    // Index 0 holds the trusted points and index 1 the doubtful ones.
    std::vector<double> T[2], modelValues[2], measuredValues[2];  // trusted, doubtful
    for (std::size_t i = 0; i < Ts.size(); ++i) {
        // Only temperatures strictly above the bound are doubtful: a point exactly at `above`
        // stays trusted, and with no doubtful range every point is trusted.
        const int k = doubtful && Ts[i] > doubtful->above ? 1 : 0;
        T[k].push_back(Ts[i]);
        modelValues[k].push_back(model[i]);
        measuredValues[k].push_back(measured[i]);
    }
    auto d = DeviationOf(T[0], modelValues[0], measuredValues[0]);
    const auto beyond = DeviationOf(T[1], modelValues[1], measuredValues[1]);
    // No finite doubtful pair: the trusted statistics stand alone, still carrying the range so
    // that it can be shown.
    if (!beyond) {
        if (d) d->doubtful = doubtful;
        return d;
    }
    // Only doubtful pairs are finite: the result exists to carry them, with n at 0, empty trusted
    // vectors and NaN figures.
    if (!d) {
        d = PropertyDeviation{};
        d->aad = d->max = d->maxAt = d->bias = d->Tmin = d->Tmax = nan;
    }
    d->doubtful = doubtful;
    d->doubtfulT = beyond->T;
    d->doubtfulModel = beyond->model;
    d->doubtfulMeasured = beyond->measured;
    return d;
}

template <typename Correlation, typename Model, typename Measured>
std::optional<PropertyDeviation> compare(const Correlation& correlation, double Tc, StatesCache& cache, const Model& model,
                                         const Measured& measured, const std::optional<DoubtfulRange>& doubtful) {
    // Temperatures come from the correlation's own range cut to the comparison window; covers()
    // still guards each point, and an uncovered one stays NaN.
    const std::vector<double> Ts = ComparisonTemperatures(Tc, correlation.Tmin, correlation.Tmax);
    std::vector<double> measuredValues(Ts.size(), nan);
    for (std::size_t i = 0; i < Ts.size(); ++i)
        if (correlation.covers(Ts[i])) measuredValues[i] = measured(correlation, Ts[i]);
    return trustedDeviation(Ts, modelAt(cache.at(Ts), model), measuredValues, doubtful);
}

// The comparison's identity, before any property is compared.
MeasuredComparison comparisonOf(const Compound& compound, const SaturationEquation& equation,
                                const VolumeTranslation& translation) {
    // Only the identity is filled here; every deviation is left empty for the caller to set.
    MeasuredComparison result;
    result.substance = compound.name;
    result.cas = compound.cas;
    result.equation = equation.key();
    result.Tc = compound.Tc;
    result.translation = translation;
    result.ZcModel = equation.criticalCompressibility();
    result.ZcMeasured = compound.Zc;
    return result;
}

const auto pressureOf = [](const SaturatedStates& s) { return s.P; };
const auto liquidVolumeOf = [](const SaturatedStates& s) { return s.Vliq; };
const auto heatOf = [](const SaturatedStates& s) { return s.heatOfVaporization; };

}  // namespace

std::optional<PropertyDeviation> DeviationOf(const std::vector<double>& T, const std::vector<double>& model,
                                             const std::vector<double>& measured) {
    PropertyDeviation d;
    double sumAbs = 0, sum = 0;
    // Stops at the shortest of the three vectors, so vectors of unequal length are cut, not
    // overrun.
    for (std::size_t i = 0; i < T.size() && i < model.size() && i < measured.size(); ++i) {
        // Computed before the check: a measured zero gives an infinite ratio, which the finiteness
        // test then drops.
        const double relative = model[i] / measured[i] - 1;
        if (!std::isfinite(model[i]) || !std::isfinite(measured[i]) || !std::isfinite(relative)) continue;
        const double percent = relative * 100;
        sumAbs += std::fabs(percent);
        sum += percent;
        // The first kept pair sets max even when it is 0; on a tie the earlier temperature keeps
        // maxAt.
        if (d.n == 0 || std::fabs(percent) > d.max) {
            d.max = std::fabs(percent);
            d.maxAt = T[i];
        }
        d.T.push_back(T[i]);
        d.model.push_back(model[i]);
        d.measured.push_back(measured[i]);
        ++d.n;
    }
    if (d.n == 0) return std::nullopt;
    d.aad = sumAbs / d.n;
    d.bias = sum / d.n;
    // The first and last kept temperatures, which are the range's ends only when T ascends, as
    // ComparisonTemperatures gives it.
    d.Tmin = d.T.front();
    d.Tmax = d.T.back();
    return d;
}

DeviationCurve DeviationCurveOf(const PropertyDeviation& d, double Tc) {
    DeviationCurve curve;
    const auto add = [Tc](const std::vector<double>& T, const std::vector<double>& model,
                          const std::vector<double>& measured, std::vector<double>& x, std::vector<double>& y) {
        for (std::size_t i = 0; i < T.size(); ++i) {
            x.push_back(T[i] / Tc);
            y.push_back((model[i] / measured[i] - 1) * 100);  // %
        }
    };
    add(d.T, d.model, d.measured, curve.x, curve.y);
    add(d.doubtfulT, d.doubtfulModel, d.doubtfulMeasured, curve.doubtfulX, curve.doubtfulY);
    return curve;
}

// An empty source means the library's data, named by its default source.
std::string MeasuredDataSource(const MeasuredComparison& r) { return r.source.empty() ? "ChemSep" : r.source; }

// For Tc = 500, Tmin = 150, Tmax = 520 and 50 points: from = max(150, 200) = 200, to = min(520,
// 475) = 475, in steps of 275/49 K.
std::vector<double> ComparisonTemperatures(double Tc, double Tmin, double Tmax, int count) {
    const double from = std::max(Tmin, ComparisonLowTr * Tc);  // K
    const double to = std::min(Tmax, ComparisonHighTr * Tc);   // K
    std::vector<double> Ts;
    // Fewer than two points cannot span the range, so they give none, as an empty range does.
    if (!(from < to) || count < 2) return Ts;
    // The last point is set to `to` itself so that rounding of the step cannot leave it short of
    // the upper end.
    for (int i = 0; i < count; ++i) Ts.push_back(i == count - 1 ? to : from + (to - from) * i / (count - 1));
    return Ts;
}

MeasuredComparison CompareWithMeasured(const Compound& compound, const SaturationEquation& equation,
                                       const VolumeTranslation& translation) {
    MeasuredComparison result = comparisonOf(compound, equation, translation);
    // Found first because its doubtful ranges decide which points each property keeps out of its
    // statistics.
    result.consistency = ConsistencyOf(compound);
    const CorrelationConsistency& trust = result.consistency;
    // One cache serves every property, so the correlations with the same range share saturations.
    StatesCache cache(equation);
    const double Tc = compound.Tc;
    if (compound.vapourPressure) {
        result.vapourPressure = compare(*compound.vapourPressure, Tc, cache, pressureOf,
                                        [](const VapourPressure& c, double T) { return c.atm(T); },
                                        trust.vapourPressure.doubtful);
    }
    // kmol/m^3 in the file is mol/L: its inverse is the volume in L/mol.
    const auto liquidVolume = [](const PropertyCorrelation& c, double T) { return 1 / c.value(T); };
    if (compound.liquidDensity) {
        result.liquidVolume =
            compare(*compound.liquidDensity, Tc, cache, liquidVolumeOf, liquidVolume, trust.liquidDensity.doubtful);
        // Compared over the same temperatures as the untranslated volume, so every saturation here
        // comes from the cache.
        if (translation.method != TranslationMethod::None) {
            result.liquidVolumeTranslated = compare(
                *compound.liquidDensity, Tc, cache,
                [&](const SaturatedStates& s) { return translation.translated(s.Vliq); }, liquidVolume,
                trust.liquidDensity.doubtful);
        }
    }
    // The file's J/kmol become J/mol so that they match the equation's heat.
    if (compound.heatOfVaporization) {
        result.heatOfVaporization =
            compare(*compound.heatOfVaporization, Tc, cache, heatOf,
                    [](const PropertyCorrelation& c, double T) { return c.value(T) * MolPerKmol; },
                    trust.heatOfVaporization.doubtful);
    }
    return result;
}

MeasuredComparison CompareWithPoints(const Compound& compound, const SaturationEquation& equation,
                                     const VolumeTranslation& translation, const MeasuredPoints& points,
                                     const std::string& source) {
    MeasuredComparison result = comparisonOf(compound, equation, translation);
    // Set so that MeasuredDataSource names the user's file rather than the library's source.
    result.source = source;
    // Once per point for every property, side by side: a long file's cost is
    // its saturations, each on its own.
    States states(points.T.size());
    // Each task writes only its own slot, but equation.at must be callable from several threads at
    // once.
    tbb::parallel_for(std::size_t{0}, states.size(), [&](std::size_t i) { states[i] = equation.at(points.T[i]); });
    // The user's own points: nothing held in doubt.
    const auto against = [&](const std::vector<double>& measured, const auto& model) {
        // The user's points are never split: no doubtful range is passed.
        return trustedDeviation(points.T, modelAt(states, model), measured, std::nullopt);
    };
    if (points.hasP) result.vapourPressure = against(points.P, pressureOf);
    if (points.hasVliq) {
        result.liquidVolume = against(points.Vliq, liquidVolumeOf);
        if (translation.method != TranslationMethod::None)
            result.liquidVolumeTranslated =
                against(points.Vliq, [&](const SaturatedStates& s) { return translation.translated(s.Vliq); });
    }
    if (points.hasHvap) result.heatOfVaporization = against(points.Hvap, heatOf);
    return result;
}

// Each pointer must be non-null. A deviation with n = 0 (only doubtful points) cannot win, and a
// later one must beat the best by more than a relative 1e-9: 1.999999999 against 2.0 does not beat
// 2.0 × (1 − 1e-9) = 1.999999998, so the first stays.
std::optional<std::size_t> LeastDeviation(std::span<const MeasuredComparison* const> comparisons,
                                          std::optional<PropertyDeviation> MeasuredComparison::*property) {
    std::optional<std::size_t> best;
    for (std::size_t k = 0; k < comparisons.size(); ++k) {
        const auto& d = (*comparisons[k]).*property;
        if (d && d->n > 0 && (!best || d->aad < ((*comparisons[*best]).*property)->aad * (1 - 1e-9))) best = k;
    }
    return best;
}
