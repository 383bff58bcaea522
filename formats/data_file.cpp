// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file.h"

#include "huge_pages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace {

constexpr int decimals = 5;
constexpr std::uint64_t scale = 100000;  // 10^decimals
constexpr std::uint64_t fractionBits = (std::uint64_t{1} << 52) - 1;

__extension__ typedef unsigned __int128 Wide;

// Most characters the five-decimal text of a value can take, from its binary
// exponent alone: a value below 2^k rounds to at most 2^k, whose integer part
// has at most floor(k * log10 2) + 1 digits.
std::size_t widthBound(double x)
{
    const auto biased = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF);
    if (biased == 0x7FF) return 4;  // "-inf"
    const int k = biased - 1022;    // |x| < 2^k
    const std::size_t intDigits = k > 0 ? static_cast<std::size_t>(k) * 30103 / 100000 + 1 : 1;
    return 1 + intDigits + 1 + decimals;
}

// "00" to "99", two characters each.
constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes x as C's "%.5f" does (round to nearest, ties to even on the exact
// binary value) and returns the new end. to_chars with a precision is exact
// but slow; for |x| < 2^46 the scaled value m * 10^5 / 2^shift is rounded in
// 128-bit integers instead, which is exact too.
char* writeFixed5(char* p, char* limit, double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF) {
        // Any NaN is "nan"; computed ones carry a sign bit nobody asked for.
        const std::string_view word = (bits & fractionBits) != 0 ? "nan"
                                      : (bits >> 63)             ? "-inf"
                                                                 : "inf";
        std::memcpy(p, word.data(), word.size());
        return p + word.size();
    }
    const std::uint64_t mantissa = biased == 0 ? (bits & fractionBits)
                                               : (bits & fractionBits) | (fractionBits + 1);
    const int shift = biased == 0 ? 1074 : 1075 - biased;  // |x| = mantissa / 2^shift
    if (shift < 7)
        return std::to_chars(p, limit, x, std::chars_format::fixed, decimals).ptr;

    // scaled < 2^70, so the rounded quotient fits 64 bits once shift >= 7.
    const Wide scaled = Wide{mantissa} * scale;
    std::uint64_t n = 0;
    if (shift < 128) {
        n = static_cast<std::uint64_t>(scaled >> shift);
        const Wide rest = scaled - (Wide{n} << shift);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    }
    if (bits >> 63) *p++ = '-';
    const std::uint64_t whole = n / scale;
    if (whole < 10) {
        *p++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        std::memcpy(p, digitPairs + 2 * whole, 2);
        p += 2;
    } else {
        p = std::to_chars(p, limit, whole).ptr;
    }
    *p++ = '.';
    const auto fraction = static_cast<unsigned>(n % scale);
    const unsigned high = fraction / 1000, low = fraction % 1000;  // digits 1-2, then 3-5
    std::memcpy(p, digitPairs + 2 * high, 2);
    p[2] = static_cast<char>('0' + low / 100);
    std::memcpy(p + 3, digitPairs + 2 * (low % 100), 2);
    return p + decimals;
}

// Most characters of "%.<digits>g": sign, digits, point, "e-308".
std::size_t generalWidth(int digits) { return static_cast<std::size_t>(digits) + 7; }

char* writeGeneral(char* p, char* limit, double x, int digits)
{
    if (std::isnan(x)) {
        std::memcpy(p, "nan", 3);
        return p + 3;
    }
    return std::to_chars(p, limit, x, std::chars_format::general, digits).ptr;
}

}  // namespace

void appendDataFile(std::string& out, std::string_view header,
                    std::span<const std::vector<double>* const> columns, int significant)
{
    std::size_t rows = columns.empty() ? 0 : columns.front()->size();
    for (const auto* column : columns) rows = std::min(rows, column->size());

    // Blocks of rows are written side by side, each from the start its
    // bound gives it, then closed up in order: the same bytes as one pass.
    constexpr std::size_t blockRows = 16384;  // rows per task, enough to pay for one
    const std::size_t blocks = (rows + blockRows - 1) / blockRows;
    std::vector<std::size_t> blockStart(blocks + 1, 0);  // bytes after the header line
    const auto bounds = [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t b = range.begin(); b != range.end(); ++b) {
            std::size_t bound = 0;
            for (std::size_t i = b * blockRows; i < std::min(rows, (b + 1) * blockRows); ++i)
                for (const auto* column : columns)
                    bound += (significant > 0 ? generalWidth(significant) : widthBound((*column)[i])) + 1;
            blockStart[b + 1] = bound;
        }
    };
    // One block is written in this thread: a short file does not wait for
    // the thread pool to start.
    const auto eachBlock = [&](const auto& body) {
        if (blocks <= 1) {
            body(tbb::blocked_range<std::size_t>(0, blocks));
        } else {
            tbb::parallel_for(tbb::blocked_range<std::size_t>(0, blocks), body);
        }
    };
    eachBlock(bounds);
    for (std::size_t b = 0; b < blocks; ++b) blockStart[b + 1] += blockStart[b];

    const std::size_t start = out.size();
    const std::size_t bound = header.size() + 1 + blockStart[blocks];
    if (out.capacity() < start + bound) {
        out.reserve(start + bound);
        adviseHugePages(out.data() + start, bound);
    }
    out.resize(start + bound);

    char* const text = out.data() + start;
    char* const limit = text + bound;
    std::memcpy(text, header.data(), header.size());
    text[header.size()] = '\n';
    char* const body = text + header.size() + 1;
    std::vector<std::size_t> blockEnd(blocks, 0);
    const auto write = [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t b = range.begin(); b != range.end(); ++b) {
            char* p = body + blockStart[b];
            for (std::size_t i = b * blockRows; i < std::min(rows, (b + 1) * blockRows); ++i) {
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    if (c != 0) *p++ = ',';
                    p = significant > 0 ? writeGeneral(p, limit, (*columns[c])[i], significant)
                                        : writeFixed5(p, limit, (*columns[c])[i]);
                }
                *p++ = '\n';
            }
            blockEnd[b] = static_cast<std::size_t>(p - body);
        }
    };
    eachBlock(write);

    char* p = body;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t length = blockEnd[b] - blockStart[b];
        std::memmove(p, body + blockStart[b], length);  // never rightwards: a block is at most its bound
        p += length;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string dataFileText(int typeSelect, const RunState& state, int significant)
{
    std::string out = "\xEF\xBB\xBF";
    switch (typeSelect) {
    case VP: {
        const std::array columns{&state.Volume, &state.Pressure};
        appendDataFile(out, "Volume(L),Pressure(atm)", columns, significant);
        break;
    }
    case VT: {
        const std::array columns{&state.Volume, &state.Temperature};
        appendDataFile(out, "Volume(L),Temperature(K)", columns, significant);
        break;
    }
    case TP: {
        const std::array columns{&state.Temperature, &state.Pressure, &state.Temperatureeq,
                                 &state.Pressureeq};
        appendDataFile(out,
                       "Temperature(K),Pressure(atm),Saturation Temperature(K),"
                       "Saturation Pressure(atm)",
                       columns, significant);
        break;
    }
    default:
        throw std::invalid_argument("unknown data type");
    }
    return out;
}
