// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Peng-Robinson, by the model's own code, as a SaturationEquation.

#include "cubic_saturation.h"

class PengRobinsonSaturation : public EquationSaturation {
public:
    // Tc (K), Pc (atm), w.
    PengRobinsonSaturation(double Tc, double Pc, double w)
        : EquationSaturation(EquationOfStateOf(Equation::PengRobinson), Tc, Pc, w) {}
};
