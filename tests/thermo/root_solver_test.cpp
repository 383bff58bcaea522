// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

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

// Every way of iterating chains side by side gives, chain for chain, the
// bits and the failure of a lone call of the solver: cubics with three roots
// and with one, near-triple roots, starts on either side, degenerate slopes
// and the step cap, in groups of every size up to two batches.
TEST(RootSolver, ChainsSideBySideGiveTheLoneSolversBits) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0, 1), logStart(-5, 4);
    std::vector<RunState> states;
    std::vector<double> starts;
    const double fixedStarts[] = {EqSolver::LiquidStart, EqSolver::GasStart, 1e20, 1e103, 0, 1, 1 + 2e-6};
    for (int k = 0; k < 600; ++k) {
        RunState s(-1);
        switch (k % 4) {
        case 0: {  // three roots, as below the critical point
            const double r1 = 0.001 + 0.2 * unit(rng), r2 = r1 + 0.5 * unit(rng), r3 = r2 + 2 * unit(rng);
            s = withRoots(r1, r2, r3);
            break;
        }
        case 1: {  // one real root
            s.Coeff2 = -unit(rng);
            s.Coeff1 = 1 + unit(rng);
            s.Coeff0 = -0.5 * unit(rng);
            break;
        }
        case 2: {  // roots crowding together, as near the critical point
            const double r = 0.3 + 0.01 * unit(rng), gap = std::ldexp(unit(rng), -int(20 * unit(rng)));
            s = withRoots(r - gap, r, r + gap);
            break;
        }
        default:  // the cycle that meets the step cap
            s.Coeff1 = -2;
            s.Coeff0 = 2;
        }
        states.push_back(s);
        starts.push_back(k % 4 == 3 ? 0.0 : k % 3 == 0 ? fixedStarts[k / 3 % 7] : std::pow(10.0, logStart(rng)));
    }
    std::vector<RootOutcome> lone(states.size());
    for (std::size_t k = 0; k < states.size(); ++k) {
        RunState s = states[k];
        s.Ztemp = starts[k];
        lone[k] = {starts[k], EqSolver::solver(s), s.ErrorFlag ? "failed" : nullptr};
    }
    for (ChainPath path : {ChainPath::Plain, ChainPath::Fma, ChainPath::Lanes}) {
        if (!ChainPathAvailable(path)) continue;
        for (int size = 1; size <= 2 * MaxChains; ++size) {
            SCOPED_TRACE(testing::Message() << "path " << int(path) << ", " << size << " chains");
            for (std::size_t first = 0; first + size <= states.size(); first += size) {
                std::vector<const RunState*> group;
                for (int k = 0; k < size; ++k) group.push_back(&states[first + k]);
                std::vector<RootOutcome> out(size);
                SolveManyOn(path, group.data(), starts.data() + first, size, out.data());
                for (int k = 0; k < size; ++k) {
                    const RootOutcome& want = lone[first + k];
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(out[k].Z), std::bit_cast<std::uint64_t>(want.Z))
                        << "chain " << first + k;
                    ASSERT_EQ(out[k].failure != nullptr, want.failure != nullptr) << "chain " << first + k;
                    ASSERT_EQ(out[k].start, want.start);
                }
            }
        }
    }
}

}  // namespace
