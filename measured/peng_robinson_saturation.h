// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Peng-Robinson as a SaturationEquation.

#include "run_records.h"
#include "saturation_equation.h"

class PengRobinsonSaturation : public SaturationEquation {
public:
    // Tc (K), Pc (atm), w.
    PengRobinsonSaturation(double Tc, double Pc, double w);

    std::string key() const override { return "pr"; }
    std::optional<SaturatedStates> at(double T) const override;
    std::optional<double> criticalCompressibility() const override;
    std::optional<double> penelouxShift() const override;

    const Substance& substance() const { return substance_; }

private:
    Substance substance_;
};
