// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_units.h"

#include <cstdio>

#include "number_reader.h"
#include "quantity_reader.h"
#include "run_records.h"
#include "value_list.h"

namespace {

// This gives the same mapping as familyConstantQuantity.
Quantity constantQuantity(int typeSelect) {
    return typeSelect == VT ? Quantity::Pressure : typeSelect == TP ? Quantity::Volume : Quantity::Temperature;
}

// One line with its value said as typed, when it names a field of `typed`.
std::string lineAsTyped(std::string_view line, std::span<const TypedUnit> typed) {
    // Only the first TypedUnit whose prefix matches is tried. If its line lacks ": " or its value
    // does not read, the line comes back unchanged and later entries are not tried.
    for (const TypedUnit& t : typed) {
        const std::string prefix = t.field + " = ";
        if (!line.starts_with(prefix)) continue;
        const std::size_t end = line.find(": ", prefix.size());
        if (end == std::string_view::npos) break;
        const std::string_view modelText = line.substr(prefix.size(), end - prefix.size());
        const auto model = readDecimal(modelText);
        if (!model) break;
        // Example with degC: "Tin = -26.85: must be…" becomes "Tin = -300 degC (-26.85 K): must
        // be…", since fromModel gives -26.85 − 273.15 = -300.
        const std::string_view modelName = modelUnit(t.unit->quantity).name;
        return prefix + shortValueText(fromModel(*model, *t.unit, t.molarMass)) + " " + t.spelling + " (" +
               std::string(modelText) + " " + std::string(modelName) + ")" + std::string(line.substr(end));
    }
    return std::string(line);
}

}  // namespace

std::string shortValueText(double value) {
    char buffer[32];
    // %.10g keeps up to ten significant digits. A zero is passed as 0.0, so a negative zero prints
    // "0" rather than "-0".
    std::snprintf(buffer, sizeof buffer, "%.10g", value == 0 ? 0.0 : value);
    return buffer;
}

std::optional<TypedUnit> typedUnitOf(std::string field, std::string_view text, Quantity quantity, double molarMass) {
    const std::vector<UnitSpelled> units = unitsTyped(text);
    // Nothing is returned when the text does not read or when its first value has no unit.
    if (units.empty() || !units.front().unit) return std::nullopt;
    for (const UnitSpelled& u : units)
        if (u.unit != units.front().unit) return std::nullopt;
    const Unit* unit = units.front().unit;
    // The model's own unit needs no saying back, and a unit of another quantity gives nothing.
    if (unit->quantity != quantity || unit == &modelUnit(quantity)) return std::nullopt;
    // The first value's spelling is kept, even if later values spelled the same unit differently.
    return TypedUnit{std::move(field), unit, std::string(units.front().spelling), molarMass};
}

std::string problemAsTyped(std::string_view lines, std::span<const TypedUnit> typed) {
    std::string out;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        // Each line is rewritten on its own and the newlines are kept, so a trailing newline
        // survives.
        out += lineAsTyped(lines.substr(0, end), typed);
        if (end == std::string_view::npos) break;
        out += '\n';
        lines.remove_prefix(end + 1);
    }
    return out;
}

std::string familySummaryIn(const std::vector<double>& values, int typeSelect, const Unit* unit, double molarMass) {
    // This falls back to familySummary in model units when there is no unit, when the unit is the
    // model's, or when it belongs to another quantity.
    if (!unit || unit == &modelUnit(constantQuantity(typeSelect)) || unit->quantity != constantQuantity(typeSelect))
        return familySummary(values, typeSelect);
    const std::string name(unit->name);
    return familySummary(values, [&](double v) { return shortValueText(fromModel(v, *unit, molarMass)) + " " + name; });
}
