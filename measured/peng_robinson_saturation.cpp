// SPDX-License-Identifier: GPL-3.0-or-later
#include "peng_robinson_saturation.h"

#include <cmath>

#include "departure.h"
#include "peng_robinson.h"
#include "phase_envelope.h"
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
    // The bracketed solve, not the diagrams' iteration: that one stops at an
    // absolute fugacity difference, which far below 1 atm leaves the
    // pressure off by parts per thousand, as much as the data's own error.
    const CriticalPoint critical{substance_.Tcrit, substance_.Pcrit, substance_.Vcrit};
    const auto sat = SaturationAt(substance_, critical, T);
    if (!sat) return std::nullopt;
    const double heat = HeatOfVaporization(substance_, T, sat->P, sat->Vliq, sat->Vgas);
    return SaturatedStates{sat->P, sat->Vliq, sat->Vgas, heat};
}

std::optional<double> PengRobinsonSaturation::criticalCompressibility() const {
    const Substance& s = substance_;
    if (!std::isfinite(s.Tcrit) || !std::isfinite(s.Pcrit) || !std::isfinite(s.Vcrit)) return std::nullopt;
    return s.Pcrit * s.Vcrit / (R * s.Tcrit);
}

std::optional<double> PengRobinsonSaturation::penelouxShift() const {
    return PengRobinsonPenelouxShift(substance_.Tc, substance_.Pc, substance_.w);
}
