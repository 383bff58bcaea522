// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Positive infinity, the expected result for overflowing input.
constexpr double inf = std::numeric_limits<double>::infinity();

// The cases compare bit patterns, because a double comparison would treat -0.0 as equal to 0.0 and
// would let a one-ulp rounding error pass unnoticed.
std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

struct DecimalCase {
    std::string text;
    double expected;
};

// The accepted grammar: an optional ASCII sign or U+2212; digits with single underscores only
// between digits; an optional fraction; and an exponent that may take the same signs. ASCII and
// Unicode whitespace may surround the number.
TEST(ReadDecimal, AcceptsTheGrammarAndGivesTheNearestDouble)
{
    // Long inputs, such as 45 digits or 400 zeros, must still round correctly once.
    // "2.4703282292062328e-324" lies just above half of denorm_min, so it rounds up to denorm_min,
    // while the value one digit lower becomes zero in the next test.
    const DecimalCase cases[] = {
        {"5.", 5.0},
        {".5", 0.5},
        {"1e5", 1e5},
        {"-1E-3", -1e-3},
        {" 045.40 ", 45.4},
        {"1_000.5", 1000.5},
        {"1e1_0", 1e10},
        {"3.141_592", 3.141592},
        {"+7", 7.0},
        {"1e+3", 1000.0},
        {"\t\n 12.5\r\v\f", 12.5},
        {"\xC2\xA0" "3" "\xE2\x80\x83", 3.0},  // no-break space, em space
        // The minus sign U+2212, as the figures print it, in front and in the exponent.
        {"\xE2\x88\x92" "123.15", -123.15},
        {"1.5e\xE2\x88\x92" "3", 1.5e-3},
        {"\xE2\x88\x92" "1_0e\xE2\x88\x92" "1", -1.0},
        {"-0", -0.0},
        {"0.1", 0.1},
        {"1.0000000000000001", 1.0},  // rounds to the nearest, not up
        {"100000000000000000000000000000000000000000000e-44", 1.0},
        {"0." + std::string(400, '0') + "1e401", 1.0},
        // Range ends and subnormals.
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"2.2250738585072011e-308", std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF})},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-320", std::bit_cast<double>(std::uint64_t{0x7E8})},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = readDecimal(c.text);
        // ASSERT, so that *value below is never read from an empty optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(bitsOf(*value), bitsOf(c.expected)) << *value;
    }
}

// Overflow gives a signed infinity and underflow a signed zero, never a refusal. This holds even
// when the exponent itself is too large for any integer type.
TEST(ReadDecimal, OutOfRangeGivesSignedInfinityOrZero)
{
    const DecimalCase cases[] = {
        {"1e999999999999999999999", inf},
        {"-1e999999999999999999999", -inf},
        {"1.7976931348623159e308", inf},
        {"1" + std::string(400, '0'), inf},
        {"-" + std::string(400, '0') + "1" + std::string(400, '0') + ".5", -inf},
        {"1e-99999999999999999999", 0.0},
        {"-1e-400", -0.0},
        {"2.4703282292062327e-324", 0.0},  // just under half the smallest subnormal
        {"0." + std::string(400, '0') + "1", 0.0},
        {"-0.001e-99999999999999999999999", -0.0},
        // Huge exponents on zero stay zero, not out of range.
        {"0e999999999999999999999", 0.0},
        {"-0.000e-99999999999999999999", -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = readDecimal(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(bitsOf(*value), bitsOf(c.expected)) << *value;
    }
}

// The words inf, infinity and nan are matched in any case and with an optional sign. NaN never
// compares equal, so those cases only check isnan.
TEST(ReadDecimal, AcceptsInfinityAndNanWordsInAnyCase)
{
    for (const char* text : {"inf", "INF", "+Inf", "infinity", " InFiNiTy "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readDecimal(text), inf);
    }
    for (const char* text : {"-inf", "-Infinity"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readDecimal(text), -inf);
    }
    for (const char* text : {"nan", "NaN", "-nan", "+NAN"}) {
        SCOPED_TRACE(text);
        const auto value = readDecimal(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(std::isnan(*value));
    }
}

// Refused inputs: empty or blank text, a lone sign or point, doubled or mixed signs, misplaced
// underscores, hex, a comma as the decimal point, inner spaces, unit letters, trailing text, an
// embedded NUL (kept by the two-argument string constructor), non-ASCII digits, U+2212 alone,
// doubled or mid-number, and a truncated UTF-8 sequence.
TEST(ReadDecimal, RejectsEverythingElse)
{
    const std::string rejected[] = {
        "", "   ", "+", "-", ".", "e5", ".e5", "+-1", "--1", "++1",
        "1__0", "_1", "1_", "1._5", "1_.5", "1_e5", "1e_5", "1e5_", "-_1",
        "0x10", "0X1p3", "12,5", "1.2.3", "5 K", "5K", "1 000", "1e", "1e+", "1e5.0",
        "1d5", "1.5f", "infinit", "infinityy", "in f", "nanx", "nan(1)", "-+inf",
        std::string("1\0", 2), "\xD9\xA1",  // Arabic-Indic digit one
        "-\xE2\x88\x92" "1", "\xE2\x88\x92", "1\xE2\x88\x92" "1", "\xE2\x88",
    };
    for (const auto& text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readDecimal(text), std::nullopt);
    }
}

// WholeNumber's range ends are accepted exactly, and leading zeros of any length still give the
// plain value.
TEST(ReadWhole, AcceptsSignedDigitsWithinRange)
{
    const std::pair<std::string, WholeNumber> cases[] = {
        {" 7 ", 7},
        {"-3", -3},
        {"\xE2\x88\x92" "3", -3},
        {"007", 7},
        {"+42", 42},
        {"-0", 0},
        {"1_000_000", 1'000'000},
        {"\t12\n", 12},
        {"9223372036854775807", std::numeric_limits<WholeNumber>::max()},
        {"-9223372036854775808", std::numeric_limits<WholeNumber>::min()},
        {"000000000000000000000000000001", 1},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readWhole(text), expected);
    }
}

// Readings that would be fractional or in exponent form are refused. So is one past either end of
// the range, where readDecimal would give infinity instead.
TEST(ReadWhole, RejectsFractionsExponentsOverflowAndJunk)
{
    const std::string rejected[] = {
        "10.0", "1e2", "1.", ".5", "", " ", "+", "-", "1__0", "_1", "1_", "0x10",
        "12,5", "5 K", "inf", "nan", "+-1",
        "9223372036854775808", "-9223372036854775809", "99999999999999999999999",
    };
    for (const auto& text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readWhole(text), std::nullopt);
    }
}

}  // namespace
