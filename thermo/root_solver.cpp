#include "root_solver.h"

#include <cmath>

namespace {

// Full width of the central-difference interval, dimensionless Z.
constexpr double Width = 0.0001;
// Tolerance on the change of Z between two iterates.
constexpr double Flag = 1e-6;
// Steps after which the iteration gives up; a call makes at most one more.
constexpr int StepCap = 1000;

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
            state.ErrorFlag = 1;
            return Z0;
        }
        Z = Z0 - Value0 / Slope;
        if (!std::isfinite(Z)) {
            state.ErrorFlag = 1;
            return Z0;
        }
        Count = Count + 1;
        if (Count > StepCap) {
            state.ErrorFlag = 1;
            break;
        }
    }
    return Z;
}
