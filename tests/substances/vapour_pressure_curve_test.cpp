#include <gtest/gtest.h>

#include "substance_library.h"
#include "vapour_pressure_curve.h"

namespace {

TEST(MeasuredVapourPressure, IsTheCorrelationOverTheRangesCommonPart) {
    const VapourPressure& vp = *SubstanceLibrary::builtin().byName("Methane")->vapourPressure;  // 83.65 .. 191.03 K

    struct Case {
        const char* name;
        double Tlo, Thi;    // K, asked for
        double from, to;    // K, drawn
    };
    const Case cases[] = {
        {"methane", 100, 150, 100, 150},
        {"74-82-8", 60, 250, vp.Tmin, vp.Tmax},
        {"Methane", 150, 150, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.Tlo << ".." << c.Thi);
        const auto curve = MeasuredVapourPressure(c.name, c.Tlo, c.Thi, 50);
        ASSERT_TRUE(curve.has_value());
        const std::size_t n = c.from < c.to ? 50u : 1u;
        ASSERT_EQ(curve->Temperature.size(), n);
        ASSERT_EQ(curve->Pressure.size(), n);
        EXPECT_EQ(curve->Temperature.front(), c.from);
        EXPECT_EQ(curve->Temperature.back(), c.to);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) {
                EXPECT_GT(curve->Temperature[i], curve->Temperature[i - 1]);
            }
            EXPECT_EQ(curve->Pressure[i], vp.atm(curve->Temperature[i]));
        }
    }

    EXPECT_FALSE(MeasuredVapourPressure("no such compound", 100, 150, 50).has_value());
    EXPECT_FALSE(MeasuredVapourPressure("methane", 200, 300, 50).has_value());
    EXPECT_FALSE(MeasuredVapourPressure("methane", 150, 100, 50).has_value());
}

}  // namespace
