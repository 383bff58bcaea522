// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An equation of state for one substance as a SaturationEquation, and the
// one for any key.

#include <memory>
#include <string_view>

#include "equation_of_state.h"
#include "saturation_equation.h"

class EquationSaturation : public SaturationEquation {
public:
    // Tc (K), Pc (atm), w.
    EquationSaturation(const EquationOfState& equation, double Tc, double Pc, double w);

    std::string key() const override { return equation_.key(); }
    std::optional<SaturatedStates> at(double T) const override { return equation_.saturatedAt(substance_, T); }
    std::optional<double> criticalCompressibility() const override;
    std::optional<double> penelouxShift() const override {
        return equation_.penelouxShift(substance_.Tc, substance_.Pc, substance_.w);
    }

    const Substance& substance() const { return substance_; }

private:
    const EquationOfState& equation_;
    Substance substance_;
};

// Any equation by the generic cubic, Peng-Robinson's too.
class CubicSaturation : public EquationSaturation {
public:
    CubicSaturation(Equation equation, double Tc, double Pc, double w)
        : EquationSaturation(CubicEquationOfState(equation), Tc, Pc, w) {}
};

// The Peneloux shift for Soave-Redlich-Kwong from Tc (K), Pc (atm) and w, L/mol.
double SoaveRedlichKwongPenelouxShift(double Tc, double Pc, double w);

// The equation's own: Peng-Robinson's code for pr, the generic cubic for the rivals.
std::unique_ptr<SaturationEquation> SaturationEquationFor(Equation equation, double Tc, double Pc, double w);
