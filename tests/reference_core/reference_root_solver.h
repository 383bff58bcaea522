// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run_records.h"

namespace reference_core {

// Newton's iteration on the compressibility cubic, with a central-difference
// slope. The start value chooses the root; the solver never does.
class EqSolver {
public:
    // Start values (dimensionless Z): the smallest root where there are three.
    static constexpr double LiquidStart = 0.0001;
    // ... and the largest.
    static constexpr double GasStart = 1000;

    // Solves Z^3 + Coeff2 Z^2 + Coeff1 Z + Coeff0 = 0 from the run's Ztemp.
    // Sets ErrorFlag at the step cap, or where the iteration leaves the doubles.
    static double solver(RunState& state);
};

}  // namespace reference_core
