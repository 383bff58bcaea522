// SPDX-License-Identifier: GPL-3.0-or-later
#include "vapour_pressure_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "substance_library.h"

namespace {

// Looks the compound up through the built-in library's find, so either a name or a CAS number
// works. It returns a pointer into that library's Compound, or null when the compound is unknown
// or has no implemented vapour-pressure correlation.
const VapourPressure* correlationOf(std::string_view name) {
    const Compound* compound = SubstanceLibrary::builtin().find(name);
    return compound && compound->vapourPressure ? &*compound->vapourPressure : nullptr;
}

}  // namespace

std::optional<VapourPressureCurve> MeasuredVapourPressure(std::string_view name, double Tlo, double Thi, int points) {
    const VapourPressure* correlation = correlationOf(name);
    if (!correlation) return std::nullopt;
    const VapourPressure& vp = *correlation;
    // Clips the requested range to the correlation's valid range. For example, a request of [100,
    // 300] K against a valid range of [90, 200] K gives from = 100 and to = 200.
    const double from = std::max(Tlo, vp.Tmin);  // K
    const double to = std::min(Thi, vp.Tmax);    // K
    // The negated test also rejects NaN bounds, not only ranges that do not meet. When no finite
    // temperature was given, from is +inf and to is -inf, so this returns empty.
    if (!(from <= to) || points < 1) return std::nullopt;

    // A range that shrinks to one temperature gets one sample. Otherwise at least two samples are
    // taken so that both ends appear, which means points = 1 still gives 2.
    const int n = from < to ? std::max(points, 2) : 1;
    VapourPressureCurve curve;
    curve.Temperature.reserve(n);
    curve.Pressure.reserve(n);
    for (int i = 0; i < n; ++i) {
        // The last sample is set to `to` exactly rather than computed, so rounding cannot leave it
        // short. From 100 to 200 K with n = 5 this gives 100, 125, 150, 175 and 200 K.
        const double T = i == n - 1 ? to : from + (to - from) * i / (n - 1);
        const double P = vp.atm(T);
        // Non-finite pressures are dropped, so the curve can hold fewer than n points, and the two
        // vectors stay the same length.
        if (!std::isfinite(P)) continue;
        curve.Temperature.push_back(T);
        curve.Pressure.push_back(P);
    }
    if (curve.Temperature.empty()) return std::nullopt;
    return curve;
}

std::optional<VapourPressureCurve> MeasuredVapourPressure(std::string_view name, const std::vector<double>& temperatures,
                                                          int points) {
    // Starting at +inf and -inf means an all-non-finite or empty list passes an inverted range on,
    // and the other overload then returns empty.
    double lo = std::numeric_limits<double>::infinity();  // K
    double hi = -lo;                                       // K
    for (double T : temperatures) {
        if (std::isfinite(T)) {
            lo = std::min(lo, T);
            hi = std::max(hi, T);
        }
    }
    return MeasuredVapourPressure(name, lo, hi, points);
}

std::optional<LargestDifference> LargestDifferenceFromMeasured(std::string_view name, const std::vector<double>& T,
                                                               const std::vector<double>& P) {
    const VapourPressure* vp = correlationOf(name);
    if (!vp) return std::nullopt;
    std::optional<LargestDifference> largest;
    // Pairs are taken only up to the shorter of the two vectors.
    for (std::size_t i = 0; i < T.size() && i < P.size(); ++i) {
        if (!vp->covers(T[i])) continue;
        const double measured = vp->atm(T[i]);  // atm
        // For example, P = 1.1 atm against a correlation value of 1.0 atm gives 0.1. A correlation
        // value of zero gives inf or NaN here, which the next check skips.
        const double relative = std::fabs(P[i] - measured) / measured;
        if (!std::isfinite(relative)) continue;
        // The strict comparison keeps the first temperature when two points tie.
        if (!largest || relative > largest->relative) largest = LargestDifference{relative, T[i]};
    }
    return largest;
}
