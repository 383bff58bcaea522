// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_axes.h"

#include <cmath>

#include "peng_robinson.h"

std::pair<const std::vector<double>*, const std::vector<double>*> runArrays(int typeSelect, const RunState& state) {
    if (typeSelect == VT)
        return {&state.Volume, &state.Temperature};
    if (typeSelect == TP)
        return {&state.Temperature, &state.Pressure};
    return {&state.Volume, &state.Pressure};
}

AxisScale reducedScale(const RunInputs& inputs) {
    Substance s{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w};
    RunState scratch(0);
    SetupSubstance(s, scratch);
    // The model's own critical volume: s.Vc, the root at (Tc, Pc), where the
    // rounded constants leave the cubic a single root, lies 4.5 % above it
    // for every substance and would put the critical point at V/Vc = 0.957.
    const double Vc = std::isfinite(s.Vcrit) ? s.Vcrit : s.Vc;  // L/mol
    if (inputs.TypeSelect == VT)
        return {Vc, s.Tc};
    if (inputs.TypeSelect == TP)
        return {s.Tc, s.Pc};
    return {Vc, s.Pc};
}

DataExtent dividedExtent(const DataExtent& e, double by) {
    DataExtent out;
    if (!e.empty()) {
        out.add(e.lo / by);
        out.add(e.hi / by);
    }
    if (std::isfinite(e.positiveLo))
        out.add(e.positiveLo / by);
    return out;
}
