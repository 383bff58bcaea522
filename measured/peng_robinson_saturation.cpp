// SPDX-License-Identifier: GPL-3.0-or-later
#include "peng_robinson_saturation.h"

#include <cmath>

#include "departure.h"
#include "peng_robinson.h"
#include "saturation.h"
#include "volume_translation.h"

PengRobinsonSaturation::PengRobinsonSaturation(double Tc, double Pc, double w) {
    substance_.Tc = Tc;
    substance_.Pc = Pc;
    substance_.w = w;
    RunState scratch(0);
    SetupSubstance(substance_, scratch);
}

std::optional<SaturatedStates> PengRobinsonSaturation::at(double T) const {
    if (!TwoPhaseTemperature(substance_, T)) return std::nullopt;
    RunState state(0);
    state.T = T;
    SetAttraction(state, substance_, T);
    SatPressure(substance_, state, T, DiagramSatTolerance);
    if (state.ErrorFlag != 0) return std::nullopt;
    const double heat = HeatOfVaporization(substance_, T, state.P, state.Vliq, state.Vgas);
    return SaturatedStates{state.P, state.Vliq, state.Vgas, heat};
}

std::optional<double> PengRobinsonSaturation::criticalCompressibility() const {
    const Substance& s = substance_;
    if (!std::isfinite(s.Tcrit) || !std::isfinite(s.Pcrit) || !std::isfinite(s.Vcrit)) return std::nullopt;
    return s.Pcrit * s.Vcrit / (R * s.Tcrit);
}

std::optional<double> PengRobinsonSaturation::penelouxShift() const {
    return PengRobinsonPenelouxShift(substance_.Tc, substance_.Pc, substance_.w);
}
