// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one root search of the phase envelopes, the model's and the generic
// cubic's alike.

#include <cmath>
#include <limits>

// Relative step below which a root counts as found: a few ulps.
inline constexpr double RootTolerance = 1e-15;
// Steps after which a root search stops with its last value.
inline constexpr int RootStepCap = 200;

struct ValueSlope {
    double value;
    double slope;
};

// A root of f between lo and hi, across which f changes sign once, rising or
// falling. Newton steps from `x`, with a bisection whenever a step would leave
// the bracket or fails to halve the step before last, so it always converges.
template <class F>
double bracketedRoot(F f, double lo, double hi, double x, bool rising) {
    if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
    double dx = hi - lo;
    double dxBefore = dx;
    for (int step = 0; step < RootStepCap; ++step) {
        const ValueSlope fx = f(x);
        if (!std::isfinite(fx.value)) return std::numeric_limits<double>::quiet_NaN();
        if (fx.value == 0) return x;
        ((fx.value < 0) == rising ? lo : hi) = x;
        const double newton = fx.value / fx.slope;
        double next = x - newton;
        if (!(next > lo && next < hi) || std::fabs(2 * newton) > std::fabs(dxBefore)) next = 0.5 * (lo + hi);
        dxBefore = dx;
        dx = next - x;
        if (next == x || std::fabs(dx) <= RootTolerance * std::fabs(next)) return next;
        x = next;
    }
    return x;
}
