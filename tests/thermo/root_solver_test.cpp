// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "root_solver.h"

namespace {

// A run whose cubic is (Z - r1)(Z - r2)(Z - r3).
RunState withRoots(double r1, double r2, double r3) {
    RunState state(0);
    state.Coeff2 = -(r1 + r2 + r3);
    state.Coeff1 = r1 * r2 + r1 * r3 + r2 * r3;
    state.Coeff0 = -(r1 * r2 * r3);
    return state;
}

double solveFrom(RunState& state, double start) {
    state.Ztemp = start;
    return EqSolver::solver(state);
}

TEST(RootSolver, StartValuesPickSmallestAndLargestOfThreeRoots) {
    const double roots[][3] = {{0.1, 0.5, 0.9}, {0.02, 0.3, 0.75}, {0.005, 0.01, 2.5}};
    for (const auto& r : roots) {
        SCOPED_TRACE(testing::Message() << r[0] << ", " << r[1] << ", " << r[2]);
        RunState state = withRoots(r[0], r[1], r[2]);
        EXPECT_NEAR(solveFrom(state, EqSolver::LiquidStart), r[0], 1e-6);
        EXPECT_NEAR(solveFrom(state, EqSolver::GasStart), r[2], 1e-6);
        EXPECT_EQ(state.ErrorFlag, 0);
        // The solver writes only ErrorFlag.
        EXPECT_EQ(state.Ztemp, EqSolver::GasStart);
        EXPECT_EQ(state.Z, 0.0);
    }
}

TEST(RootSolver, SingleRealRootIsReachedFromBothStarts) {
    // (Z - 0.4)(Z^2 + 1): one real root.
    RunState state(0);
    state.Coeff2 = -0.4;
    state.Coeff1 = 1;
    state.Coeff0 = -0.4;
    EXPECT_NEAR(solveFrom(state, EqSolver::LiquidStart), 0.4, 1e-6);
    EXPECT_NEAR(solveFrom(state, EqSolver::GasStart), 0.4, 1e-6);
    EXPECT_EQ(state.ErrorFlag, 0);
}

TEST(RootSolver, StartWithinToleranceOfOneIsReturnedUnchanged) {
    RunState state = withRoots(0.1, 0.5, 0.9);
    for (double start : {1.0, 1 + 5e-7, 1 - 9e-7}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(solveFrom(state, start), start);
    }
    EXPECT_EQ(state.ErrorFlag, 0);
    // Just outside the tolerance a step is made.
    EXPECT_NEAR(solveFrom(state, 1 + 2e-6), 0.9, 1e-6);
}

TEST(RootSolver, TripleRootConvergesWithoutError) {
    RunState state = withRoots(0, 0, 0);
    // Newton is only linear here and the difference slope carries a bias of
    // (Width/2)^2, so the last iterates stop a little short of 0.
    EXPECT_NEAR(solveFrom(state, EqSolver::GasStart), 0.0, 2e-5);
    EXPECT_NEAR(solveFrom(state, EqSolver::LiquidStart), 0.0, 2e-5);
    EXPECT_EQ(state.ErrorFlag, 0);
}

TEST(RootSolver, NewtonCycleStopsAtTheStepCapWithErrorFlag) {
    // Z^3 - 2Z + 2: Newton from 0 cycles 0 -> 1 -> 0 -> ... for ever.
    RunState state(0);
    state.Coeff2 = 0;
    state.Coeff1 = -2;
    state.Coeff0 = 2;
    const double Z = solveFrom(state, 0);
    EXPECT_EQ(state.ErrorFlag, 1);
    // Odd step counts land near 1: the call made 1001 steps, not 1000.
    EXPECT_NEAR(Z, 1.0, 1e-6);
    EXPECT_EQ(state.ErrorWhere.rfind("root solver gave up after 1001 steps at T = ", 0), 0u) << state.ErrorWhere;

    // ErrorFlag is never cleared, also not by a later call that converges.
    RunState good = withRoots(0.1, 0.5, 0.9);
    good.ErrorFlag = 1;
    EXPECT_NEAR(solveFrom(good, EqSolver::LiquidStart), 0.1, 1e-6);
    EXPECT_EQ(good.ErrorFlag, 1);
}

TEST(RootSolver, DegenerateSlopesEndWithErrorFlagAndAFiniteValue) {
    struct Case {
        const char* what;
        double start;
    };
    const Case cases[] = {
        // Z0 +/- Width/2 round to Z0: the difference slope is exactly 0.
        {"zero slope", 1e20},
        // The cubic overflows: inf - inf gives a slope that is not a number.
        {"non-finite slope", 1e103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState state = withRoots(0.1, 0.5, 0.9);
        const double Z = solveFrom(state, c.start);
        EXPECT_EQ(state.ErrorFlag, 1);
        EXPECT_TRUE(std::isfinite(Z));
    }
}

}  // namespace
