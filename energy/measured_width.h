// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The library's measured heat of vaporization drawn as the width of the
// model's dome: beside the model's saturated liquid at T, the gas it would
// have if it took the measured heat, h = hLiq + dHvap and s = sLiq + dHvap/T,
// at the model's vapour pressure. Only where the correlation holds and its
// data are not in doubt; nothing is invented elsewhere.

#include <string>
#include <vector>

#include "energy_diagram.h"

struct Compound;

struct MeasuredWidth {
    std::vector<double> T, P, h, s;  // K, atm, J/mol, J/(mol K)
    std::string note;  // why there is none, or the range left out as doubtful; empty otherwise
};

// At about `points` of the dome's temperatures.
MeasuredWidth MeasuredDomeWidth(const Compound& compound, const EnergyDiagram& diagram, int points = 25);
