// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_saturation.h"

#include <cmath>

#include "peng_robinson.h"

namespace {

// Only Tc, Pc and w are set on the run inputs; every other field keeps its default, and the
// equation derives the whole Substance from these three.
Substance substanceOf(const EquationOfState& equation, double Tc, double Pc, double w) {
    RunInputs inputs;
    inputs.Tc = Tc;
    inputs.Pc = Pc;
    inputs.w = w;
    return equation.substance(inputs);
}

}  // namespace

// Holds `equation` by reference, so the equation must outlive this object; the substance is built
// once here and reused by every call.
EquationSaturation::EquationSaturation(const EquationOfState& equation, double Tc, double Pc, double w)
    : equation_(equation), substance_(substanceOf(equation, Tc, Pc, w)) {}

// Zc from the substance's own critical point, Pcrit Vcrit / (R Tcrit); none when any of the three
// is not finite.
std::optional<double> EquationSaturation::criticalCompressibility() const {
    const Substance& s = substance_;
    if (!std::isfinite(s.Tcrit) || !std::isfinite(s.Pcrit) || !std::isfinite(s.Vcrit)) return std::nullopt;
    return s.Pcrit * s.Vcrit / (R * s.Tcrit);
}

double SoaveRedlichKwongPenelouxShift(double Tc, double Pc, double w) {
    return *PenelouxShift(Equation::SoaveRedlichKwong, Tc, Pc, w);
}

// The key picks its EquationOfState through EquationOfStateOf, so the result's key() is that
// equation's key.
std::unique_ptr<SaturationEquation> SaturationEquationFor(Equation equation, double Tc, double Pc, double w) {
    return std::make_unique<EquationSaturation>(EquationOfStateOf(equation), Tc, Pc, w);
}
