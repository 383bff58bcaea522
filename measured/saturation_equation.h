// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the comparison with measured data asks of an equation of state: its
// saturated states and heat of vaporization at a temperature, and its own
// critical compressibility. Each equation that is to stand beside the
// measured substance answers through this, and nothing else.
// Units: K, atm, L/mol, J/mol.

#include <optional>
#include <string>

#include "equation_of_state.h"

class SaturationEquation {
public:
    virtual ~SaturationEquation() = default;
    // Short name, as JSON and the tables write it, e.g. "pr".
    virtual std::string key() const = 0;
    // The saturated states at T (K); none where the equation has no two phases.
    virtual std::optional<SaturatedStates> at(double T) const = 0;
    // Pcm Vcm / (R Tcm) of the equation's own critical point; none without one.
    virtual std::optional<double> criticalCompressibility() const = 0;
    // The Peneloux volume shift (L/mol) published for this equation; none
    // where there is none.
    virtual std::optional<double> penelouxShift() const = 0;
};
