// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_root_solver.h"

#include <cmath>
#include <string>

namespace reference_core {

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

double cubic(const RunState& s, double Z) {
    return std::pow(Z, 3.0) + s.Coeff2 * (Z * Z) + s.Coeff1 * Z + s.Coeff0;
}

}  // namespace

double EqSolver::solver(RunState& state) {
    double Z0 = 1;
    double Z = state.Ztemp;
    int Count = 0;
    while (std::fabs(Z0 - Z) > Flag) {
        const double Value0 = cubic(state, Z);
        Z0 = Z;
        const double Valuemax = cubic(state, Z0 + Width / 2);
        const double Valuemin = cubic(state, Z0 - Width / 2);
        const double Slope = (Valuemax - Valuemin) / Width;
        // A flat or overflowing cubic has no Newton step: give up with the
        // last iterate rather than wander through infinities.
        if (Slope == 0 || !std::isfinite(Slope)) {
            FailRun(state, rootSolverFailure(state, Slope == 0 ? "found a zero slope" : "found no finite slope"));
            return Z0;
        }
        Z = Z0 - Value0 / Slope;
        if (!std::isfinite(Z)) {
            FailRun(state, rootSolverFailure(state, "left the range of doubles"));
            return Z0;
        }
        Count = Count + 1;
        if (Count > StepCap) {
            FailRun(state, rootSolverFailure(state, "gave up after 1001 steps"));
            break;
        }
    }
    return Z;
}

}  // namespace reference_core
