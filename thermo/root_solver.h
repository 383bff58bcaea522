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

// Most chains SolveMany takes at once.
inline constexpr int MaxChains = 16;

// count roots side by side, MaxChains at a time: out[k] from starts[k] at the
// coefficients of *states[k], the same values as a call of solver each.
void SolveMany(const RunState* const* states, const double* starts, int count, RootOutcome* out);

// The ways SolveMany can go, fastest last; it takes the fastest the
// processor has. They give the same bits.
enum class ChainPath { Plain, Fma, Lanes };
bool ChainPathAvailable(ChainPath path);
// SolveMany along `path`; nothing when the processor lacks it.
void SolveManyOn(ChainPath path, const RunState* const* states, const double* starts, int count,
                 RootOutcome* out);

// One root iterated as solver iterates it from `start`, apart from the run.
RootOutcome SolveOne(const RunState& state, double start);

// The smallest root of the run's cubic above B (the liquid-like one) or the
// largest (the gas-like one), found on each stretch where the cubic is
// monotonic by Newton's steps kept inside a bracket: it cannot miss an outer
// root. NaN when the cubic has no root above B.
double OuterRoot(const RunState& state, double B, bool largest);

// True where the cubic rises at Z: the outer roots of three and a single
// root do, the middle root of three does not.
bool RisingAt(const RunState& state, double Z);

// True where Zliq and Zgas, roots of the run's cubic, are the smallest and
// the largest of three distinct ones.
bool OuterRootsOfThree(const RunState& state, double Zliq, double Zgas);

// The root that `root`'s start value asks for at the run's coefficients, with
// B = bP/(RT): `root` itself when the iteration gave it, else the outer root
// of OuterRoot (smallest for the liquid-like start, largest for the gas-like
// one) without a failure. An iteration gives up on some one-root cubics and
// lands on the middle root of three where the liquid root lies far below its
// start value.
RootOutcome WantedRoot(const RunState& state, double B, const RootOutcome& root);

// Does to the run what the call of solver that gave `root` would have done
// (Ztemp and a failure), and returns its Z.
double RecordRoot(RunState& state, const RootOutcome& root);
