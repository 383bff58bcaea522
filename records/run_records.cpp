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

RunState::RunState(WholeNumber div) {
    const std::size_t points = div < 0 ? 0 : static_cast<std::size_t>(div) + 1;
    // Each data type writes two to four of the five arrays; the others stay
    // zero pages that cost no memory, one array at a time.
    for (std::vector<double>* array : {&Volume, &Pressure, &Temperature, &Pressureeq, &Temperatureeq}) {
        assignZeroPages(*array, points);
    }
}

void FailRun(RunState& state, std::string description) {
    if (state.ErrorFlag == 0 || state.ErrorWhere.empty()) {
        state.ErrorWhere = std::move(description);
    }
    state.ErrorFlag = 1;
}

std::string failureNumber(double x) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}
