// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "correlation_consistency.h"
#include "measured_comparison.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"

namespace {

const Compound& compound(const char* name) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
}

TEST(CorrelationConsistency, SoundVapourPressuresEndAtTheCriticalPoint) {
    for (const char* name : {"Methane", "Propane", "Water", "Carbon dioxide", "Benzene", "Ethanol"}) {
        SCOPED_TRACE(name);
        const Compound& c = compound(name);
        const PropertyConsistency vp = ConsistencyOf(c).vapourPressure;
        ASSERT_TRUE(vp.atCritical.has_value());
        EXPECT_NEAR(*vp.atCritical, 1, 0.02);
        EXPECT_FALSE(vp.doubtful.has_value());
        // The correlation's own acentric factor is the library's.
        ASSERT_TRUE(vp.acentric.has_value());
        EXPECT_NEAR(*vp.acentric, c.w, 0.005);
    }
}

TEST(CorrelationConsistency, VapourPressuresThatMissTheCriticalPointAreDoubtfulWhereTheyStray) {
    // P(Tc)/Pc from the data file by hand; the bounds from the correlation
    // against Lee-Kesler worked out separately: n-decane's is within 2 % at
    // 0.7 Tc and 7.4 % low at 500 K.
    const struct {
        const char* name;
        double atCritical;
        double aboveFrom, aboveTo;  // K
    } cases[] = {
        {"N-decane", 0.4998, 0.7 * 617.7, 500},
        {"N-nonane", 0.6803, 0.7 * 594.6, 530},
        {"Styrene", 83.43, 0.55 * 636.0, 0.7 * 636.0},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        const PropertyConsistency vp = ConsistencyOf(compound(e.name)).vapourPressure;
        ASSERT_TRUE(vp.atCritical.has_value());
        EXPECT_NEAR(*vp.atCritical, e.atCritical, 5e-4 * e.atCritical);
        ASSERT_TRUE(vp.doubtful.has_value());
        EXPECT_GT(vp.doubtful->above, e.aboveFrom);
        EXPECT_LT(vp.doubtful->above, e.aboveTo);
        EXPECT_NE(vp.doubtful->reason.find("Pc at Tc"), std::string::npos);
    }
}

TEST(CorrelationConsistency, HeatOfVaporizationAgainstTheClapeyronSlopeNamesNoDoubt) {
    const CorrelationConsistency methane = ConsistencyOf(compound("Methane"));
    ASSERT_TRUE(methane.heatOfVaporization.clapeyron.has_value());
    EXPECT_NEAR(*methane.heatOfVaporization.clapeyron, 1, 0.05);
    // Acetic acid's vapour pairs up: far from the slope, yet the data are sound.
    const CorrelationConsistency acid = ConsistencyOf(compound("Acetic acid"));
    ASSERT_TRUE(acid.heatOfVaporization.clapeyron.has_value());
    EXPECT_LT(*acid.heatOfVaporization.clapeyron, 0.8);
    EXPECT_FALSE(acid.heatOfVaporization.doubtful.has_value());
}

TEST(CorrelationConsistency, EstimatesAgreeWithValuesWorkedOutSeparately) {
    // n-decane at 500 K (Tc 617.7 K, Pc 20.8241 atm, w 0.491, Zc 0.256), in Python.
    EXPECT_NEAR(CorrespondingStatesVapourPressure(500, 617.7, 20.8241, 0.491), 3.264514791057606, 1e-12);
    EXPECT_NEAR(RackettLiquidVolume(500, 617.7, 20.8241, 0.256), 0.26670760708617197, 1e-14);
    EXPECT_NEAR(VirialVapourVolume(500, 3, 617.7, 20.8241, 0.491), 12.103226421810849, 1e-12);
}

// The statistics cover the trusted points only: n-decane's vapour pressure
// worked out here from the comparison's own points.
TEST(CorrelationConsistency, DeviationsCoverTheTrustedRangeOnly) {
    const Compound& decane = compound("N-decane");
    const PengRobinsonSaturation model(decane.Tc, decane.Pc, decane.w);
    const MeasuredComparison r = CompareWithMeasured(decane, model, {});
    ASSERT_TRUE(r.vapourPressure && r.vapourPressure->doubtful);
    const PropertyDeviation& d = *r.vapourPressure;
    const double above = d.doubtful->above;
    const std::vector<double> Ts = ComparisonTemperatures(decane.Tc, decane.vapourPressure->Tmin, decane.vapourPressure->Tmax);
    double sum = 0;
    int n = 0, beyond = 0;
    for (double T : Ts) {
        if (T > above) {
            ++beyond;
            continue;
        }
        sum += std::fabs(model.at(T)->P / decane.vapourPressure->atm(T) - 1) * 100;
        ++n;
    }
    ASSERT_GT(n, 10);
    ASSERT_GT(beyond, 5);
    EXPECT_EQ(d.n, n);
    EXPECT_NEAR(d.aad, sum / n, 1e-12);
    EXPECT_LE(d.Tmax, above);
    EXPECT_EQ(static_cast<int>(d.doubtfulT.size()), beyond);
    EXPECT_GT(d.doubtfulT.front(), above);
    // The doubtful points show the correlation's run-off: 0.95 Tc, 8.59 atm against the model's 13.75.
    EXPECT_NEAR(d.doubtfulMeasured.back(), 8.59, 0.005);
    EXPECT_NEAR(d.doubtfulModel.back(), 13.75, 0.005);
    // Methane's vapour pressure is trusted to the end.
    const Compound& methane = compound("Methane");
    const MeasuredComparison m = CompareWithMeasured(methane, PengRobinsonSaturation(methane.Tc, methane.Pc, methane.w), {});
    ASSERT_TRUE(m.vapourPressure.has_value());
    EXPECT_FALSE(m.vapourPressure->doubtful.has_value());
    EXPECT_EQ(m.vapourPressure->n, 50);
}

}  // namespace
