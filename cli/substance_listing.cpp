// SPDX-License-Identifier: GPL-3.0-or-later
#include "substance_listing.h"

#include <algorithm>
#include <array>

#include "command_line_reader.h"
#include "json_text.h"
#include "number_text.h"
#include "substance_library.h"
#include "utf8_text.h"

// The message names the option and the key, then adds up to five close matches from the library,
// the first after "; close matches: " and the rest after ", ". With two matches A and B it ends ";
// close matches: A, B (see --list-substances)".
std::string unknownSubstance(std::string_view key, std::string_view option) {
    std::string problem = std::string(option) + ": no substance named " + quotedText(key) + " in the library";
    const auto near = SubstanceLibrary::builtin().closeMatches(key, 5);
    for (std::size_t i = 0; i < near.size(); ++i) {
        problem += (i == 0 ? "; close matches: " : ", ") + near[i]->name;
    }
    return problem + " (see --list-substances)";
}

// Lookup by name or CAS number is tried first. Only when that fails is an exact formula match
// tried, against either the structure or the molecular formula. A key that fits several compounds
// is refused rather than settled by picking one.
const Compound& substanceOf(std::string_view key, std::string_view option) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    if (const Compound* found = library.find(key)) return *found;
    std::vector<const Compound*> same;
    for (const Compound& c : library.substances())
        if (!key.empty() && (c.formula == key || c.hill == key)) same.push_back(&c);
    if (same.size() == 1) return *same.front();
    if (same.empty()) throw UsageError{unknownSubstance(key, option)};
    std::string problem = std::string(option) + ": " + quotedText(key) + " is the formula of " + std::to_string(same.size()) + " compounds: ";
    // At most five names are listed. A sixth or later match adds ", ..." before "; name one".
    for (std::size_t i = 0; i < same.size() && i < 5; ++i) problem += (i == 0 ? "" : ", ") + same[i]->name;
    throw UsageError{problem + (same.size() > 5 ? ", ...; name one" : "; name one")};
}

std::string substanceTable(const std::vector<const Compound*>& found) {
    // The molecular formula as the window shows it, the structure beside it.
    std::vector<std::array<std::string, 8>> rows;
    rows.push_back({"name", "formula", "structure", "CAS", "Tc (K)", "Pc (atm)", "w", "vapour pressure"});
    for (const Compound* s : found) {
        rows.push_back({s->name, s->hill, s->formula, s->cas, numberText(s->Tc), numberText(s->Pc), numberText(s->w),
                        s->vapourPressure ? "yes" : "no"});
    }
    // Each column is as wide as its longest entry, header included. Every column but the last is
    // then padded to that width plus two spaces. For a column whose widest entry has 7 characters,
    // the 4-letter header "name" gets 5 spaces after it.
    std::array<std::size_t, 8> width{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            if (c + 1 < row.size()) text.append(width[c] - row[c].size() + 2, ' ');
        }
        text += '\n';
    }
    return text;
}

// Only the first object goes without a leading comma. An empty list gives "[]\n".
std::string substanceJson(const std::vector<const Compound*>& found) {
    std::string text = "[";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Compound& s = *found[i];
        text += i == 0 ? "{\"name\":" : ",{\"name\":";
        appendJsonString(text, s.name);
        text += ",\"formula\":";
        appendJsonString(text, s.hill);
        text += ",\"structure\":";
        appendJsonString(text, s.formula);
        text += ",\"cas\":";
        appendJsonString(text, s.cas);
        text += ",\"Tc\":";
        appendJsonNumber(text, s.Tc);
        text += ",\"Pc\":";
        appendJsonNumber(text, s.Pc);
        text += ",\"w\":";
        appendJsonNumber(text, s.w);
        text += s.vapourPressure ? ",\"vapourPressure\":true}" : ",\"vapourPressure\":false}";
    }
    text += "]\n";
    return text;
}

ListRequest parseList(std::span<const std::string_view> args) {
    constexpr std::array<std::string_view, 2> names{"--list-substances", "--format"};
    const ReadLine read = readLine(args, names, names[0]);
    ListRequest request;
    // The text after --list-substances is optional. Only its first value is used, and likewise for
    // --format.
    if (!read.values[0].empty()) request.text = read.values[0].front();
    // Each problem in the order it stands in the line.
    std::size_t badFormatAt = SIZE_MAX;
    if (!read.values[1].empty()) {
        const std::string_view format = read.values[1].front();
        if (format != "text" && format != "json") badFormatAt = read.firstAt[1];
        request.json = format == "json";
    }
    const std::size_t strayAt = read.restAt.empty() ? SIZE_MAX : read.restAt.front();
    // In "--list-substances --format yaml --x", the bad format comes before the stray option, so
    // the format is reported. Swapping the two reports "--x" instead.
    if (strayAt < badFormatAt) {
        const std::string_view arg = read.rest.front();
        read.throwFirst(strayAt, (arg.starts_with("-") ? "option " + escapedText(arg) : "argument " + quotedText(arg)) +
                                     " does not go with --list-substances");
    }
    read.throwFirst(badFormatAt, badFormatAt == SIZE_MAX ? std::string()
                                                           : "--format: unknown format " +
                                                                 quotedText(read.values[1].front()) +
                                                                 " for --list-substances (text or json)");
    return request;
}
