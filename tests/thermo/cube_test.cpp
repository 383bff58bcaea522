// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "cube.h"

namespace {

[[gnu::target("fma")]] double cubeFma(double x) { return CubeWith<true>(x); }

const bool hasFma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Same bits, NaN payloads and the sign of zero included, with and without
// fused multiply-adds.
bool samePow(double x) {
    const double pow = std::pow(x, 3.0);
    return same(Cube(x), pow) && (!hasFma || same(cubeFma(x), pow));
}

TEST(Cube, SpecialValuesAndRangeEdgesGivePowsBits) {
    using L = std::numeric_limits<double>;
    const double lo = cube_detail::ExactLow, hi = cube_detail::ExactHigh;
    const double cases[] = {
        0.0, L::infinity(), L::quiet_NaN(), L::denorm_min(), L::min(), L::max(), L::epsilon(),
        lo, std::nextafter(lo, 0.0), std::nextafter(lo, 1.0), hi, std::nextafter(hi, 0.0),
        std::nextafter(hi, L::infinity()), 0x1p-341, 0x1p+341, 0x1.428a2f98d728bp+341,  // near overflow of x^3
        1.0, 2.0, 0.5, 3.0, 0.1, 1.0 / 3.0, 0.0001, 1000.0, 1.00005, 0.99995, 0.00005, 0.00015,
    };
    for (double c : cases) {
        for (double x : {c, -c}) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << x);
            EXPECT_TRUE(samePow(x));
        }
    }
}

// Millions of inputs per band: the whole range of doubles bit by bit (so also
// subnormals, huge values, NaNs and negatives), the compressibility range the
// solver lives in, and uniformly from 0 to 2 where most roots lie.
TEST(Cube, MillionsOfInputsGivePowsBits) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> logSolver(-24, 12), unit(0, 2);
    struct Band {
        const char* what;
        long count;
        double (*draw)(std::mt19937_64&, std::uniform_real_distribution<double>&,
                       std::uniform_real_distribution<double>&);
    };
    const Band bands[] = {
        {"any bit pattern", 4'000'000,
         [](std::mt19937_64& g, auto&, auto&) { return std::bit_cast<double>(g()); }},
        {"solver range, both signs", 8'000'000,
         [](std::mt19937_64& g, auto& l, auto&) {
             const double x = std::exp2(l(g));
             return (g() & 1) ? -x : x;
         }},
        {"0 to 2", 4'000'000, [](std::mt19937_64& g, auto&, auto& u) { return u(g); }},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.what);
        long wrong = 0;
        double first = 0;
        for (long k = 0; k < b.count; ++k) {
            const double x = b.draw(rng, logSolver, unit);
            if (!samePow(x) && wrong++ == 0) first = x;
        }
        EXPECT_EQ(wrong, 0) << "first at " << std::hexfloat << first;
    }
}

// Where pow's error is smallest the cube is trusted up to 0.48 ulp from its
// rounded value, against 0.4465 elsewhere: a million inputs whose exact cube
// lies in that band, both signs, at the ends of the range and in the middle.
TEST(Cube, NarrowBandNearAMidpointGivesPowsBits) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> logNarrow(-20, 20);
    long found = 0, wrong = 0;
    double first = 0;
    while (found < 1'000'000) {
        const double e = logNarrow(rng);
        // A third of the draws crowd the edges of the narrow range.
        const double x = std::exp2(found % 3 == 0 ? std::copysign(20 - std::fabs(e) / 1e4, e) : e);
        const double s = x * x, p = s * x;
        const double c = std::fma(s, x, -p) + std::fma(x, x, -s) * x;
        const double r = p + c, d = (p - r) + c;  // x^3 - r
        const double ulp = std::nextafter(std::fabs(r), HUGE_VAL) - std::fabs(r);
        if (!(std::fabs(d) > 0.44 * ulp && std::fabs(d) < 0.48 * ulp)) continue;
        ++found;
        const double signedX = (rng() & 1) ? -x : x;
        if (!samePow(signedX) && wrong++ == 0) first = signedX;
    }
    EXPECT_EQ(wrong, 0) << "first at " << std::hexfloat << first;
}

}  // namespace
