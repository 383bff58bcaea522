// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quantity_reader.h"
#include "run_records.h"
#include "typed_units.h"

namespace {

// Short aliases keep the case tables readable.
constexpr Quantity T = Quantity::Temperature;
constexpr Quantity P = Quantity::Pressure;
constexpr Quantity V = Quantity::Volume;

// A unit is found only when every value in the field carries the same spelling and that spelling
// is not the model's. In "150 C:200 C:6" the last part is a count, so it needs no unit. Mixed
// units, a bare value read in the model's unit, another quantity's unit, and text that is not a
// number all give none.
TEST(TypedUnit, OneUnitOtherThanTheModelsIsFound) {
    struct Case {
        const char* text;
        Quantity quantity;
        const char* spelling;  // null: none found
    };
    const Case cases[] = {
        {"-300 degC", T, "degC"},
        {"-300°C", T, "°C"},
        {"150:200:6 degC", T, "degC"},
        {"150 C:200 C:6", T, "C"},
        {"1 bar, 5 bar", P, "bar"},
        {"0.5 m3/kg", V, "m3/kg"},
        {"150", T, nullptr},           // no unit: the model's
        {"150 K", T, nullptr},         // the model's own
        {"150:200:6", T, nullptr},
        {"1 bar, 500 kPa", P, nullptr},  // mixed
        {"1 bar, 5", P, nullptr},        // the second in atm
        {"10 bar", T, nullptr},          // another quantity's
        {"abc", T, nullptr},
    };
    for (const Case& c : cases) {
        const auto typed = typedUnitOf("Tin", c.text, c.quantity);
        if (!c.spelling) {
            EXPECT_FALSE(typed) << c.text;
            continue;
        }
        ASSERT_TRUE(typed) << c.text;
        EXPECT_EQ(typed->spelling, c.spelling) << c.text;
        EXPECT_EQ(typed->unit->quantity, c.quantity) << c.text;
    }
}

// Only lines for a field typed with a unit, and containing ": ", are rewritten. They gain the
// typed text and the model-unit value in parentheses: -300 degC is -26.85 K. With 16.043 per mole,
// 0.001 m3/kg becomes 0.016043 L/mol. In a multi-line text, only the matching line changes.
TEST(TypedUnit, RefusalLinesSayTheValueAsTyped) {
    const std::vector<TypedUnit> typed = {*typedUnitOf("Tin", "-300 degC", T),
                                          *typedUnitOf("Vin", "0.001 m3/kg", V, 16.043)};
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"Tin = -26.85: must be a positive number", "Tin = -300 degC (-26.85 K): must be a positive number"},
        {"Vin = 0.016043: must be a number greater than the co-volume b = 0.0268 L/mol",
         "Vin = 0.001 m3/kg (0.016043 L/mol): must be a number greater than the co-volume b = 0.0268 L/mol"},
        // Fields typed without a unit, and other lines, stay as they are.
        {"Pinit = -1: must be a positive number", "Pinit = -1: must be a positive number"},
        {"Tinit = -26.85: must be a positive number", "Tinit = -26.85: must be a positive number"},
        {"the run failed", "the run failed"},
        {"Tin = -26.85 no colon", "Tin = -26.85 no colon"},
        {"Tin = 5\nTin = -26.85: must be a positive number\n",
         "Tin = 5\nTin = -300 degC (-26.85 K): must be a positive number\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(problemAsTyped(c.line, typed), c.said) << c.line;
}

// A six-value range shows its first three values, an ellipsis and the last value, all in the typed
// unit. With no unit, or with the model's own unit, values print in K.
TEST(TypedUnit, FamilySummaryInTheTypedUnit) {
    const ValueList range = readQuantityList("150:200:6 degC", T);
    const auto typed = typedUnitOf("Tin", "150:200:6 degC", T);
    ASSERT_TRUE(typed);
    EXPECT_EQ(familySummaryIn(range.values, VP, typed->unit),
              "6 runs: 150 \u00b0C, 160 \u00b0C, 170 \u00b0C, \u2026, 200 \u00b0C");
    const ValueList bars = readQuantityList("1 bar, 5 bar", P);
    EXPECT_EQ(familySummaryIn(bars.values, VT, unitNamed("bar")), "2 runs: 1 bar, 5 bar");
    // Without a unit, as always.
    const std::vector<double> plain = {150, 5};
    EXPECT_EQ(familySummaryIn(plain, VP, nullptr), "2 runs: 150 K, 5 K");
    EXPECT_EQ(familySummaryIn(plain, VP, &modelUnit(T)), "2 runs: 150 K, 5 K");
}

// Decimals grow only when the unit makes the step smaller. 5 decimals of L/mol become 8 in m3/mol,
// which is 1000 times larger. Smaller units such as cm3/mol and Pa keep the count given, and so
// does degF.
TEST(TypedUnit, DecimalsFollowTheUnitsStep) {
    EXPECT_EQ(decimalsIn(5, *unitNamed("m3/mol")), 8);
    EXPECT_EQ(decimalsIn(3, *unitNamed("cm3/mol")), 3);
    EXPECT_EQ(decimalsIn(5, *unitNamed("Pa")), 5);
    EXPECT_EQ(decimalsIn(2, *unitNamed("degF")), 2);
    // A step of 1e-5 L/mol is about 6.2e-7 m3/kg, which needs 7 decimals.
    EXPECT_EQ(decimalsIn(5, *unitNamed("m3/kg"), 16.043), 7);  // 1 L/mol is 6.2e-2 m3/kg
}

}  // namespace
