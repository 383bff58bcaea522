// SPDX-License-Identifier: GPL-3.0-or-later
#include "root_solver.h"

#include "cube.h"

#include <cmath>
#include <string>

namespace {

// Full width of the central-difference interval, dimensionless Z.
constexpr double Width = 0.0001;
// Tolerance on the change of Z between two iterates.
constexpr double Flag = 1e-6;
// Steps after which the iteration gives up; a call makes at most one more.
constexpr int StepCap = 1000;

// Where the iteration gave up, for the run's failure line. Every caller keeps
// the run's T and P at the (T, P) of the cubic it solves.
std::string rootSolverFailure(const RunState& s, const char* what) {
    return std::string("root solver ") + what + " at T = " + failureNumber(s.T) +
           " K, P = " + failureNumber(s.P) + " atm, starting from Z = " + failureNumber(s.Ztemp);
}

// Newton's iteration as a machine that makes one step at a time, so that
// two of them can run side by side.
template <bool Fma>
struct Newton {
    double c2, c1, c0;  // the cubic's coefficients
    double Z0 = 1;
    double Z;
    int Count = 0;
    bool done = false;
    const char* failure = nullptr;

    Newton(const RunState& s, double start) : c2(s.Coeff2), c1(s.Coeff1), c0(s.Coeff0), Z(start) {}

    double cubic(double x) const { return CubeWith<Fma>(x) + c2 * (x * x) + c1 * x + c0; }

    [[gnu::always_inline]] void step() {
        if (!(std::fabs(Z0 - Z) > Flag)) {
            done = true;
            return;
        }
        const double Value0 = cubic(Z);
        Z0 = Z;
        const double Valuemax = cubic(Z0 + Width / 2);
        const double Valuemin = cubic(Z0 - Width / 2);
        const double Slope = (Valuemax - Valuemin) / Width;
        // A flat or overflowing cubic has no Newton step: give up with the
        // last iterate rather than wander through infinities.
        if (Slope == 0 || !std::isfinite(Slope)) {
            failure = Slope == 0 ? "found a zero slope" : "found no finite slope";
            Z = Z0;
            done = true;
            return;
        }
        Z = Z0 - Value0 / Slope;
        if (!std::isfinite(Z)) {
            failure = "left the range of doubles";
            Z = Z0;
            done = true;
            return;
        }
        Count = Count + 1;
        if (Count > StepCap) {
            failure = "gave up after 1001 steps";
            done = true;
        }
    }
};

template <bool Fma>
[[gnu::always_inline]] inline RootOutcome solveOne(const RunState& state, double start) {
    Newton<Fma> n(state, start);
    while (!n.done) n.step();
    return {start, n.Z, n.failure};
}

template <bool Fma>
[[gnu::always_inline]] inline void solveTwo(const RunState& stateA, double startA, const RunState& stateB,
                                            double startB, RootOutcome& a, RootOutcome& b) {
    Newton<Fma> na(stateA, startA), nb(stateB, startB);
    while (!na.done && !nb.done) {
        na.step();
        nb.step();
    }
    while (!na.done) na.step();
    while (!nb.done) nb.step();
    a = {startA, na.Z, na.failure};
    b = {startB, nb.Z, nb.failure};
}

// Four chains: two start values on each of two cubics.
template <bool Fma>
[[gnu::always_inline]] inline void solveFour(const RunState& s1, const RunState& s2, double startA, double startB,
                                             RootOutcome* out) {
    Newton<Fma> n[4] = {{s1, startA}, {s1, startB}, {s2, startA}, {s2, startB}};
    while (!n[0].done || !n[1].done || !n[2].done || !n[3].done) {
        for (auto& chain : n) {
            if (!chain.done) chain.step();
        }
    }
    const double starts[4] = {startA, startB, startA, startB};
    for (int k = 0; k < 4; ++k) out[k] = {starts[k], n[k].Z, n[k].failure};
}

// The cube's exact terms take two fused multiply-adds where the processor
// has them; no other operation changes, so neither does any result.
[[gnu::target("fma")]] RootOutcome solveOneFma(const RunState& s, double start) { return solveOne<true>(s, start); }
RootOutcome solveOnePlain(const RunState& s, double start) { return solveOne<false>(s, start); }
[[gnu::target("fma")]] void solveTwoFma(const RunState& s1, double sa, const RunState& s2, double sb,
                                        RootOutcome& a, RootOutcome& b) {
    solveTwo<true>(s1, sa, s2, sb, a, b);
}
void solveTwoPlain(const RunState& s1, double sa, const RunState& s2, double sb, RootOutcome& a, RootOutcome& b) {
    solveTwo<false>(s1, sa, s2, sb, a, b);
}
[[gnu::target("fma")]] void solveFourFma(const RunState& s1, const RunState& s2, double sa, double sb,
                                         RootOutcome* out) {
    solveFour<true>(s1, s2, sa, sb, out);
}
void solveFourPlain(const RunState& s1, const RunState& s2, double sa, double sb, RootOutcome* out) {
    solveFour<false>(s1, s2, sa, sb, out);
}

bool hasFma() {
    static const bool fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
    return fma;
}

}  // namespace

double RecordRoot(RunState& state, const RootOutcome& root) {
    state.Ztemp = root.start;
    if (root.failure != nullptr) {
        FailRun(state, rootSolverFailure(state, root.failure));
    }
    return root.Z;
}

double EqSolver::solver(RunState& state) {
    const RootOutcome root = hasFma() ? solveOneFma(state, state.Ztemp) : solveOnePlain(state, state.Ztemp);
    return RecordRoot(state, root);
}

void SolveBoth(const RunState& state, double startA, double startB, RootOutcome& a, RootOutcome& b) {
    SolvePair(state, startA, state, startB, a, b);
}

void SolvePair(const RunState& first, double startA, const RunState& second, double startB, RootOutcome& a,
               RootOutcome& b) {
    if (hasFma()) {
        solveTwoFma(first, startA, second, startB, a, b);
    } else {
        solveTwoPlain(first, startA, second, startB, a, b);
    }
}

void SolveBothTwice(const RunState& first, const RunState& second, double startA, double startB,
                    RootOutcome* out) {
    if (hasFma()) {
        solveFourFma(first, second, startA, startB, out);
    } else {
        solveFourPlain(first, second, startA, startB, out);
    }
}
