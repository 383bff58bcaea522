// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_reader.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double value;
    const char* text;
};

// numberText writes the shortest digits that read back to the same double. It uses fixed notation
// from 0.0001 up to just below 1e16 and exponent form outside that, with a sign and at least two
// digits after the e. Whole values keep ".0".
TEST(NumberText, Examples)
{
    const TextCase cases[] = {
        {45.0, "45.0"},
        {190.6, "190.6"},
        {0.011, "0.011"},
        {0.0001, "0.0001"},
        {0.00009999, "9.999e-05"},
        {std::nextafter(0.0001, 0.0), "9.999999999999999e-05"},
        {1e-05, "1e-05"},
        {2.5e-07, "2.5e-07"},
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e15, "1000000000000000.0"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1e100, "1e+100"},
        {-1.5e-300, "-1.5e-300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

// Unlike numberText, entryText writes no padding in the exponent, stays fixed up to just below
// 1e17, and capitalises Inf and NaN.
TEST(EntryText, Examples)
{
    const TextCase cases[] = {
        {45.4, "45.4"},
        {100.0, "100.0"},
        {0.0001, "0.0001"},
        {0.00009999, "9.999e-5"},
        {1e16, "10000000000000000.0"},
        {std::nextafter(1e17, 0.0), "99999999999999980.0"},  // shortest digits, then zeros
        {1e17, "1e+17"},
        {1e-5, "1e-5"},
        {2.5e-07, "2.5e-7"},
        {-1.5e-300, "-1.5e-300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {inf, "Inf"},
        {-inf, "-Inf"},
        {nan, "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(entryText(c.value), c.text);
    }
}

TEST(WholeNumberText, Examples)
{
    EXPECT_EQ(wholeNumberText(0), "0");
    EXPECT_EQ(wholeNumberText(100), "100");
    EXPECT_EQ(wholeNumberText(-3), "-3");
    // The minimum's magnitude has no positive WholeNumber, so it is the edge case for printing a
    // negative.
    EXPECT_EQ(wholeNumberText(std::numeric_limits<WholeNumber>::min()), "-9223372036854775808");
    EXPECT_EQ(wholeNumberText(std::numeric_limits<WholeNumber>::max()), "9223372036854775807");
}

// Every finite value's numberText and entryText must read back through readDecimal bit for bit.
TEST(NumberAndEntryText, ReadBackAsTheSameDouble)
{
    std::vector<double> values = {
        std::numeric_limits<double>::denorm_min(),
        std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF}),  // largest subnormal
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::nextafter(1e16, 0.0), 1e16, std::nextafter(1e16, inf),
        std::nextafter(1e17, 0.0), 1e17, std::nextafter(1e17, inf),
        std::nextafter(1e-4, 0.0), 1e-4, std::nextafter(1e-4, 1.0),
        0.1, 0.2, 0.3, 5e-324, 1.0 / 3.0, 9007199254740993.0, 0.0, -0.0,
    };
    // A fixed seed makes the 200000-value set the same on every run. Random 64-bit patterns
    // reinterpreted as doubles cover all exponents and subnormals; non-finite patterns are skipped
    // here and checked separately below.
    std::mt19937_64 random(20240601);
    while (values.size() < 200000) {
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) values.push_back(x);
    }
    for (const double x : values) {
        for (const auto& text : {numberText(x), entryText(x)}) {
            const auto back = readDecimal(text);
            ASSERT_TRUE(back.has_value()) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(x)) << text;
        }
    }
    for (const double x : {inf, -inf}) {
        EXPECT_EQ(readDecimal(entryText(x)), x);
        EXPECT_EQ(readDecimal(numberText(x)), x);
    }
    EXPECT_TRUE(std::isnan(*readDecimal(entryText(nan))));
}

TEST(FixedText, RoundsTheStoredDouble)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.005, 2, "1.00"},   // stored just below 1.005
        {2.675, 2, "2.67"},   // likewise
        {0.125, 2, "0.12"},   // an exact tie goes to even
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {-1.5, 0, "-2"},
        {-0.001, 2, "-0.00"},
        {123.456, 3, "123.456"},
        {190.6, 2, "190.60"},
        {0.0, 3, "0.000"},
        {1e20, 3, "100000000000000000000.000"},
        {1e-7, 3, "0.000"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
        {nan, 3, "nan"},
        {-nan, 3, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedText(c.value, c.decimals), c.text);
    }
}

}  // namespace
