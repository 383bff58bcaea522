#include "run_records.h"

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
    Volume.assign(points, 0.0);
    Pressure.assign(points, 0.0);
    Temperature.assign(points, 0.0);
    Pressureeq.assign(points, 0.0);
    Temperatureeq.assign(points, 0.0);
}
