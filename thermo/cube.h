// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// x^3 with exactly the bits of std::pow(x, 3.0), at a fraction of its cost.
//
// x x x is formed as p + c, p the rounded product and c its error to within
// about 2^-52 of an ulp, from Dekker's error-free products, and rounded once.
// The C library's pow is not always correctly rounded, but its stated error
// stays below 0.54 ulp: wherever the exact cube lies within 0.4465 ulp of our
// rounded result, every other double is more than 0.55 ulp away, so pow must
// return ours too. That bound is the sum of its exp's error (0.509 ulp) and a
// log term that grows with |3 ln x| up to 1024 ln 2; for 2^-20 <= |x| <= 2^20,
// where |3 ln x| < 42, the sum stays under 0.515 ulp, and ours is returned
// wherever the exact cube lies within 0.48 ulp. The rest (about one call in
// twenty-five there, and every input outside the range where the error terms
// are exact) is left to pow itself.

#include <cmath>

namespace cube_detail {

// x = hi + lo exactly, hi holding the upper half of the significand.
inline void split(double x, double& hi, double& lo) {
    constexpr double factor = 134217729.0;  // 2^27 + 1
    const double c = factor * x;
    hi = c - (c - x);
    lo = x - hi;
}

// Within these bounds of |x| neither a split overflows nor an error term
// underflows, so the terms below are exact.
inline constexpr double ExactLow = 0x1p-280;
inline constexpr double ExactHigh = 0x1p+280;

// Ziv's rounding test: r + d k rounds back to r only while |d| stays below
// 0.5 / k of the spacing of the doubles at r.
inline constexpr double Margin = 1.12;  // within 0.4465 ulp, against pow's 0.54
inline constexpr double NarrowMargin = 0.5 / 0.48;  // within 0.48 ulp, against 0.515
// Where the narrow margin holds: pow's log term is below 0.002 ulp here.
inline constexpr double NarrowLow = 0x1p-20;
inline constexpr double NarrowHigh = 0x1p+20;

}  // namespace cube_detail

// Fma: form the exact error terms with fused multiply-adds, for callers
// compiled for a processor that has them; the terms, and so the result, are
// the same either way.
template <bool Fma>
[[gnu::always_inline]] inline double CubeWith(double x) {
    using namespace cube_detail;
    const double ax = std::fabs(x);
    if (!(ax >= ExactLow && ax <= ExactHigh)) {
        return std::pow(x, 3.0);  // zero, tiny, huge, inf, NaN
    }
    const double s = x * x;
    const double p = s * x;
    double se, e;  // x^2 = s + se and s x = p + e, exactly
    if constexpr (Fma) {
        se = __builtin_fma(x, x, -s);
        e = __builtin_fma(s, x, -p);
    } else {
        double xh, xl, sh, sl;
        split(x, xh, xl);
        split(s, sh, sl);
        se = ((xh * xh - s) + 2 * (xh * xl)) + xl * xl;
        e = ((sh * xh - p) + sh * xl + sl * xh) + sl * xl;
    }
    // x^3 = p + e + se x; the error of this sum is far below an ulp of p.
    const double c = e + se * x;
    const double r = p + c;
    // x^3 - r: p - r is exact since r lies within two ulps of p.
    const double d = (p - r) + c;
    const double k = ax >= NarrowLow && ax <= NarrowHigh ? NarrowMargin : Margin;
    if (r + d * k == r) {
        return r;
    }
    return std::pow(x, 3.0);
}

inline double Cube(double x) { return CubeWith<false>(x); }
