// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_text.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Longest shortest-form double ("-2.2250738585072014e-308") plus a comma.
constexpr std::size_t maxNumberChars = 25;

using Scalar = std::pair<std::string_view, double>;
using Array = std::pair<std::string_view, const std::vector<double>*>;

char* putNumber(char* p, double x) {
    if (!std::isfinite(x)) {
        for (char c : std::string_view("null")) *p++ = c;
        return p;
    }
    return std::to_chars(p, p + maxNumberChars, x).ptr;
}

// Bytes of the well-formed UTF-8 sequence at the start of `s`, or, when it
// is not one, minus the bytes of its longest start that could have become one
// (each such piece is one replacement character, as Unicode recommends).
std::ptrdiff_t utf8Sequence(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return -static_cast<std::ptrdiff_t>(i);
        const unsigned char b = byte(i);
        if (i == 1 ? b < low || b > high : b < 0x80 || b > 0xBF) return -static_cast<std::ptrdiff_t>(i);
    }
    return static_cast<std::ptrdiff_t>(length);
}

void appendString(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    while (!s.empty()) {
        const char c = s.front();
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else if (u < 0x80) {
            out += c;
        } else {
            // A JSON text must be UTF-8: bytes that are not become U+FFFD.
            const std::ptrdiff_t n = utf8Sequence(s);
            const std::size_t taken = static_cast<std::size_t>(n > 0 ? n : -n);
            if (n > 0) {
                out.append(s.substr(0, taken));
            } else {
                out += "\xEF\xBF\xBD";
            }
            s.remove_prefix(taken);
            continue;
        }
        s.remove_prefix(1);
    }
    out += '"';
}

void appendKey(std::string& out, std::string_view key) {
    out += ',';
    appendString(out, key);
    out += ':';
}

}  // namespace

void appendJsonNumber(std::string& out, double x) {
    char number[maxNumberChars];
    out.append(number, putNumber(number, x));
}

void appendJsonArray(std::string& out, const std::vector<double>& values) {
    // Written in place, room made for the longest numbers first.
    const std::size_t start = out.size();
    out.resize(start + 2 + maxNumberChars * values.size());
    char* p = out.data() + start;
    *p++ = '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) *p++ = ',';
        p = putNumber(p, values[i]);
    }
    *p++ = ']';
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string jsonText(int typeSelect, std::string_view name, const RunState& state) {
    std::vector<Scalar> scalars;
    std::vector<Array> arrays;
    switch (typeSelect) {
    case VP:
        scalars = {{"T", state.T}, {"Peq", state.Peq}, {"Vliq", state.Vliq}, {"Vgas", state.Vgas}};
        arrays = {{"Volume", &state.Volume}, {"Pressure", &state.Pressure}};
        break;
    case VT:
        scalars = {{"P", state.P}, {"Teq", state.Teq}, {"Vliq", state.Vliq}, {"Vgas", state.Vgas}};
        arrays = {{"Volume", &state.Volume}, {"Temperature", &state.Temperature}};
        break;
    case TP:
        arrays = {{"Temperature", &state.Temperature},
                  {"Pressure", &state.Pressure},
                  {"Temperatureeq", &state.Temperatureeq},
                  {"Pressureeq", &state.Pressureeq}};
        break;
    default:
        throw std::invalid_argument("jsonText: unknown data type");
    }

    // One allocation up front: every escaped name byte takes at most 6 chars.
    std::size_t bound = 256 + 6 * name.size();
    for (const Array& a : arrays) bound += 32 + maxNumberChars * a.second->size();
    std::string out;
    out.reserve(bound);

    out += "{\"type\":";
    appendString(out, dataTypeLabel(typeSelect));
    appendKey(out, "name");
    appendString(out, name);
    appendKey(out, "error");
    out += state.ErrorFlag != 0 ? '1' : '0';
    for (const Scalar& s : scalars) {
        appendKey(out, s.first);
        appendJsonNumber(out, s.second);
    }
    for (const Array& a : arrays) {
        appendKey(out, a.first);
        appendJsonArray(out, *a.second);  // the reserve above keeps this from reallocating
    }
    out += "}\n";
    return out;
}

void appendJsonString(std::string& out, std::string_view s) { appendString(out, s); }
