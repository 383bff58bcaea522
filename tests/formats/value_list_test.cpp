// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_list.h"

#include "run_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An entry's expected result; single marks a lone number as opposed to a list.
struct Entry {
    std::string text;
    std::vector<double> values;  // empty: refused
    bool single = false;
};

// Three forms are accepted: one number, a comma list, and start:end:count. The range form gives
// count points that include both ends, spaced (end - start) / (count - 1) apart, so 150:200:6
// steps by 10. Refused: empty items, a count that is not a whole number of at least 2 or is huge,
// infinite ends, a step that overflows, and items separated by spaces only.
TEST(ReadValueList, EntriesAndWhatEachGives) {
    const Entry entries[] = {
        {"150", {150}, true},
        {" 1e2 ", {100}, true},
        {"150, 170, 190.6, 200", {150, 170, 190.6, 200}},
        {"150,170", {150, 170}},
        {" 150 ,\t170 , 200 ", {150, 170, 200}},
        {"150:200:6", {150, 160, 170, 180, 190, 200}},
        {" 150 : 200 : 2 ", {150, 200}},
        {"200:150:3", {200, 175, 150}},  // a reversed range falls
        {"0.1:0.3:3", {0.1, 0.2, 0.3}},
        {"150,", {}},                  // a trailing comma leaves an empty item
        {",150", {}},
        {"150,,170", {}},
        {"150, abc", {}},
        {"150:200", {}},
        {"150:200:6:7", {}},
        {"150:200:0", {}},             // a zero count
        {"150:200:1", {}},
        {"150:200:-3", {}},
        {"150:200:2.5", {}},
        {"150:200:1000000", {}},       // a huge count
        {"150:inf:3", {}},             // values nobody typed: nan, inf
        {"-inf:150:3", {}},
        {"1e308:-1e308:3", {}},        // a finite span whose step overflows
        {"abc", {}},
        {"", {}},
        {"150 170", {}},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.text);
        const ValueList list = readValueList(e.text);
        // A refusal must leave the list empty and explain itself in problem.
        if (e.values.empty()) {
            EXPECT_TRUE(list.values.empty());
            EXPECT_FALSE(list.problem.empty());
            continue;
        }
        EXPECT_EQ(list.problem, "");
        EXPECT_EQ(list.single, e.single);
        ASSERT_EQ(list.values.size(), e.values.size());
        // EXPECT_DOUBLE_EQ, because range points are computed and 0.2 from 0.1:0.3:3 need not be
        // bit-exact.
        for (std::size_t k = 0; k < e.values.size(); ++k) EXPECT_DOUBLE_EQ(list.values[k], e.values[k]) << k;
    }
}

TEST(ReadValueList, RangesEndOnTheTypedValueAndListsStopAtTheCap) {
    const ValueList range = readValueList("0.1:0.7:7");
    ASSERT_EQ(range.values.size(), 7u);
    // The last point is exactly the typed 0.7, not 0.1 plus six steps, which could drift by an
    // ulp.
    EXPECT_EQ(range.values.back(), 0.7);
    EXPECT_EQ(range.values.front(), 0.1);

    std::string hundred, hundredAndOne;
    // Builds "1,2,...,MaxFamilyValues", a list exactly at the cap. One more item is refused, with
    // the cap named in the problem text, while a range whose count equals the cap is accepted.
    for (std::size_t k = 0; k < MaxFamilyValues; ++k) hundred += (k ? "," : "") + std::to_string(k + 1);
    hundredAndOne = hundred + ",1";
    EXPECT_EQ(readValueList(hundred).values.size(), MaxFamilyValues);
    EXPECT_TRUE(readValueList(hundredAndOne).values.empty());
    EXPECT_NE(readValueList(hundredAndOne).problem.find(std::to_string(MaxFamilyValues)), std::string::npos);
    EXPECT_EQ(readValueList("1:2:" + std::to_string(MaxFamilyValues)).values.size(), MaxFamilyValues);
}

}  // namespace

// familySummary gives the run count followed by each value with the unit for its type. Eleven
// values show only the first three, an ellipsis and the last. A single value gives empty text, and
// familyMemberName pairs the input field's name with the value and unit.
TEST(FamilySummary, ShowsEachRunOrTheEndsOfALongList) {
    EXPECT_EQ(familySummary(readValueList("150,5").values, VP), "2 runs: 150 K, 5 K");
    EXPECT_EQ(familySummary(readValueList("0.1, 0.25").values, TP), "2 runs: 0.1 L/mol, 0.25 L/mol");
    EXPECT_EQ(familySummary(readValueList("10:40:4").values, VT), "4 runs: 10 atm, 20 atm, 30 atm, 40 atm");
    EXPECT_EQ(familySummary(readValueList("100:200:11").values, VP), "11 runs: 100 K, 110 K, 120 K, \u2026, 200 K");
    EXPECT_EQ(familySummary(readValueList("150").values, VP), "");
    EXPECT_EQ(familyMemberName(VP, 1e300), "Tin = 1e+300 K");
    EXPECT_EQ(familyMemberName(VT, 10.5), "Pin = 10.5 atm");
}
