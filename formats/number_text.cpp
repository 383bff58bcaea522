// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The shortest round-trip digits of a finite non-zero |x| and the decimal
// exponent of the first one: |x| reads as d0.d1d2... * 10^exponent.
struct ShortestDigits {
    // Only digits are kept here, the point dropped; a shortest round-trip double has at most 17
    // significant digits, so 32 bytes leave room.
    char buffer[32];
    std::size_t count = 0;
    int exponent = 0;
    std::string_view digits() const { return {buffer, count}; }
};

ShortestDigits shortestDigits(double x)
{
    ShortestDigits out;
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(x),
                                    std::chars_format::scientific).ptr;
    // sci is "d[.ddd]e[+-]XX".
    std::size_t n = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.') out.buffer[n++] = *p;
    out.count = n;
    ++p;
    // from_chars takes a leading '-' but not a '+', so the '+' is stepped over by hand.
    if (*p == '+') ++p;
    std::from_chars(p, end, out.exponent);
    return out;
}

enum class Style { Number, Entry };

std::string shortestText(double x, Style style)
{
    const bool entry = style == Style::Entry;
    if (std::isnan(x)) return entry ? "NaN" : "nan";
    if (std::isinf(x)) return x < 0 ? (entry ? "-Inf" : "-inf") : (entry ? "Inf" : "inf");

    std::string out;
    if (std::signbit(x)) out += '-';
    // Zero is handled after the sign so that -0.0 keeps its '-'; shortestDigits is never given
    // zero.
    if (x == 0) return out += "0.0";

    const ShortestDigits sd = shortestDigits(x);
    const std::string_view d = sd.digits();
    const int e = sd.exponent;
    // Plain notation covers exponents -4 to 15, or -4 to 16 for an entry, which are the ranges
    // [1e-4, 1e16) and [1e-4, 1e17).
    const int plainLimit = entry ? 17 : 16;

    if (e >= -4 && e < plainLimit) {
        // A negative exponent means "0." and -e-1 zeros before the digits: 0.00012 has digits "12"
        // and e = -4, giving "0." + "000" + "12".
        if (e < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += d;
        } else {
            const auto intDigits = static_cast<std::size_t>(e) + 1;
            // When every digit falls left of the point, zeros pad the integer and ".0" follows:
            // 1500 has digits "15", e = 3, four integer digits, so "1500.0". Otherwise 12.5 splits
            // "125" after two digits.
            if (d.size() <= intDigits) {
                out += d;
                out.append(intDigits - d.size(), '0');
                out += ".0";
            } else {
                out += d.substr(0, intDigits);
                out += '.';
                out += d.substr(intDigits);
            }
        }
        return out;
    }

    out += d[0];
    if (d.size() > 1) {
        out += '.';
        out += d.substr(1);
    }
    out += 'e';
    out += e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    // Only the number style pads the exponent to two digits, so 1e-5 is "1e-05" there but "1e-5"
    // as entry text.
    if (!entry && magnitude < 10) out += '0';
    char exp[8];
    out.append(exp, std::to_chars(exp, exp + sizeof exp, magnitude).ptr);
    return out;
}

}  // namespace

std::string numberText(double x) { return shortestText(x, Style::Number); }

std::string entryText(double x) { return shortestText(x, Style::Entry); }

std::string wholeNumberText(WholeNumber n)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

std::string fixedText(double x, int decimals)
{
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (decimals < 0) decimals = 0;
    // Sign, up to 309 integer digits, point, decimals.
    std::string out(static_cast<std::size_t>(decimals) + 320, '\0');
    const char* end = std::to_chars(out.data(), out.data() + out.size(), x,
                                    std::chars_format::fixed, decimals).ptr;
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}
