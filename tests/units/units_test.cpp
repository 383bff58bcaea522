// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quantity_reader.h"
#include "units.h"

namespace {

// Tests how text with an optional unit is read into the model's units (K, atm, L/mol) and how each
// unit converts back. The typed table gives each text with its expected model value. Round trips
// run every unit from allUnits through fromModel and toModel, and each must agree within one ulp
// by withinUlp. Presets, refusals and lists follow. A refusal is matched by a substring of its
// problem text, and text that is not a number leaves the problem empty.
constexpr Quantity T = Quantity::Temperature;
constexpr Quantity P = Quantity::Pressure;
constexpr Quantity V = Quantity::Volume;

// Within one unit in the last place of `expected`.
::testing::AssertionResult withinUlp(double got, double expected) {
    // The tolerance is the gap from |expected| up to the next double. For 1.0 that gap is 2^-52.
    // At a power of two, the gap below is half as wide, but the tolerance still uses the wider gap
    // above.
    const double ulp = std::nextafter(std::abs(expected), INFINITY) - std::abs(expected);
    if (std::abs(got - expected) <= ulp) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not within one ulp of " << expected;
}

// Expected values worked out in 40 digits from the defining factors, apart
// from the program (mpmath).
struct Typed {
    const char* text;
    Quantity quantity;
    double model;  // K, atm, L/mol
    // Needed only by mass-based volume units; zero elsewhere. For "1 m3/kg" with 16.043 g/mol: 1
    // m3/kg is 1 L/g, which gives 16.043 L/mol.
    double molarMass = 0;
};
// Each unit appears spelt with and without a space, and with symbols and surrounding whitespace. A
// bare number is taken in the model's own unit.
const Typed typed[] = {
    {"1 K", T, 1.0},
    {"25 degC", T, 298.15},
    {"25°C", T, 298.15},
    {"25 C", T, 298.15},
    {"-40 °F", T, 233.15},
    {"100degF", T, 310.9277777777777777777778},
    {"100 F", T, 310.9277777777777777777778},
    {"540 R", T, 300.0},
    {" 1 atm ", P, 1.0},
    {"101325 Pa", P, 1.0},
    {"1 Pa", P, 0.000009869232667160128300024673},
    {"1e5Pa", P, 0.9869232667160128300024673},
    {"1 kPa", P, 0.009869232667160128300024673},
    {"1 MPa", P, 9.869232667160128300024673},
    {"1 bar", P, 0.9869232667160128300024673},
    {"1bar", P, 0.9869232667160128300024673},
    {"1 mbar", P, 0.0009869232667160128300024673},
    {"1 psi", P, 0.06804596390987773007648655},
    {"14.7psia", P, 1.000275669475202583774787},
    {"760 mmHg", P, 1.000000142466321243523316},
    {"760 torr", P, 1.0},
    {"1 L/mol", V, 1.0},
    {"1 m3/mol", V, 1000.0},
    {"1 m³/mol", V, 1000.0},
    {"1 cm3/mol", V, 0.001},
    {"1 mL/mol", V, 0.001},
    {"1 m3/kmol", V, 1.0},
    {"1 ft3/lbmol", V, 0.06242796057614461195632546},
    {"1 m3/kg", V, 16.04299999999999926103555, 16.043},
    {"2 cm3/g", V, 0.08801900000000000545696821, 44.0095},
    {"0.5 L/kg", V, 0.009007500000000000284217094, 18.015},
    {"42", T, 42.0},  // no unit: the model's
};

TEST(Units, EveryUnitAgainstItsDefiningFactor) {
    for (const Typed& c : typed) {
        const QuantityRead read = readQuantity(c.text, c.quantity, c.molarMass);
        // ASSERT ends the whole test at the first unreadable row, before *read.value would be read
        // from an empty value.
        ASSERT_TRUE(read.value) << c.text << ": " << read.problem;
        EXPECT_TRUE(withinUlp(*read.value, c.model)) << c.text;
    }
}

TEST(Units, EveryUnitRoundTripsWithinOneUlp) {
    // Down to about 137 K: below, a temperature in °C or °F is larger than in
    // K and its last place coarser.
    const double temperatures[] = {140.1, 190.564, 298.15, 647.096, 3000};
    const double pressures[] = {1e-6, 0.0123, 1, 45.99, 217.7, 1e4};
    const double volumes[] = {0.0301, 0.0986, 1, 24.45, 1e5};
    for (const Unit& u : allUnits()) {
        // The sample set is chosen by the unit's quantity. Any unit that is neither temperature
        // nor pressure gets the volume samples.
        const auto& values = u.quantity == T   ? std::span<const double>(temperatures)
                             : u.quantity == P ? std::span<const double>(pressures)
                                               : std::span<const double>(volumes);
        for (double x : values) {
            // A molar mass of 44.0095 g/mol is passed both ways, so mass-based units such as m3/kg
            // round-trip too.
            const double shown = fromModel(x, u, 44.0095);
            EXPECT_TRUE(withinUlp(toModel(shown, u, 44.0095), x)) << u.fileName << " at " << x;
        }
    }
    // These use exact equality rather than ulps, because these factors and offsets land on the
    // expected double exactly. For example, 32 degF gives 273.15.
    EXPECT_EQ(toModel(0, *unitNamed("degC")), 273.15);
    EXPECT_EQ(toModel(32, *unitNamed("degF")), 273.15);
    EXPECT_EQ(fromModel(1, *unitNamed("Pa")), 101325.0);
    EXPECT_EQ(fromModel(1, *unitNamed("torr")), 760.0);
    // Without a molar mass, a mass-based unit converts to NaN rather than to a number.
    EXPECT_TRUE(std::isnan(toModel(1, *unitNamed("m3/kg"))));  // no molar mass
}

TEST(Units, PresetsNameTheirUnits) {
    const struct {
        const char* name;
        const char *T, *P, *V;
    } presets[] = {{"classic", "K", "atm", "L/mol"},
                   {"si", "K", "Pa", "m3/mol"},
                   {"ksi", "K", "kPa", "L/mol"},
                   {"eur", "degC", "bar", "L/mol"},
                   {"us", "degF", "psia", "ft3/lbmol"}};
    for (const auto& p : presets) {
        const auto system = presetNamed(p.name);
        ASSERT_TRUE(system) << p.name;
        EXPECT_EQ(system->T->fileName, p.T);
        EXPECT_EQ(system->P->fileName, p.P);
        EXPECT_EQ(system->V->fileName, p.V);
        // classic() is expected to be true for the "classic" preset and false for every other row.
        EXPECT_EQ(system->classic(), std::string(p.name) == "classic");
    }
    EXPECT_FALSE(presetNamed("imperial"));
    // Preset names match case-sensitively: "si" exists, but "SI" is refused.
    EXPECT_FALSE(presetNamed("SI"));
    // A preset shows 1 atm and 300 K by the same factors.
    EXPECT_EQ(presetNamed("si")->show(1, P), 101325.0);
    EXPECT_TRUE(withinUlp(presetNamed("eur")->show(300, T), 26.85));
    // 300 K times 9/5 is 540 °R, and 540 minus 459.67 gives 80.33 °F.
    EXPECT_TRUE(withinUlp(presetNamed("us")->show(300, T), 80.33));
}

TEST(Units, WrongKindUnknownAndMassWithoutMolarMassAreRefused) {
    const struct {
        const char* text;
        Quantity quantity;
        const char* says;
    } refused[] = {
        {"10 bar", T, "has bar, a unit of pressure; a temperature takes K, degC (°C), degF (°F), R (°R)"},
        {"300 K", P, "a unit of temperature; a pressure takes atm, Pa, kPa"},
        {"10 foo", V, "has the unknown unit \"foo\"; a molar volume takes L/mol, m3/mol (m³/mol)"},
        {"1 mpa", P, "unknown unit \"mpa\""},
        {"1 m3/kg", V, "needs the substance's molar mass"},
    };
    for (const auto& c : refused) {
        // No molar mass is passed here, which is why "1 m3/kg" must be refused.
        const QuantityRead read = readQuantity(c.text, c.quantity);
        EXPECT_FALSE(read.value) << c.text;
        EXPECT_NE(read.problem.find(c.says), std::string::npos) << c.text << ": " << read.problem;
    }
    // Not a number at all: no unit problem, the caller says what it says today.
    for (const char* text : {"", "K", "abc", "1 2 K", "--5 K"}) {
        const QuantityRead read = readQuantity(text, T);
        EXPECT_FALSE(read.value) << text;
        EXPECT_TRUE(read.problem.empty()) << text;
    }
}

TEST(Units, ListsAndRangesTakeUnits) {
    const struct {
        const char* text;
        Quantity quantity;
        std::vector<double> values;
    } lists[] = {
        {"150:200:6 K", T, {150, 160, 170, 180, 190, 200}},
        {"0:50:3 degC", T, {273.15, 298.15, 323.15}},
        {"0 degC:323.15:2", T, {273.15, 323.15}},
        {"101325 Pa, 2 atm,760torr", P, {1, 2, 1}},
        {"1 m3/kmol, 2", V, {1, 2}},
    };
    for (const auto& c : lists) {
        const ValueList list = readQuantityList(c.text, c.quantity);
        EXPECT_TRUE(list.problem.empty()) << c.text << ": " << list.problem;
        ASSERT_EQ(list.values.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_TRUE(withinUlp(list.values[i], c.values[i])) << c.text;
    }
    const ValueList two = readQuantityList("1 bar, 5 bar", P);
    ASSERT_EQ(two.values.size(), 2u);
    // Each list item must convert through the same toModel as a single value does.
    EXPECT_EQ(two.values[1], toModel(5, *unitNamed("bar")));
    // single marks text that held one value rather than a list or a range.
    EXPECT_TRUE(readQuantityList("25 degC", T).single);

    // Text without units reads as it always did, errors and all.
    for (const char* text : {"150", "150, 170", "150:200:6", "150,", "1:2:1", "x"}) {
        const ValueList a = readQuantityList(text, T), b = readValueList(text);
        EXPECT_EQ(a.values, b.values) << text;
        EXPECT_EQ(a.problem, b.problem) << text;
        EXPECT_EQ(a.single, b.single) << text;
    }
    EXPECT_NE(readQuantityList("150:200:6 bar", T).problem.find("a unit of pressure"), std::string::npos);
    EXPECT_NE(readQuantityList("1 bar, 5 K", P).problem.find("a unit of temperature"), std::string::npos);
    EXPECT_EQ(readQuantityList("1 bar, x", P).problem, "has an item that is not a number");
    // A range must have at least two values, so a count of 1 is refused.
    EXPECT_EQ(readQuantityList("0:50:1 degC", T).problem, "is a range of fewer than 2 values");
}

}  // namespace
