// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run_records.h"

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

// One root iterated apart from the run: its value and, when the iteration
// gave up, why. Recording it in the run is left to the caller.
struct RootOutcome {
    double start;  // Ztemp it began from
    double Z;
    const char* failure;  // what gave up, or nullptr
};

// The two roots that `startA` and `startB` pick at the run's coefficients,
// iterated side by side so that each fills the other's waits: the same values
// as two calls of solver. Writes nothing in the run.
void SolveBoth(const RunState& state, double startA, double startB, RootOutcome& a, RootOutcome& b);

// The root from startA at the coefficients of `first` and the one from startB
// at those of `second`, side by side.
void SolvePair(const RunState& first, double startA, const RunState& second, double startB, RootOutcome& a,
               RootOutcome& b);

// SolveBoth for the coefficients of two runs at once: `out` receives the
// roots of `first` from startA and startB, then those of `second`.
void SolveBothTwice(const RunState& first, const RunState& second, double startA, double startB,
                    RootOutcome* out);

// Does to the run what the call of solver that gave `root` would have done
// (Ztemp and a failure), and returns its Z.
double RecordRoot(RunState& state, const RootOutcome& root);
