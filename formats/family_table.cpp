// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_table.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "data_file.h"

namespace {

// The data file's columns of one run, the constant's column in front.
struct Layout {
    const char* header;
    std::vector<const std::vector<double>*> columns;  // without the constant
};

Layout layoutOf(int typeSelect, const RunState& state) {
    switch (typeSelect) {
    case VP:
        return {"Temperature(K),Volume(L),Pressure(atm)", {&state.Volume, &state.Pressure}};
    case VT:
        return {"Pressure(atm),Volume(L),Temperature(K)", {&state.Volume, &state.Temperature}};
    case TP:
        return {"Volume(L),Temperature(K),Pressure(atm),Saturation Temperature(K),Saturation Pressure(atm)",
                {&state.Temperature, &state.Pressure, &state.Temperatureeq, &state.Pressureeq}};
    default:
        throw std::invalid_argument("unknown data type");
    }
}

}  // namespace

std::string familyCsvHeader(int typeSelect) {
    const RunState none(-1);
    return layoutOf(typeSelect, none).header;
}

std::string familyCsvText(int typeSelect, std::span<const FamilyCurve> curves) {
    std::string out = "\xEF\xBB\xBF" + familyCsvHeader(typeSelect) + '\n';
    for (const auto& [inputs, state] : curves) {
        if (inputs->TypeSelect != typeSelect)
            throw std::invalid_argument("a curve of another data type");
        Layout layout = layoutOf(typeSelect, *state);
        std::size_t rows = layout.columns.front()->size();
        for (const auto* column : layout.columns) rows = std::min(rows, column->size());
        const std::vector<double> constant(rows, FamilyConstant(*inputs));
        layout.columns.insert(layout.columns.begin(), &constant);
        // The writer puts a line before the rows: here an empty one, taken out again.
        const std::size_t start = out.size();
        appendDataFile(out, "", layout.columns);
        out.erase(start, 1);
    }
    return out;
}
