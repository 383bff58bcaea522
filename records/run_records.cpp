// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_records.h"

#include "huge_pages.h"

#include <charconv>
#include <utility>

const char* dataTypeLabel(int typeSelect) {
    switch (typeSelect) {
    case VP: return "V-P";
    case VT: return "V-T";
    case TP: return "T-P";
    default: return "";
    }
}

// Example: V-P writes Volume and Pressure, V-T writes Volume and Temperature, and T-P writes
// Pressure, Temperature, Pressureeq and Temperatureeq. Any other typeSelect writes none, so every
// array becomes zero pages.
bool writesDiagramArray(int typeSelect, int k) {
    if (typeSelect != VP && typeSelect != VT && typeSelect != TP) return false;
    switch (k) {
    case 0: return typeSelect != TP;  // Volume
    case 1: return typeSelect != VT;  // Pressure
    case 2: return typeSelect != VP;  // Temperature
    default: return typeSelect == TP;  // Pressureeq, Temperatureeq
    }
}

// typeSelect 0 is none of VP, VT or TP, so writesDiagramArray refuses every k and all five arrays
// are made zero pages.
RunState::RunState(WholeNumber div) : RunState(div, 0) {}

RunState::RunState(WholeNumber div, int typeSelect) {
    // div intervals have div + 1 ends: div = 4 gives 5 points, and any negative div gives 0.
    const std::size_t points = div < 0 ? 0 : static_cast<std::size_t>(div) + 1;
    const auto arrays = diagramArrays();
    for (int k = 0; k < static_cast<int>(arrays.size()); ++k) {
        if (writesDiagramArray(typeSelect, k)) {
            assignOnHugePages(*arrays[k], points, 0.0);
        } else {
            // Never written: zero pages that cost no memory, one array at a time.
            assignZeroPages(*arrays[k], points);
        }
    }
}

void FailRun(RunState& state, std::string description) {
    // The new description is kept only when no failure came before, or when the earlier one left
    // ErrorWhere empty.
    if (state.ErrorFlag == 0 || state.ErrorWhere.empty()) {
        state.ErrorWhere = std::move(description);
    }
    state.ErrorFlag = 1;
}

std::string failureNumber(double x) {
    char buffer[32];
    // to_chars writes the shortest round-trip text into the buffer, and its ptr marks where that
    // text ends.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

double& FamilyConstant(RunInputs& inputs) {
    // Any TypeSelect other than VP or VT, T-P included, selects Vin.
    return inputs.TypeSelect == VP ? inputs.Tin : inputs.TypeSelect == VT ? inputs.Pin : inputs.Vin;
}

// The const_cast only shares the selection; the chosen field is read and returned by value, never
// written.
double FamilyConstant(const RunInputs& inputs) { return FamilyConstant(const_cast<RunInputs&>(inputs)); }
