// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "setup_json.h"

namespace {

TEST(SetupJson, NumbersComeBackAsTheSameDoubles) {
    // The values cover a repeating binary fraction, a non-terminating decimal, an integer, a large
    // exponent, the smallest subnormal, negative zero, a small power of ten and the largest finite
    // double, so the shortest round-trip digits must be produced at both ends of the range.
    for (double x : {0.1, 1.0 / 3, 152.0, 190.564, 6.02214076e23, 5e-324, -0.0, 1e-5,
                     std::numeric_limits<double>::max()}) {
        const std::string text = jsonText(Json::array({Json::number(x)}));
        const JsonRead read = readJson(text);
        ASSERT_FALSE(read.problem) << text << ": " << *read.problem;
        // Bit patterns are compared instead of the doubles themselves because -0.0 == 0.0 is true,
        // so an ordinary comparison would let a lost sign pass, and any change in the last digit
        // shows as a different pattern.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value.items().at(0).asNumber()), std::bit_cast<std::uint64_t>(x))
            << text;
    }
}

TEST(SetupJson, TextsKeepEveryCharacterThroughEscapes) {
    // The text mixes a non-ASCII letter, a quote, a backslash, a tab, a newline, a control byte
    // that JSON requires escaped, and multi-byte UTF-8, so both the writer's escaping and the
    // reader's unescaping must give back the same bytes.
    const std::string tricky = "Méthane \"q\" \\ tab\t nl\n \x01 \xF0\x9F\x98\x80";
    const JsonRead read = readJson(jsonText(Json::object({{"k", Json::string(tricky)}})));
    ASSERT_FALSE(read.problem);
    EXPECT_EQ(read.value.find("k")->asString(), tricky);
    // A surrogate pair written by another program.
    EXPECT_EQ(readJson(R"(["\ud83d\ude00 \u00e9"])").value.items().at(0).asString(), "\xF0\x9F\x98\x80 \xC3\xA9");
}

// Only a fragment of each problem message is checked, so the wording around it may change; the
// trailing comma sits on the third line to check that the reported line counts newlines.
TEST(SetupJson, WhatIsNotJsonIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"{\n\"a\": 1,\n}", "line 3"},
        {"{\"a\": 01}", "not a JSON number"},
        {"{\"a\": .5}", "not a JSON value"},
        {"{\"a\": 1e999}", "outside the doubles"},
        {"{\"a\": 1, \"a\": 2}", "given twice"},
        {"{\"a\": \"\xC3\"}", "not UTF-8"},
        {"[\"\\ud800\"]", "surrogate"},
        {"[1] [2]", "more text"},
        {"", "ends where a value"},
        {"[NaN]", "not a JSON value"},
    };
    for (const auto& c : cases) {
        const JsonRead read = readJson(c.text);
        ASSERT_TRUE(read.problem) << c.text;
        EXPECT_NE(read.problem->find(c.said), std::string::npos) << c.text << " -> " << *read.problem;
    }
    EXPECT_TRUE(readJson(std::string(100000, '[')).problem);  // deep nesting: refused, not a crash
}

}  // namespace
