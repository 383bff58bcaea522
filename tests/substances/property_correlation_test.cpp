// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "substance_library.h"

namespace {

// Selects which of the two optional correlations a case reads.
enum class Property { LiquidDensity, HeatOfVaporization };

// Values from the file's coefficients worked out in 50-digit decimal
// arithmetic, outside the program.
TEST(PropertyCorrelation, LibraryCorrelationsGiveIndependentValues) {
    const struct {
        const char* name;
        Property property;
        int equation;
        double Tmin, Tmax;  // K
        double T;           // K
        double value;       // kmol/m^3 or J/kmol
    } cases[] = {
        {"Methane", Property::LiquidDensity, 105, 90.68, 191.04, 150, 22.472560663793239},
        {"N-decane", Property::LiquidDensity, 105, 243.51, 617.7, 400, 4.551502364898697},
        {"Argon", Property::LiquidDensity, 105, 83.78, 150.86, 100, 32.867717532123115},
        // The library's one liquid density of equation 106.
        {"Water", Property::LiquidDensity, 106, 253.1, 647.29, 373.15, 53.18972353318355},
        {"Methane", Property::HeatOfVaporization, 106, 90.67, 190.55, 150, 6582327.3337759878},
        {"Water", Property::HeatOfVaporization, 106, 273.15, 647.28, 373.15, 40744925.781676534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Compound* s = SubstanceLibrary::builtin().byName(c.name);
        ASSERT_NE(s, nullptr);
        const auto& correlation = c.property == Property::LiquidDensity ? s->liquidDensity : s->heatOfVaporization;
        ASSERT_TRUE(correlation.has_value());
        EXPECT_EQ(correlation->equation, c.equation);
        EXPECT_EQ(correlation->Tmin, c.Tmin);
        EXPECT_EQ(correlation->Tmax, c.Tmax);
        EXPECT_TRUE(correlation->covers(c.T));
        // A relative tolerance of 1e-13 is near double precision, so each equation's form and
        // coefficient order must be exact, not merely close.
        EXPECT_NEAR(correlation->value(c.T), c.value, c.value * 1e-13);
    }
}

TEST(PropertyCorrelation, RangeAndCriticalCompressibilityAsTheFileHasThem) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const Compound* methane = library.byName("Methane");
    ASSERT_NE(methane, nullptr);
    // 90.67 and 191.05 lie 0.01 K outside the range of 90.68 to 191.04, so neither is covered.
    EXPECT_FALSE(methane->liquidDensity->covers(90.67));
    EXPECT_FALSE(methane->liquidDensity->covers(191.05));
    EXPECT_EQ(methane->Zc, 0.286);
    EXPECT_EQ(library.byName("Water")->Zc, 0.229);
    // Above Tc equation 106 has no real value; the file's range reaches past it.
    EXPECT_TRUE(std::isnan(library.byName("Water")->liquidDensity->value(647.2)));

    // has_value() converts to 0 or 1, so each sum counts compounds holding that property; 424 of
    // the 431 built-in compounds have a liquid density, and all of them have a heat of
    // vaporization and a Zc.
    int densities = 0, heats = 0, compressibilities = 0;
    for (const Compound& s : library.substances()) {
        densities += s.liquidDensity.has_value();
        heats += s.heatOfVaporization.has_value();
        compressibilities += s.Zc.has_value();
    }
    EXPECT_EQ(densities, 424);
    EXPECT_EQ(heats, 431);
    EXPECT_EQ(compressibilities, 431);
}

// Equation 116 is not read for liquid density, and a heat of vaporization without Tmax is dropped;
// the compound itself is kept, and with no compressibility given its Zc stays empty.
TEST(PropertyCorrelation, UnknownEquationIsLeftOut) {
    const char* xml = R"(<compounds><compound>
        <CompoundID value="X"/><CriticalTemperature value="300"/><CriticalPressure value="4000000"/>
        <AcentricityFactor value="0.1"/>
        <LiquidDensity><eqno value="116"/><A value="1"/><Tmin value="100"/><Tmax value="200"/></LiquidDensity>
        <HeatOfVaporization><eqno value="106"/><A value="1e7"/><B value="0.4"/><Tmin value="100"/></HeatOfVaporization>
        </compound></compounds>)";
    const SubstanceLibrary library = SubstanceLibrary::parse(xml);
    ASSERT_EQ(library.substances().size(), 1u);
    const Compound& s = library.substances()[0];
    EXPECT_FALSE(s.liquidDensity.has_value());
    EXPECT_FALSE(s.heatOfVaporization.has_value());  // no Tmax
    EXPECT_FALSE(s.Zc.has_value());
}

}  // namespace
