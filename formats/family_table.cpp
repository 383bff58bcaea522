// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "data_file.h"
#include "number_text.h"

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

// The data file's 5 decimals, or as many more as keep every distinct constant
// of the table distinct (150.000001 beside 150.000002).
int constantDecimals(std::span<const FamilyCurve> curves) {
    constexpr int Usual = 5;
    constexpr int Most = 40;  // beyond this no two doubles of a table share a text
    std::vector<double> values;
    for (const auto& curve : curves) values.push_back(FamilyConstant(*curve.first));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    int decimals = Usual;
    const auto clash = [&values](int d) {
        for (std::size_t k = 1; k < values.size(); ++k)
            if (fixedText(values[k - 1], d) == fixedText(values[k], d)) return true;
        return false;
    };
    while (decimals < Most && clash(decimals)) ++decimals;
    return decimals;
}

std::string shortestText(double x) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

}  // namespace

std::string familyCsvHeader(int typeSelect) {
    const RunState none(-1);
    return layoutOf(typeSelect, none).header;
}

std::string familyCsvText(int typeSelect, std::span<const FamilyCurve> curves, int significant) {
    std::string out = "\xEF\xBB\xBF" + familyCsvHeader(typeSelect) + '\n';
    const int decimals = constantDecimals(curves);
    for (const auto& [inputs, state] : curves) {
        if (inputs->TypeSelect != typeSelect)
            throw std::invalid_argument("a curve of another data type");
        Layout layout = layoutOf(typeSelect, *state);
        std::size_t rows = layout.columns.front()->size();
        for (const auto* column : layout.columns) rows = std::min(rows, column->size());
        if (decimals == 5 && significant == 0) {
            // The writer puts a line before the rows: here an empty one, taken out again.
            const std::size_t start = out.size();
            const std::vector<double> constant(rows, FamilyConstant(*inputs));
            layout.columns.insert(layout.columns.begin(), &constant);
            appendDataFile(out, "", layout.columns);
            out.erase(start, 1);
            continue;
        }
        // Written as the other columns, then the constant put in front of each row.
        std::string body;
        appendDataFile(body, "", layout.columns, significant);
        const std::string head = (significant > 0 ? shortestText(FamilyConstant(*inputs))
                                                  : fixedText(FamilyConstant(*inputs), decimals)) + ',';
        for (std::size_t at = 1; at < body.size();) {
            const std::size_t end = body.find('\n', at);
            out += head;
            out.append(body, at, end == std::string::npos ? std::string::npos : end + 1 - at);
            at = end == std::string::npos ? body.size() : end + 1;
        }
    }
    return out;
}
