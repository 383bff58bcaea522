// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "substance_library.h"
#include "vapour_pressure_curve.h"

namespace {

// Each case asks for a temperature range and states the range the curve should actually cover,
// which is the asked range cut to the correlation's limits.
TEST(MeasuredVapourPressure, IsTheCorrelationOverTheRangesCommonPart) {
    const VapourPressure& vp = *SubstanceLibrary::builtin().byName("Methane")->vapourPressure;  // 83.65 .. 191.03 K

    struct Case {
        const char* name;
        double Tlo, Thi;    // K, asked for
        double from, to;    // K, drawn
    };
    // The three spellings all resolve to the correlation held in vp, since every pressure is
    // compared to vp.atm. The second range overshoots both ends and is cut to Tmin..Tmax. The
    // third has zero width.
    const Case cases[] = {
        {"methane", 100, 150, 100, 150},
        {"74-82-8", 60, 250, vp.Tmin, vp.Tmax},
        {"Methane", 150, 150, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.Tlo << ".." << c.Thi);
        const auto curve = MeasuredVapourPressure(c.name, c.Tlo, c.Thi, 50);
        ASSERT_TRUE(curve.has_value());
        // A zero-width range yields a single point rather than 50 copies. For example, 150..150
        // gives n = 1.
        const std::size_t n = c.from < c.to ? 50u : 1u;
        ASSERT_EQ(curve->Temperature.size(), n);
        ASSERT_EQ(curve->Pressure.size(), n);
        EXPECT_EQ(curve->Temperature.front(), c.from);
        EXPECT_EQ(curve->Temperature.back(), c.to);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) {
                EXPECT_GT(curve->Temperature[i], curve->Temperature[i - 1]);
            }
            // Exact equality: the pressures are the correlation's own values at the drawn
            // temperatures, not interpolated ones.
            EXPECT_EQ(curve->Pressure[i], vp.atm(curve->Temperature[i]));
        }
    }

    // Over a chart's temperatures, in whatever order, non-finite ones left out.
    const auto over = MeasuredVapourPressure("methane", std::vector<double>{150, 100, NAN, 120}, 50);
    // After the NaN is dropped, the chart temperatures span 100..150 K, so this call must match
    // the plain range call bit for bit.
    const auto plain = MeasuredVapourPressure("methane", 100, 150, 50);
    ASSERT_TRUE(over && plain);
    EXPECT_EQ(over->Temperature, plain->Temperature);
    EXPECT_EQ(over->Pressure, plain->Pressure);

    EXPECT_FALSE(MeasuredVapourPressure("no such compound", 100, 150, 50).has_value());
    // 200..300 K lies wholly above the correlation's maximum, so there is no common part left.
    EXPECT_FALSE(MeasuredVapourPressure("methane", 200, 300, 50).has_value());
    // A reversed range is refused rather than swapped.
    EXPECT_FALSE(MeasuredVapourPressure("methane", 150, 100, 50).has_value());
}

TEST(MeasuredVapourPressure, LargestDifferenceIsTakenWithinTheValidRange) {
    const VapourPressure& vp = *SubstanceLibrary::builtin().byName("Methane")->vapourPressure;  // 83.65 .. 191.03 K
    // 10 % off at 120 K, 20 % at 60 K (outside the range, so not counted), 5 % at 150 K.
    const std::vector<double> T = {60, 120, 150};
    const std::vector<double> P = {1.2 * vp.atm(60), 0.9 * vp.atm(120), 1.05 * vp.atm(150)};
    const auto largest = LargestDifferenceFromMeasured("methane", T, P);
    ASSERT_TRUE(largest.has_value());
    // The difference is taken relative to the correlation's value: |0.9x - x| / x = 0.1. Dividing
    // by the measured value would give about 0.111 instead.
    EXPECT_NEAR(largest->relative, 0.1, 1e-12);
    EXPECT_EQ(largest->T, 120);

    // The only point lies outside the valid range, so nothing is left to compare.
    EXPECT_FALSE(LargestDifferenceFromMeasured("methane", {60}, {1}).has_value());
    EXPECT_FALSE(LargestDifferenceFromMeasured("no such compound", T, P).has_value());
}

}  // namespace
