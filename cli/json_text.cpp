// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_text.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "huge_pages.h"
#include "utf8_text.h"

namespace {

// Longest shortest-form double ("-2.2250738585072014e-308") plus a comma.
constexpr std::size_t maxNumberChars = 25;

// A value the run has, or null where it has none.
using Scalar = std::pair<std::string_view, std::optional<double>>;
using Array = std::pair<std::string_view, const std::vector<double>*>;

char* putNumber(char* p, double x) {
    if (!std::isfinite(x)) {
        for (char c : std::string_view("null")) *p++ = c;
        return p;
    }
    return std::to_chars(p, p + maxNumberChars, x).ptr;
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
    // Written through a small buffer that stays in cache: room made in `out`
    // for the longest numbers would be filled with zeros first, a pass over
    // memory as long as the writing.
    constexpr std::size_t bufferChars = 16384;
    char buffer[bufferChars];
    char* p = buffer;
    *p++ = '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (p + maxNumberChars + 1 > buffer + bufferChars) {
            out.append(buffer, p);
            p = buffer;
        }
        if (i != 0) *p++ = ',';
        p = putNumber(p, values[i]);
    }
    *p++ = ']';
    out.append(buffer, p);
}

void appendRunMembers(std::string& out, int typeSelect, const RunState& state) {
    std::vector<Scalar> scalars;
    std::vector<Array> arrays;
    // Without a two-phase state Peq or Teq stand at the critical point and
    // Vliq = Vgas = 1: placeholders, not a saturated state.
    const bool twoPhase = state.Vliq < state.Vgas;
    const auto saturated = [&](double x) { return twoPhase ? std::optional<double>(x) : std::nullopt; };
    switch (typeSelect) {
    case VP:
        scalars = {{"T", state.T}, {"Peq", saturated(state.Peq)}, {"Vliq", saturated(state.Vliq)},
                   {"Vgas", saturated(state.Vgas)}};
        arrays = {{"Volume", &state.Volume}, {"Pressure", &state.Pressure}};
        break;
    case VT:
        scalars = {{"P", state.P}, {"Teq", saturated(state.Teq)}, {"Vliq", saturated(state.Vliq)},
                   {"Vgas", saturated(state.Vgas)}};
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

    // One allocation up front.
    std::size_t bound = out.size() + 256;
    for (const Array& a : arrays) bound += 32 + maxNumberChars * a.second->size();
    if (out.capacity() < bound) {
        out.reserve(bound);
        adviseHugePages(out.data() + out.size(), out.capacity() - out.size());
    }

    out += "\"error\":";
    out += state.ErrorFlag != 0 ? '1' : '0';
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        if (i == 1) {
            appendKey(out, "twoPhase");
            out += twoPhase ? "true" : "false";
        }
        appendKey(out, scalars[i].first);
        if (scalars[i].second) {
            appendJsonNumber(out, *scalars[i].second);
        } else {
            out += "null";
        }
    }
    for (const Array& a : arrays) {
        appendKey(out, a.first);
        appendJsonArray(out, *a.second);  // the reserve above keeps this from reallocating
    }
}

std::string jsonText(int typeSelect, std::string_view name, const RunState& state) {
    std::string out;
    // Every escaped name byte takes at most 6 chars.
    out.reserve(64 + 6 * name.size());
    out += "{\"type\":";
    appendString(out, dataTypeLabel(typeSelect));
    appendKey(out, "name");
    appendString(out, name);
    out += ',';
    appendRunMembers(out, typeSelect, state);
    out += "}\n";
    return out;
}

void appendJsonString(std::string& out, std::string_view s) { appendString(out, s); }
