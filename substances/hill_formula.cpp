// SPDX-License-Identifier: GPL-3.0-or-later
#include "hill_formula.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace {

using Counts = std::map<std::string, long>;

// ASCII-only tests, independent of locale, so bytes of other scripts fail every one.
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Elements with their counts, groups multiplied out; none for a text that
// is not one compound's formula.
std::optional<Counts> parse(std::string_view s) {
    // The bottom map gathers the whole formula; each open parenthesis pushes a map for its group.
    std::vector<Counts> stack(1);
    std::size_t i = 0;
    // No digits means a count of 1; digits stop accumulating once n reaches 100000, and any digit
    // or point left then rejects the text, as "(N2)0.781" is rejected at its point.
    const auto count = [&]() -> std::optional<long> {
        long n = 0;
        const std::size_t from = i;
        while (i < s.size() && digit(s[i]) && n < 100000)
            n = n * 10 + (s[i++] - '0');
        if (i < s.size() && (s[i] == '.' || digit(s[i])))
            return std::nullopt;  // a fraction: a mixture's share, not a count
        return i == from ? 1 : n;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '-') {
            ++i;  // ring bonds and spacing carry no atoms
        } else if (upper(c)) {
            std::string element(1, c);
            ++i;
            if (i < s.size() && lower(s[i]))
                element += s[i++];
            const auto n = count();
            if (!n)
                return std::nullopt;
            stack.back()[element] += *n;
        } else if (c == '(') {
            ++i;
            stack.emplace_back();
        } else if (c == ')') {
            ++i;
            // A closing parenthesis without an open group rejects the text.
            if (stack.size() < 2)
                return std::nullopt;
            const auto n = count();
            if (!n)
                return std::nullopt;
            const Counts group = std::move(stack.back());
            stack.pop_back();
            // The group's counts are multiplied into the enclosing map: "(CH2)18" adds 18 C and 36
            // H.
            for (const auto& [element, k] : group)
                stack.back()[element] += k * *n;
        } else {
            return std::nullopt;
        }
    }
    // An unclosed parenthesis, or a text with no element such as "" or "-", is not a formula.
    if (stack.size() != 1 || stack.back().empty())
        return std::nullopt;
    return stack.back();
}

void append(std::string& out, const std::string& element, long n) {
    out += element;
    if (n != 1)
        out += std::to_string(n);
}

}  // namespace

// Unparsable input comes back verbatim; otherwise carbon, then hydrogen only when carbon is
// present, then the rest in the map's byte order, so "OCO" gives "CO2" and "H2O" stays "H2O".
std::string hillFormula(std::string_view structure) {
    auto counts = parse(structure);
    if (!counts)
        return std::string(structure);
    std::string out;
    if (counts->count("C")) {
        append(out, "C", (*counts)["C"]);
        counts->erase("C");
        if (counts->count("H")) {
            append(out, "H", (*counts)["H"]);
            counts->erase("H");
        }
    }
    for (const auto& [element, n] : *counts)  // alphabetical: the map's order
        append(out, element, n);
    return out;
}
