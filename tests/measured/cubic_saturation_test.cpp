// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "cubic_saturation.h"
#include "substance_library.h"
#include "volume_translation.h"

namespace {

// Throws when the library lacks the name, so the test fails with that name rather than
// dereferencing null.
const Compound& compoundNamed(const char* name) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
}

// SRK's Peneloux shift, checked to a relative 1e-12 against the formula in the comment below.
TEST(CubicSaturation, SoaveRedlichKwongPenelouxShiftOfThreeCompounds) {
    // 0.40768 R Tc/Pc (0.29441 - 0.29056 + 0.08775 w) in 40 digits, with the library's Tc, Pc, w.
    const struct {
        const char* name;
        double c;  // L/mol
    } cases[] = {
        {"Methane", 6.762414520725856e-4},
        {"N-decane", 0.04657024126494855},
        {"Water", 3.383503385640806e-3},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        const Compound& c = compoundNamed(e.name);
        // penelouxShift is optional; these three compounds must all have one.
        const auto shift = SaturationEquationFor(Equation::SoaveRedlichKwong, c.Tc, c.Pc, c.w)->penelouxShift();
        ASSERT_TRUE(shift.has_value());
        EXPECT_NEAR(*shift, e.c, std::fabs(e.c) * 1e-12);
    }
}

// For each equation the test checks its key, whether it has a Peneloux shift and its critical
// compressibility. PR78 shares PR's shift exactly.
TEST(CubicSaturation, EachEquationHasItsKeyShiftAndCriticalCompressibility) {
    const Compound& decane = compoundNamed("N-decane");
    const struct {
        Equation equation;
        const char* key;
        bool peneloux;
        double Zc;  // the equation's own, where it is exact
    } cases[] = {
        {Equation::PengRobinson, "pr", true, 0.3074},
        {Equation::PengRobinson78, "pr78", true, 0.3074},
        {Equation::SoaveRedlichKwong, "srk", true, 1.0 / 3},
        {Equation::RedlichKwong, "rk", false, 1.0 / 3},
        {Equation::VanDerWaals, "vdw", false, 0.375},
    };
    const double prShift = PengRobinsonPenelouxShift(decane.Tc, decane.Pc, decane.w);
    for (const auto& e : cases) {
        SCOPED_TRACE(e.key);
        const auto eq = SaturationEquationFor(e.equation, decane.Tc, decane.Pc, decane.w);
        EXPECT_EQ(eq->key(), e.key);
        EXPECT_EQ(eq->penelouxShift().has_value(), e.peneloux);
        if (e.equation == Equation::PengRobinson78) {
            EXPECT_EQ(*eq->penelouxShift(), prShift);
        }
        ASSERT_TRUE(eq->criticalCompressibility().has_value());
        EXPECT_NEAR(*eq->criticalCompressibility(), e.Zc, 1e-3);
        // TranslationFor yields either a VolumeTranslation or a reason string. Peneloux is refused
        // exactly for the equations that have no shift.
        const auto refused = TranslationFor(TranslationMethod::Peneloux, *eq, &decane, decane.Tc);
        EXPECT_EQ(std::holds_alternative<std::string>(refused), !e.peneloux);
    }
}

// For every equation and both compounds, the fitted shift puts the translated saturated liquid
// volume at 0.7 Tc on 1/measured density, to a relative 1e-14.
TEST(CubicSaturation, FittedShiftPutsEachEquationsLiquidOnTheDensity) {
    for (const char* name : {"Methane", "N-decane"}) {
        const Compound& c = compoundNamed(name);
        const double T = 0.7 * c.Tc;
        for (Equation equation : AllEquations) {
            SCOPED_TRACE(std::string(name) + " " + EquationKey(equation));
            const auto eq = SaturationEquationFor(equation, c.Tc, c.Pc, c.w);
            const auto fitted = TranslationFor(TranslationMethod::Fitted, *eq, &c, c.Tc);
            ASSERT_TRUE(std::holds_alternative<VolumeTranslation>(fitted));
            const VolumeTranslation t = std::get<VolumeTranslation>(fitted);
            const double measured = 1 / c.liquidDensity->value(T);
            EXPECT_NEAR(t.translated(eq->at(T)->Vliq), measured, measured * 1e-14);
            // Heat of vaporization in J/mol: thousands, not tens.
            EXPECT_GT(eq->at(T)->heatOfVaporization, 1000);
        }
    }
}

}  // namespace
