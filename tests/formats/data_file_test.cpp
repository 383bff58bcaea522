// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Expected at the start of every text dataFileText returns, before the header.
const std::string bom = "\xEF\xBB\xBF";

TEST(DataFile, VolumePressure)
{
    RunState state(2);
    state.Volume = {0.1, 1.5, 123456789012345678.0};
    state.Pressure = {2.5, -0.000004, -12.345675};  // the last is stored just below ...675
    state.Temperature = {9, 9, 9};                   // not part of this file
    // Five fixed decimals. -0.000004 becomes -0.00000, keeping its sign, and 123456789012345678
    // prints as the double nearest to it.
    EXPECT_EQ(dataFileText(VP, state), bom +
                                           "Volume(L),Pressure(atm)\n"
                                           "0.10000,2.50000\n"
                                           "1.50000,-0.00000\n"
                                           "123456789012345680.00000,-12.34567\n");
}

// Values far from 1 keep their digits as "%.10g"; any NaN is "nan" there too.
TEST(DataFile, SignificantDigitsForOtherUnits)
{
    RunState state(3);
    state.Volume = {4.0130663164e-05, 1.5, 123456789012345678.0, 0.1};
    state.Pressure = {6079500.00004, -0.000004, -std::numeric_limits<double>::quiet_NaN(), 2e-300};
    // Passing 10 switches to the significant-digit form, as the expected rows show. The NaN loses
    // its minus sign.
    EXPECT_EQ(dataFileText(VP, state, 10), bom +
                                               "Volume(L),Pressure(atm)\n"
                                               "4.013066316e-05,6079500\n"
                                               "1.5,-4e-06\n"
                                               "1.23456789e+17,nan\n"
                                               "0.1,2e-300\n");
}

TEST(DataFile, VolumeTemperature)
{
    RunState state(1);
    // RunState(1) with two values per column gives two rows.
    state.Volume = {-0.0, 99999.999995};
    state.Temperature = {300.15, 99999.999994999};
    // 99999.999995 rounds up into a sixth integer digit, while 99999.999994999 stays below the
    // tie. -0.0 keeps its minus.
    EXPECT_EQ(dataFileText(VT, state), bom +
                                           "Volume(L),Temperature(K)\n"
                                           "-0.00000,300.15000\n"
                                           "100000.00000,99999.99999\n");
}

TEST(DataFile, TemperaturePressureWithSaturationColumns)
{
    RunState state(1);
    state.Temperature = {150.0, 200.0};
    state.Pressure = {1.0, 2.0};
    state.Temperatureeq = {0.015625, 0.046875};  // exact ties go to even
    state.Pressureeq = {std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::quiet_NaN()};
    // The negative NaN prints as plain nan, while infinity prints as inf.
    EXPECT_EQ(dataFileText(TP, state),
              bom +
                  "Temperature(K),Pressure(atm),Saturation Temperature(K),Saturation Pressure(atm)\n"
                  "150.00000,1.00000,0.01562,inf\n"
                  "200.00000,2.00000,0.04688,nan\n");
}

TEST(DataFile, EmptyRunHasOnlyTheHeader)
{
    // RunState(-1) yields no rows, so only the header remains.
    const RunState state(-1);
    EXPECT_EQ(dataFileText(VP, state), bom + "Volume(L),Pressure(atm)\n");
}

TEST(DataFile, OneLinePerGridPoint)
{
    // RunState(1000) yields 1001 rows, which with the header makes 1002 newlines.
    const RunState state(1000);
    const std::string text = dataFileText(VT, state);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1002);
    EXPECT_EQ(text.back(), '\n');
}

TEST(DataFile, UnknownDataTypeThrows)
{
    const RunState state(1);
    // 0 and 4 lie outside the accepted data types and throw instead of producing text.
    EXPECT_THROW(dataFileText(0, state), std::invalid_argument);
    EXPECT_THROW(dataFileText(4, state), std::invalid_argument);
}

TEST(DataFile, ShortestColumnSetsTheRowCount)
{
    const std::vector<double> a = {1, 2, 3}, b = {4, 5};
    const std::array columns{&a, &b};
    std::string out = "x";
    // Appends after the existing "x". Rows stop at the shorter column, so the third value of a has
    // no partner and is dropped.
    appendDataFile(out, "A,B", columns);
    EXPECT_EQ(out, "xA,B\n1.00000,4.00000\n2.00000,5.00000\n");
}

// The writer rounds most magnitudes itself; it must agree digit for digit
// with to_chars' correctly rounded fixed text.
TEST(DataFile, ValuesMatchCorrectlyRoundedFixedText)
{
    // Signed zeros, ties, limits of the double range, powers of two near 2^46 and 2^47, and values
    // near 2^53 probe the edges of the writer's own rounding.
    std::vector<double> values = {
        0.0, -0.0, 0.000005, -0.000005, 0.000015, 0.000025, 0.999995, 9.999995,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::ldexp(1.0, 46), std::nextafter(std::ldexp(1.0, 46), 0.0), std::ldexp(1.0, 47),
        std::ldexp(1.0, 53) + 2, 1e15 + 0.5, 123456789.123455, 0.015625, 1.005,
    };
    // k/64 with k odd ends in 5 at the sixth decimal: an exact tie.
    for (int k = 1; k < 200; k += 2) values.push_back(k / 64.0);
    // A fixed seed keeps the same 100000 values on every run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-8, 16);
    while (values.size() < 100000) {
        // Random bit patterns reach every exponent. Non-finite ones are skipped.
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) values.push_back(x);
        // Realistic magnitudes, where the fast path does all the work.
        values.push_back((random() & 1 ? -1 : 1) * std::pow(10.0, exponent(random)));
    }
    // Widths from 7 to over 300 characters across many blocks of rows, after
    // text already in the string.
    const std::array columns{&values};
    std::string out = "x";
    // An empty header still ends with its newline, hence the "x\n" checked first.
    appendDataFile(out, "", columns);

    ASSERT_EQ(out.substr(0, 2), "x\n");
    std::size_t pos = 2;
    char buffer[400];
    // Each value must fill exactly one line, equal to to_chars' fixed text with five decimals.
    for (const double x : values) {
        const std::string expected(
            buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 5).ptr);
        const std::size_t end = out.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        ASSERT_EQ(out.substr(pos, end - pos), expected) << "bits " << std::bit_cast<std::uint64_t>(x);
        pos = end + 1;
    }
    // Nothing may follow the last row's newline.
    EXPECT_EQ(pos, out.size());
}

}  // namespace
