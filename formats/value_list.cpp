// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_list.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "number_reader.h"
#include "number_text.h"
#include "run_records.h"

namespace {

// The parts of `text` between separators, none dropped.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // Empty parts stay, so "1,,2" gives three parts and "" gives one empty part; readDecimal
    // refuses an empty part later.
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

ValueList refused(std::string why) {
    ValueList list;
    list.problem = std::move(why);
    return list;
}

std::string tooMany() {
    return "holds more than " + std::to_string(MaxFamilyValues) + " values";
}

}  // namespace

ValueList readValueList(std::string_view text) {
    // A plain number is tried first, so "-3" or "1e5" never reaches the range or list reading.
    // "1,5" is not a number, so it is read as a list of 1 and 5.
    if (const auto one = readDecimal(text)) return {{*one}, true, {}};

    if (text.find(':') != std::string_view::npos) {
        const auto parts = split(text, ':');
        // "1:2" and "1:2:3:4" are both refused here.
        if (parts.size() != 3) return refused("is not a range from:to:count");
        const auto from = readDecimal(parts[0]);
        const auto to = readDecimal(parts[1]);
        const auto count = readWhole(parts[2]);
        if (!from || !to || !count) return refused("is not a range from:to:count");
        return valueRange(*from, *to, *count);
    }

    const auto items = split(text, ',');
    // Text that is neither a number nor holds a comma gives one item and is refused; so is empty
    // text.
    if (items.size() < 2) return refused("is not a number, a list or a range");
    if (items.size() > MaxFamilyValues) return refused(tooMany());
    ValueList list;
    for (std::string_view item : items) {
        const auto value = readDecimal(item);
        if (!value) return refused("has an item that is not a number");
        list.values.push_back(*value);
    }
    return list;
}

namespace {

// "150 K": the value as typed, in the unit of the constant of `typeSelect`.
std::string withUnit(double v, int typeSelect) {
    std::string text = entryText(v);
    // ".0" is dropped so that 150.0 shows as "150 K". Any data type other than VT and TP gets K.
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text + (typeSelect == VT ? " atm" : typeSelect == TP ? " L/mol" : " K");
}

}  // namespace

std::string familySummary(const std::vector<double>& values, int typeSelect) {
    return familySummary(values, [typeSelect](double v) { return withUnit(v, typeSelect); });
}

std::string familySummary(const std::vector<double>& values, const std::function<std::string(double)>& valueText) {
    if (values.size() < 2) return {};
    constexpr std::size_t Shown = 4;  // values shown in full before eliding
    std::string out = std::to_string(values.size()) + " runs: ";
    for (std::size_t k = 0; k < values.size(); ++k) {
        // With more than 4 values the first three are shown, then the last: six values a to f give
        // "6 runs: a, b, c, …, f". Exactly four values are all shown.
        if (values.size() > Shown && k == Shown - 1) {
            out += ", \u2026, " + valueText(values.back());
            break;
        }
        out += (k ? ", " : "") + valueText(values[k]);
    }
    return out;
}

std::string familyMemberName(int typeSelect, double value) {
    return std::string(typeSelect == VT ? "Pin" : typeSelect == TP ? "Vin" : "Tin") + " = " + withUnit(value, typeSelect);
}

ValueList valueRange(double from, double to, WholeNumber count) {
    // Refusing a count below 2 keeps count - 1 from being zero in the division below, and keeps
    // the size_t cast from meeting a negative value.
    if (count < 2) return refused("is a range of fewer than 2 values");
    if (static_cast<std::size_t>(count) > MaxFamilyValues) return refused(tooMany());
    // 150:200:6 gives a step of 10: 150, 160, 170, 180, 190, 200.
    const double step = (to - from) / static_cast<double>(count - 1);
    // An infinite end or step would make values nobody typed (inf * 0 is nan).
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        return refused("is a range whose ends or step are not finite");
    }
    ValueList list;
    for (WholeNumber k = 0; k + 1 < count; ++k) list.values.push_back(from + step * static_cast<double>(k));
    // The last value is the end typed, not one rounded on the way.
    list.values.push_back(to);
    return list;
}
