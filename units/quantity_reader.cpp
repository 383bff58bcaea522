// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantity_reader.h"

#include <vector>

#include "number_reader.h"
#include "utf8_text.h"

namespace {

// Where a unit may start: a letter, or the degree sign and the ℃ ℉ signs.
bool unitStart(std::string_view s) {
    // Precondition: s is non-empty; each caller passes substr(i) with i below the text's size. The
    // degree signs are multi-byte UTF-8, so they are tested as prefixes rather than as a single
    // char.
    const auto c = static_cast<unsigned char>(s.front());
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || s.starts_with("°") || s.starts_with("℃") ||
           s.starts_with("℉");
}

// Only spaces and tabs are trimmed, so a unit followed by a newline or another white space keeps
// that character and names no unit.
std::string_view trimmedUnit(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Split {
    double number;
    std::string_view unit;  // trimmed; empty when the text is a number alone
};

// The number and the unit after it. "1e5Pa" splits at the P, not the e:
// of the places where a number ends and letters start, the first whose rest
// is a known unit wins, else the last, to name what was not understood.
std::optional<Split> splitUnit(std::string_view text) {
    // A text that readDecimal takes whole is never split, so "1e5" stays 100000 rather than
    // becoming 1 with the unit "e5".
    if (const auto plain = readDecimal(text)) return Split{*plain, {}};
    std::optional<Split> last;
    // Starting at 1 keeps the number part non-empty. For "1e5Pa", i=1 gives the rest "e5Pa", which
    // is no unit; i=3 gives "Pa", which is one, so the split is 1e5 with Pa. If no split names a
    // known unit, the last split whose number read is returned, so the refusal can quote the
    // unknown text.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!unitStart(text.substr(i))) continue;
        const auto number = readDecimal(text.substr(0, i));
        if (!number) continue;
        const std::string_view unit = trimmedUnit(text.substr(i));
        last = Split{*number, unit};
        if (unitNamed(unit)) return last;
    }
    return last;
}

// There are two wordings. A null unit is called unknown and quoted. A known unit of the wrong
// quantity is named with its own quantity, e.g. "has bar, a unit of pressure; a temperature takes
// …".
std::string refusal(std::string_view unitText, const Unit* unit, Quantity quantity) {
    const std::string takes = "; a " + std::string(quantityName(quantity)) + " takes " + acceptedUnits(quantity);
    if (!unit) return "has the unknown unit " + quotedText(unitText) + takes;
    return "has " + std::string(unitText) + ", a unit of " + std::string(quantityName(unit->quantity)) + takes;
}

// The result has no values and carries the reason, which is how callers tell a refusal from text
// that simply does not read.
ValueList refused(std::string why) {
    ValueList list;
    list.problem = std::move(why);
    return list;
}

// The result always has at least one part. An empty text gives one empty part, and a trailing
// separator gives an empty last part, which callers then fail to read.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

// The text is split into the same shapes readQuantityList accepts: one value, from:to:count, or a
// comma list. Only units are reported, not values.
std::vector<UnitSpelled> unitsTyped(std::string_view text) {
    const auto one = [](std::string_view item) -> std::optional<UnitSpelled> {
        const auto read = splitUnit(item);
        if (!read) return std::nullopt;
        // A value with no unit gets a null unit. A value with an unknown unit also gets a null
        // unit but keeps its spelling.
        return UnitSpelled{read->unit.empty() ? nullptr : unitNamed(read->unit), read->unit};
    };
    if (text.find_first_of(",:") == std::string_view::npos) {
        const auto single = one(text);
        return single ? std::vector<UnitSpelled>{*single} : std::vector<UnitSpelled>{};
    }
    std::vector<UnitSpelled> units;
    if (text.find(':') != std::string_view::npos) {
        const auto parts = split(text, ':');
        // A range must have exactly from:to:count; any other number of parts reads as nothing.
        if (parts.size() != 3) return {};
        // The count's unit serves the ends typed without one.
        UnitSpelled count{nullptr, {}};
        // The count's unit begins at the first letter or degree sign after the count's first
        // character. The count before it is not checked here.
        for (std::size_t i = 1; i < parts[2].size(); ++i) {
            if (!unitStart(parts[2].substr(i))) continue;
            count.spelling = trimmedUnit(parts[2].substr(i));
            count.unit = unitNamed(count.spelling);
            break;
        }
        for (std::size_t k = 0; k < 2; ++k) {
            const auto end = one(parts[k]);
            if (!end) return {};
            // An end typed without a unit of its own takes the count's unit, so "150:200:6 K"
            // reports K for both ends.
            units.push_back(end->unit ? *end : count);
        }
        return units;
    }
    for (std::string_view item : split(text, ',')) {
        const auto value = one(item);
        if (!value) return {};
        units.push_back(*value);
    }
    return units;
}

std::string_view quantityName(Quantity quantity) {
    return quantity == Quantity::Temperature ? "temperature" : quantity == Quantity::Pressure ? "pressure" : "molar volume";
}

// A unit typed in the text overrides both `unit` and the model's unit. An unknown unit, or one of
// another quantity, gives no value and a problem.
QuantityRead readQuantity(std::string_view text, Quantity quantity, double molarMass, const Unit* unit) {
    const auto read = splitUnit(text);
    // Text that is not a number, with or without a unit, gives no value and an empty problem.
    if (!read) return {};
    const Unit* u = unit ? unit : &modelUnit(quantity);
    if (!read->unit.empty()) {
        u = unitNamed(read->unit);
        if (!u || u->quantity != quantity) return {std::nullopt, refusal(read->unit, u, quantity)};
    }
    // This is checked before converting, because toModel would otherwise return NaN for a per-mass
    // unit.
    if (u->perMass && !(molarMass > 0)) {
        return {std::nullopt, "is per mass and needs the substance's molar mass (g/mol)"};
    }
    return {toModel(read->number, *u, molarMass), {}};
}

ValueList readQuantityList(std::string_view text, Quantity quantity, double molarMass) {
    // Plain lists are tried first, so text without units reads exactly as readValueList reads it.
    ValueList plain = readValueList(text);
    if (!plain.values.empty()) return plain;

    const QuantityRead one = readQuantity(text, quantity, molarMass);
    // A single value with a unit becomes a one-value list.
    if (one.value) return {{*one.value}, true, {}};
    const bool listed = text.find_first_of(",:") != std::string_view::npos;
    // If the text is not a list, a refusal is passed on. Text that simply does not read returns
    // readValueList's own result.
    if (!listed) return one.problem.empty() ? plain : refused(one.problem);

    if (text.find(':') != std::string_view::npos) {
        const auto parts = split(text, ':');
        if (parts.size() != 3) return plain;
        // The count, then perhaps the unit of both ends.
        std::string_view countText = parts[2];
        const Unit* unit = nullptr;
        for (std::size_t i = 1; i < countText.size(); ++i) {
            if (!unitStart(countText.substr(i))) continue;
            const std::string_view unitText = trimmedUnit(countText.substr(i));
            unit = unitNamed(unitText);
            // A unit after the count that is unknown, or of the wrong quantity, refuses the whole
            // range.
            if (!unit || unit->quantity != quantity) return refused(refusal(unitText, unit, quantity));
            countText = countText.substr(0, i);
            break;
        }
        // The count is read with its unit cut off. An end typed with its own unit keeps that unit,
        // because readQuantity uses `unit` only for a value typed without one.
        const auto count = readWhole(countText);
        const QuantityRead from = readQuantity(parts[0], quantity, molarMass, unit);
        const QuantityRead to = readQuantity(parts[1], quantity, molarMass, unit);
        for (const QuantityRead* end : {&from, &to})
            if (!end->problem.empty()) return refused(end->problem);
        // Problems from either end were already reported above. Here an unreadable end or count
        // falls back to the plain result.
        if (!from.value || !to.value || !count) return plain;
        return valueRange(*from.value, *to.value, *count);
    }

    const auto items = split(text, ',');
    // Fewer than two items, or more than MaxFamilyValues, falls back to the plain result.
    if (items.size() < 2 || items.size() > MaxFamilyValues) return plain;
    ValueList list;
    for (std::string_view item : items) {
        const QuantityRead value = readQuantity(item, quantity, molarMass);
        // The first refused item refuses the whole list. An item that is simply not a number falls
        // back to plain.
        if (!value.problem.empty()) return refused(value.problem);
        if (!value.value) return plain;
        list.values.push_back(*value.value);
    }
    return list;
}
