// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_measured.h"

#include <cmath>

// Rows with a non-finite pressure are skipped, and T is taken as it is. P must be at least as long
// as T, and a result with no rows is nullopt rather than an empty curve.
std::optional<VapourPressureCurve> UserVapourPressure(const MeasuredPoints& points) {
    VapourPressureCurve curve;
    for (std::size_t i = 0; i < points.T.size(); ++i) {
        if (!std::isfinite(points.P[i])) continue;
        curve.Temperature.push_back(points.T[i]);
        curve.Pressure.push_back(points.P[i]);
    }
    if (curve.Temperature.empty()) return std::nullopt;
    return curve;
}

std::optional<MeasuredLiquidSide> UserLiquidSide(const MeasuredPoints& points, bool vt) {
    MeasuredLiquidSide side;
    for (std::size_t i = 0; i < points.T.size(); ++i) {
        // The liquid volume must be positive, which a NaN fails. The pressure must be finite only
        // when vt is false; for V-T a non-finite P is kept.
        if (!(points.Vliq[i] > 0) || (!vt && !std::isfinite(points.P[i]))) continue;
        side.T.push_back(points.T[i]);
        side.P.push_back(points.P[i]);
        side.V.push_back(points.Vliq[i]);
    }
    if (side.T.empty()) return std::nullopt;
    return side;
}

std::optional<LargestDifference> LargestDifferenceFrom(const VapourPressureCurve& measured, const std::vector<double>& T,
                                                       const std::vector<double>& P) {
    std::optional<LargestDifference> largest;
    for (std::size_t k = 0; k < measured.Temperature.size(); ++k) {
        const double t = measured.Temperature[k];  // K
        // Each measured temperature uses the first model segment that brackets it, in either
        // direction; later segments that also bracket it are not tried.
        for (std::size_t i = 0; i + 1 < T.size() && i + 1 < P.size(); ++i) {
            const double lo = std::fmin(T[i], T[i + 1]), hi = std::fmax(T[i], T[i + 1]);
            if (!(t >= lo && t <= hi)) continue;
            // Interpolation is linear. With T going from 300 to 310 K and P from 10 to 12 atm, t =
            // 305 gives 11 atm, and a measured 10 atm gives a relative difference of 0.1. A
            // zero-width segment takes P[i].
            const double model = hi > lo ? P[i] + (P[i + 1] - P[i]) * (t - T[i]) / (T[i + 1] - T[i]) : P[i];  // atm
            const double relative = std::fabs(model - measured.Pressure[k]) / measured.Pressure[k];
            // A non-finite ratio, from a zero measured pressure for example, is passed over. On a
            // tie the earlier temperature is kept.
            if (std::isfinite(relative) && (!largest || relative > largest->relative)) largest = LargestDifference{relative, t};
            break;
        }
    }
    return largest;
}
