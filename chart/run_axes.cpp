// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_axes.h"

#include <cmath>

#include "equation_of_state.h"

std::pair<const std::vector<double>*, const std::vector<double>*> runArrays(int typeSelect, const RunState& state) {
    if (typeSelect == VT)
        return {&state.Volume, &state.Temperature};
    if (typeSelect == TP)
        return {&state.Temperature, &state.Pressure};
    return {&state.Volume, &state.Pressure};
}

AxisScale reducedScale(const RunInputs& inputs) {
    const Substance s = EquationOfStateOf(Equation::PengRobinson).substance(inputs);
    // The model's own critical point, not the substance's Tc and Pc: the
    // rounded constants put the model's a little off them (P/Pc = 0.99992
    // there), and its Vc, the root at (Tc, Pc), 4.5 % above Vcrit. Where the
    // model has none, the substance's constants.
    const bool own = std::isfinite(s.Tcrit) && std::isfinite(s.Pcrit) && std::isfinite(s.Vcrit) && s.Tcrit > 0 &&
                     s.Pcrit > 0 && s.Vcrit > 0;
    const double Vc = own ? s.Vcrit : s.Vc;  // L/mol
    const double Tc = own ? s.Tcrit : s.Tc;  // K
    const double Pc = own ? s.Pcrit : s.Pc;  // atm
    if (inputs.TypeSelect == VT)
        return {Vc, Tc};
    if (inputs.TypeSelect == TP)
        return {Tc, Pc};
    return {Vc, Pc};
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
