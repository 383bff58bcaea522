// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "independent_pr.h"
#include "measured_comparison.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"
#include "volume_translation.h"

namespace {

// Throws when the library lacks the name, so the test fails with that name rather than
// dereferencing null.
const Compound& compound(const char* name) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
}

// Peng-Robinson saturation built from the library's critical temperature, critical pressure and
// acentric factor.
PengRobinsonSaturation modelOf(const Compound& c) { return PengRobinsonSaturation(c.Tc, c.Pc, c.w); }

// Peng-Robinson's Peneloux shift is checked against the formula below, with a looser relative
// 1e-11 than the SRK test.
TEST(VolumeTranslation, PenelouxShiftOfThreeCompounds) {
    // 0.50033 R Tc/Pc (0.25969 - 0.29056 + 0.08775 w) in 40 digits, with the library's Tc, Pc, w.
    const struct {
        const char* name;
        double c;  // L/mol
    } cases[] = {
        {"Methane", -0.0051541880838576369},
        {"N-decane", 0.014874721734006956},
        {"Water", -8.3449039047404836e-5},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        const auto shift = modelOf(compound(e.name)).penelouxShift();
        ASSERT_TRUE(shift.has_value());
        // Water's shift is a difference of two near numbers: its last digits go.
        EXPECT_NEAR(*shift, e.c, std::fabs(e.c) * 1e-11);
    }
}

// The fitted shift is chosen so that methane's translated liquid volume at 0.7 Tc equals
// 1/measured density.
TEST(VolumeTranslation, FittedShiftPutsTheLiquidOnItsDensityAtSevenTenthsOfTc) {
    const Compound& methane = compound("Methane");
    const PengRobinsonSaturation model = modelOf(methane);
    const auto fitted = TranslationFor(TranslationMethod::Fitted, model, &methane, methane.Tc);
    ASSERT_TRUE(std::holds_alternative<VolumeTranslation>(fitted));
    const VolumeTranslation t = std::get<VolumeTranslation>(fitted);
    const double T = 0.7 * methane.Tc;
    EXPECT_NEAR(t.translated(model.at(T)->Vliq), 1 / methane.liquidDensity->value(T), 1e-15);
    // Peng-Robinson's methane liquid is too small: the shift is negative.
    EXPECT_LT(t.c, 0);

    // Carbon dioxide's density begins at its triple point, above 0.7 Tc.
    const Compound& co2 = compound("Carbon dioxide");
    // When the density correlation does not reach 0.7 Tc, the fit is refused with a message naming
    // the compound and that temperature at two decimals.
    const auto refused = TranslationFor(TranslationMethod::Fitted, modelOf(co2), &co2, co2.Tc);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused),
              "no fitted translation: the measured liquid density of Carbon dioxide does not cover 0.7 Tc = 212.95 K");
    // None is never refused here: it gives a zero shift even for a compound whose fitted shift is
    // refused.
    const auto none = TranslationFor(TranslationMethod::None, modelOf(co2), &co2, co2.Tc);
    EXPECT_EQ(std::get<VolumeTranslation>(none).c, 0);
}

TEST(MeasuredComparison, StatisticsLeaveOutPointsWithoutAValue) {
    // The arguments are temperatures, model values and measured values; each deviation is 100 *
    // (model/measured - 1). Index 2 lacks a measured value and index 3 lacks a model value, so
    // both drop out. The rest give +10 % and -10 %, hence aad 10 and bias 0, and Tmin and Tmax
    // span only the counted points.
    const auto d = DeviationOf({100, 200, 300, 400}, {1.1, 0.9, 2, NAN}, {1, 1, NAN, 1});
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->n, 2);
    EXPECT_NEAR(d->aad, 10, 1e-12);
    EXPECT_NEAR(d->bias, 0, 1e-12);
    EXPECT_NEAR(d->max, 10, 1e-12);
    EXPECT_EQ(d->maxAt, 100);
    EXPECT_EQ(d->Tmin, 100);
    EXPECT_EQ(d->Tmax, 200);
    // With no point left, there are no statistics at all.
    EXPECT_FALSE(DeviationOf({100}, {NAN}, {1}).has_value());
}

// ComparisonTemperatures gives 50 points between max(Tmin, 0.4 Tc) and min(Tmax, 0.95 Tc), both
// ends included. The list is empty when that span is empty or has zero width.
TEST(MeasuredComparison, TemperaturesKeepInsideTheCorrelationAndTheCriticalRegion) {
    // Tc 200 K: 0.4 Tc = 80 K, 0.95 Tc = 190 K.
    const auto wide = ComparisonTemperatures(200, 50, 300);
    ASSERT_EQ(wide.size(), 50u);
    EXPECT_EQ(wide.front(), 80);
    EXPECT_EQ(wide.back(), 190);
    const auto narrow = ComparisonTemperatures(200, 120, 150);
    EXPECT_EQ(narrow.front(), 120);
    EXPECT_EQ(narrow.back(), 150);
    EXPECT_TRUE(ComparisonTemperatures(200, 195, 300).empty());
    EXPECT_TRUE(ComparisonTemperatures(200, 100, 100).empty());
}

TEST(MeasuredComparison, AbsentCorrelationsStayAbsent) {
    // The library has no liquid density for this carbonate.
    const Compound& carbonate = compound("Methyl Ethyl Carbonate");
    // {Peneloux, 0.01} is a translation with an explicit shift. Without a density correlation,
    // neither liquid comparison is made.
    const MeasuredComparison r = CompareWithMeasured(carbonate, modelOf(carbonate), {TranslationMethod::Peneloux, 0.01});
    EXPECT_FALSE(r.liquidVolume.has_value());
    EXPECT_FALSE(r.liquidVolumeTranslated.has_value());
    EXPECT_TRUE(r.vapourPressure.has_value());
    EXPECT_TRUE(r.heatOfVaporization.has_value());

    const Compound& methane = compound("Methane");
    // The default translation gives no translated comparison. ZcMeasured is the library's value.
    const MeasuredComparison plain = CompareWithMeasured(methane, modelOf(methane), {});
    EXPECT_FALSE(plain.liquidVolumeTranslated.has_value());
    EXPECT_EQ(plain.equation, "pr");
    EXPECT_EQ(plain.ZcMeasured, 0.286);
    // Peng-Robinson's one critical compressibility.
    ASSERT_TRUE(plain.ZcModel.has_value());
    EXPECT_NEAR(*plain.ZcModel, 0.30740, 5e-5);
}

// The AAD of each property worked out again with the bisected long-double
// model, whose residual enthalpy is written here afresh, at the comparison's
// own temperatures.
TEST(MeasuredComparison, AadOfThreeCompoundsAgreesWithAnIndependentSolution) {
    using independent::real;
    for (const char* name : {"Methane", "N-decane", "Water"}) {
        SCOPED_TRACE(name);
        const Compound& c = compound(name);
        const PengRobinsonSaturation model = modelOf(c);
        const VolumeTranslation translation{TranslationMethod::Peneloux, *model.penelouxShift()};
        const MeasuredComparison r = CompareWithMeasured(c, model, translation);
        const independent::Model m(c.Tc, c.Pc, c.w);
        // Peng-Robinson residual enthalpy, where aMinusTSlope is a - T da/dT for alpha = (1 + m(1
        // - sqrt(T/Tc)))^2. Gas minus liquid is the heat of vaporization in L·atm/mol, and the
        // factor 101.325 turns it into J/mol.
        const auto residualEnthalpy = [&](real T, real V, real P) {
            const real s = std::sqrt(T / m.Tc);
            const real aMinusTSlope = m.a(T) * (1 + m.m * s / (1 + m.m * (1 - s)));
            const real lnRatio = std::log((V + (1 - independent::Sqrt2) * m.b) / (V + (1 + independent::Sqrt2) * m.b));
            return aMinusTSlope / (2 * independent::Sqrt2 * m.b) * lnRatio + P * V - independent::Rgas * T;
        };
        // Recomputes the mean absolute percent deviation at the comparison's own temperatures and
        // measured values, using the independent saturation. It throws if that saturation finds no
        // solution.
        const auto aad = [&](const PropertyDeviation& d, auto value) {
            real sum = 0;
            for (std::size_t i = 0; i < d.T.size(); ++i) {
                const auto sat = m.saturation(d.T[i]);
                if (!sat) throw std::runtime_error("no independent saturation");
                sum += std::fabs(value(d.T[i], *sat) / d.measured[i] - 1);
            }
            return static_cast<double>(sum / d.T.size() * 100);
        };
        ASSERT_TRUE(r.vapourPressure && r.liquidVolume && r.liquidVolumeTranslated && r.heatOfVaporization);
        // n-decane's vapour pressure is trusted only in part; the rest stays out.
        EXPECT_EQ(r.vapourPressure->n + static_cast<int>(r.vapourPressure->doubtfulT.size()), 50);
        using Sat = independent::Model::Saturation;
        EXPECT_NEAR(r.vapourPressure->aad, aad(*r.vapourPressure, [](real, const Sat& s) { return s.P; }), 1e-9);
        EXPECT_NEAR(r.liquidVolume->aad, aad(*r.liquidVolume, [](real, const Sat& s) { return s.Vliq; }), 1e-9);
        EXPECT_NEAR(r.liquidVolumeTranslated->aad,
                    aad(*r.liquidVolumeTranslated, [&](real, const Sat& s) { return s.Vliq - translation.c; }), 1e-9);
        EXPECT_NEAR(r.heatOfVaporization->aad, aad(*r.heatOfVaporization, [&](real T, const Sat& s) {
            return (residualEnthalpy(T, s.Vgas, s.P) - residualEnthalpy(T, s.Vliq, s.P)) * 101.325L;
        }), 1e-9);
    }
}

}  // namespace

#include "measured_saturation.h"

namespace {

TEST(MeasuredSaturation, LiquidSideKeepsInsideBothCorrelations) {
    // Methane: vapour pressure 83.65-191.03 K, density 90.68-191.04 K.
    const auto side = MeasuredLiquidSaturation("methane", 50, 190, 30);
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->T.front(), 90.68);
    EXPECT_EQ(side->T.back(), 190);
    const Compound& methane = compound("Methane");
    EXPECT_EQ(side->V[0], 1 / methane.liquidDensity->value(90.68));
    EXPECT_EQ(side->P[0], methane.vapourPressure->atm(90.68));
    // Three cases give no result: a requested range with no overlap, a compound without a density
    // correlation, and a single temperature below the density's start.
    EXPECT_FALSE(MeasuredLiquidSaturation("methane", 40, 80, 30).has_value());
    EXPECT_FALSE(MeasuredLiquidSaturation("Methyl Ethyl Carbonate", 200, 400, 30).has_value());
    EXPECT_FALSE(MeasuredLiquidAt("methane", 85).has_value());

    // The temperature whose measured vapour pressure is 10 atm, by hand from
    // the correlation: the state found there gives that pressure back.
    const auto at10 = MeasuredLiquidAtPressure("methane", 10);
    ASSERT_TRUE(at10.has_value());
    EXPECT_NEAR(at10->P, 10, 1e-9);
    EXPECT_NEAR(at10->T, 149.1, 0.5);
    // 1000 atm is beyond methane's vapour-pressure correlation, so no temperature is found.
    EXPECT_FALSE(MeasuredLiquidAtPressure("methane", 1000).has_value());
}

}  // namespace
