// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_units.h"

#include <vector>

#include "data_file.h"
#include "field_quantities.h"

namespace {

// Each value is converted in place from the model's unit into the shown unit.
void convert(std::vector<double>& values, Quantity q, const UnitSystem& units) {
    for (double& x : values) x = units.show(x, q);
}

// The header line after the byte-order mark replaced by `header`.
std::string withHeader(std::string text, const std::string& header) {
    // The text must start with a three-byte byte-order mark. If no newline follows, end is npos
    // and the replacement runs to the end of the text.
    const std::size_t start = 3;  // the byte-order mark
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, header);
}

// Column names come in the data file's order. VP and VT give two columns; every other type gives
// four.
std::string dataFileHeader(int typeSelect, const UnitSystem& u) {
    const auto T = [&](std::string_view name) { return columnName(name, Quantity::Temperature, u); };
    const auto P = [&](std::string_view name) { return columnName(name, Quantity::Pressure, u); };
    const std::string V = columnName("Volume", Quantity::Volume, u);
    switch (typeSelect) {
    case VP: return V + "," + P("Pressure");
    case VT: return V + "," + T("Temperature");
    default: return T("Temperature") + "," + P("Pressure") + "," + T("Saturation Temperature") + "," +
                    P("Saturation Pressure");
    }
}

// Five decimals show 4e-5 m3/mol as one digit: other units keep ten significant ones.
constexpr int shownDigits = 10;

}  // namespace

// Every result scalar is converted. A diagram array is converted only when the data type writes
// it, so arrays the type leaves out keep model units.
RunState shownState(int typeSelect, const RunState& state, const UnitSystem& units) {
    RunState shown = state;
    for (const ResultQuantity& r : resultQuantities()) shown.*r.field = units.show(state.*r.field, r.quantity);
    // The arrays are taken from the copy, so converting them leaves `state` unchanged.
    const auto arrays = shown.diagramArrays();
    for (int k = 0; k < static_cast<int>(arrays.size()); ++k)
        if (writesDiagramArray(typeSelect, k)) convert(*arrays[k], diagramArrayQuantity(k), units);
    return shown;
}

RunInputs shownInputs(const RunInputs& inputs, const UnitSystem& units) {
    RunInputs shown = inputs;
    for (const InputQuantity& in : inputQuantities()) shown.*in.field = units.show(inputs.*in.field, in.quantity);
    return shown;
}

std::string columnName(std::string_view quantity, Quantity q, const UnitSystem& units) {
    const Unit& unit = units.of(q);
    // In the model's unit, volume is written "(L)" rather than its fileName; the other quantities
    // use their fileName. This matches dataFileText's own header.
    if (&unit == &modelUnit(q)) return std::string(quantity) + (q == Quantity::Volume ? "(L)" : "(" + std::string(unit.fileName) + ")");
    return std::string(quantity) + "(" + std::string(unit.fileName) + ")";
}

std::string dataFileTextIn(int typeSelect, const RunState& state, const UnitSystem& units) {
    // Classic units go straight through, so the output is exactly the unconverted file.
    if (units.classic()) return dataFileText(typeSelect, state);
    // A converted copy is written with ten significant digits, then its first line is replaced by
    // a header that names the chosen units.
    return withHeader(dataFileText(typeSelect, shownState(typeSelect, state, units), shownDigits),
                      dataFileHeader(typeSelect, units));
}

std::string familyCsvTextIn(int typeSelect, std::span<const FamilyCurve> curves, const UnitSystem& units) {
    if (units.classic()) return familyCsvText(typeSelect, curves);
    std::vector<RunInputs> inputs;
    std::vector<RunState> states;
    inputs.reserve(curves.size());
    states.reserve(curves.size());
    // `shown` stores pointers into `inputs` and `states`, so both vectors must outlive the
    // familyCsvText call below.
    for (const auto& [in, state] : curves) {
        inputs.push_back(shownInputs(*in, units));
        states.push_back(shownState(typeSelect, *state, units));
    }
    std::vector<FamilyCurve> shown;
    for (std::size_t k = 0; k < curves.size(); ++k) shown.emplace_back(&inputs[k], &states[k]);
    const Quantity q = familyConstantQuantity(typeSelect);
    const std::string constant = columnName(q == Quantity::Temperature ? "Temperature"
                                            : q == Quantity::Pressure  ? "Pressure"
                                                                       : "Volume",
                                            q, units);
    // The constant's column comes first, followed by the same columns as the data file.
    return withHeader(familyCsvText(typeSelect, shown, shownDigits), constant + "," + dataFileHeader(typeSelect, units));
}

// Units use their fileName spellings. The member is written only when some quantity differs from
// the model's unit.
std::string jsonUnitsMember(const UnitSystem& units) {
    if (units.classic()) return {};
    return ",\"units\":{\"T\":\"" + std::string(units.T->fileName) + "\",\"P\":\"" + std::string(units.P->fileName) +
           "\",\"V\":\"" + std::string(units.V->fileName) + "\"}";
}
