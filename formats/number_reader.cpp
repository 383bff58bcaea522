// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the white-space character at the front of s, 0 if none. Besides
// ASCII this takes the Unicode spaces (UTF-8), since pasted text often
// carries a no-break space.
std::size_t spaceAtFront(std::string_view s)
{
    if (s.empty()) return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
    if (s.size() >= 2 && b == 0xC2) {
        const auto c = static_cast<unsigned char>(s[1]);
        return (c == 0x85 || c == 0xA0) ? 2 : 0;
    }
    if (s.size() >= 3) {
        const auto c = static_cast<unsigned char>(s[1]);
        const auto d = static_cast<unsigned char>(s[2]);
        if (b == 0xE1 && c == 0x9A && d == 0x80) return 3;  // U+1680
        if (b == 0xE2 && c == 0x80 &&
            (d <= 0x8A || d == 0xA8 || d == 0xA9 || d == 0xAF) && d >= 0x80)
            return 3;  // U+2000..200A, U+2028, U+2029, U+202F
        if (b == 0xE2 && c == 0x81 && d == 0x9F) return 3;  // U+205F
        if (b == 0xE3 && c == 0x80 && d == 0x80) return 3;  // U+3000
    }
    return 0;
}

std::size_t spaceAtBack(std::string_view s)
{
    if (s.empty()) return 0;
    const auto b = static_cast<unsigned char>(s.back());
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
    if (s.size() >= 2 && spaceAtFront(s.substr(s.size() - 2)) == 2) return 2;
    if (s.size() >= 3 && spaceAtFront(s.substr(s.size() - 3)) == 3) return 3;
    return 0;
}

std::string_view trimmed(std::string_view s)
{
    while (std::size_t n = spaceAtFront(s)) s.remove_prefix(n);
    while (std::size_t n = spaceAtBack(s)) s.remove_suffix(n);
    return s;
}

bool equalsIgnoringCase(std::string_view s, std::string_view lower)
{
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Scans a run of digits with single underscores between digits, starting at
// pos. Returns the number of digits; pos ends after the run. A stray
// underscore (leading, trailing, doubled) leaves pos on it so the caller fails.
std::size_t scanDigits(std::string_view s, std::size_t& pos, bool& hadUnderscore)
{
    std::size_t digits = 0;
    while (pos < s.size()) {
        if (isDigit(s[pos])) {
            ++digits;
            ++pos;
        } else if (s[pos] == '_' && digits > 0 && pos + 1 < s.size() && isDigit(s[pos + 1])) {
            hadUnderscore = true;
            ++pos;
        } else {
            break;
        }
    }
    return digits;
}

// Also a U+2212 minus as '-'.
std::string withoutUnderscores(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i).starts_with("\xE2\x88\x92")) {
            out.push_back('-');
            i += 2;
        } else if (s[i] != '_') {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The minus sign U+2212, as the figures print it, is a '-' here.
constexpr std::string_view unicodeMinus = "\xE2\x88\x92";

// Takes a leading sign off s; true when it was a minus.
bool takeSign(std::string_view& s)
{
    if (s.starts_with(unicodeMinus)) {
        s.remove_prefix(unicodeMinus.size());
        return true;
    }
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        const bool negative = s[0] == '-';
        s.remove_prefix(1);
        return negative;
    }
    return false;
}

}  // namespace

std::optional<double> readDecimal(std::string_view text)
{
    std::string_view s = trimmed(text);
    const bool negative = takeSign(s);
    const double sign = negative ? -1.0 : 1.0;
    if (equalsIgnoringCase(s, "inf") || equalsIgnoringCase(s, "infinity"))
        return sign * std::numeric_limits<double>::infinity();
    if (equalsIgnoringCase(s, "nan"))
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);

    // from_chars stops quietly at the first character it cannot use ("1e",
    // "5 K") and knows no underscores, so the whole grammar is checked here.
    bool hadUnderscore = false;
    std::size_t pos = 0;
    const std::size_t intDigits = scanDigits(s, pos, hadUnderscore);
    const std::size_t intEnd = pos;
    std::size_t fracDigits = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        fracDigits = scanDigits(s, pos, hadUnderscore);
    }
    const std::size_t mantissaEnd = pos;
    if (intDigits + fracDigits == 0) return std::nullopt;

    bool exponentNegative = false;
    std::size_t exponentStart = s.size();
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            exponentNegative = s[pos] == '-';
            ++pos;
        } else if (s.substr(pos).starts_with(unicodeMinus)) {
            exponentNegative = true;
            hadUnderscore = true;  // the numeral is rewritten for from_chars
            pos += unicodeMinus.size();
        }
        exponentStart = pos;
        if (scanDigits(s, pos, hadUnderscore) == 0) return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;

    std::string cleaned;
    std::string_view numeral = s;
    if (hadUnderscore) {
        cleaned = withoutUnderscores(s);
        numeral = cleaned;
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
    if (ec == std::errc{} && end == numeral.data() + numeral.size()) return sign * value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range leaves value untouched; only a non-zero numeral gets here,
    // and its decimal magnitude tells overflow from underflow. The numeral is
    // 0.d1d2... * 10^magnitude with d1 its first non-zero digit.
    constexpr std::int64_t cap = 1'000'000'000'000'000;  // far beyond any double
    std::int64_t magnitude = 0;
    bool seenNonZero = false;
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (!isDigit(s[i])) continue;
        seenNonZero = seenNonZero || s[i] != '0';
        if (seenNonZero) ++magnitude;
    }
    if (!seenNonZero) {
        for (std::size_t i = intEnd + 1; i < mantissaEnd; ++i) {
            if (!isDigit(s[i])) continue;
            if (s[i] != '0') break;
            --magnitude;
        }
    }
    std::int64_t exponent = 0;
    for (std::size_t i = exponentStart; i < s.size(); ++i) {
        if (!isDigit(s[i])) continue;
        if (exponent < cap) exponent = exponent * 10 + (s[i] - '0');
    }
    magnitude += exponentNegative ? -exponent : exponent;
    if (magnitude > 0) return sign * std::numeric_limits<double>::infinity();
    return sign * 0.0;
}

std::optional<WholeNumber> readWhole(std::string_view text)
{
    std::string_view s = trimmed(text);
    const bool negative = takeSign(s);
    bool hadUnderscore = false;
    std::size_t pos = 0;
    if (scanDigits(s, pos, hadUnderscore) == 0 || pos != s.size()) return std::nullopt;

    // The sign goes to from_chars so that the most negative value still fits.
    std::string cleaned = negative ? "-" : "";
    cleaned += hadUnderscore ? withoutUnderscores(s) : std::string(s);
    WholeNumber value = 0;
    const auto [end, ec] =
        std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    if (ec != std::errc{} || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return value;
}
