// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rival cubic equation as a SaturationEquation, and the one for any key.

#include <memory>
#include <string_view>

#include "cubic_equation.h"
#include "saturation_equation.h"

class CubicSaturation : public SaturationEquation {
public:
    // Tc (K), Pc (atm), w.
    CubicSaturation(Equation equation, double Tc, double Pc, double w);

    std::string key() const override { return EquationKey(equation_); }
    std::optional<SaturatedStates> at(double T) const override;
    std::optional<double> criticalCompressibility() const override;
    std::optional<double> penelouxShift() const override;

private:
    Equation equation_;
    CubicModel model_;
};

// The Peneloux shift for Soave-Redlich-Kwong from Tc (K), Pc (atm) and w, L/mol.
double SoaveRedlichKwongPenelouxShift(double Tc, double Pc, double w);

// Peng-Robinson's own code for pr, the generic cubic for the rivals.
std::unique_ptr<SaturationEquation> SaturationEquationFor(Equation equation, double Tc, double Pc, double w);
