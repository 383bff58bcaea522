#include "saturation.h"

#include <cmath>
#include <limits>
#include <string>

#include "peng_robinson.h"
#include "root_solver.h"

namespace {

// Pass caps: the pressure iteration makes at most one pass more than this,
// the temperature search stops when its counter (from 1) exceeds it.
constexpr int PassCap = 1000;
// Tolerance of the temperature search on |saturation pressure - Pin|, atm.
constexpr double SearchPressureTolerance = 0.0001;

// phi at the run's T, P and Z, with a = AttractionAt(T).a at hand.
double fugcoeffWith(const Substance& substance, RunState& state, double a) {
    const double T = state.T;
    const double P = state.P;
    const double Z = state.Z;
    const double A = ParamAWith(a, T, P);
    const double B = Coefficient::ParamB(substance, T, P);
    // 1 + sqrt(2) and 1 - sqrt(2) as doubles.
    const double FractA = Z + 2.414213562373095 * B;
    const double FractB = Z + (-0.41421356237309515) * B;
    const double Fract = FractA / FractB;
    const double ZminusB = Z - B;
    if (!(ZminusB > 0) || !(Fract > 0)) {
        FailRun(state, "fugacity coefficient has no value at T = " + failureNumber(T) + " K, P = " +
                           failureNumber(P) + " atm, Z = " + failureNumber(Z) +
                           ": a logarithm of a number that is not positive");
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 2.8284271247461903: 2 sqrt(2) as a double.
    const double ef = ((Z - 1) - std::log(ZminusB)) - (A / (2.8284271247461903 * B)) * std::log(Fract);
    return std::exp(ef);
}

// The root of one phase, left in the run as a call of the solver leaves it,
// in Z and in `Zphase`, and its fugacity coefficient (NaN where there is none).
double phaseFugcoeff(const Substance& substance, RunState& state, const RootOutcome& root, double& Zphase,
                     double a) {
    state.Z = RecordRoot(state, root);
    Zphase = state.Z;
    return fugcoeffWith(substance, state, a);
}

}  // namespace

double Fugcoeff::fugcoeff(const Substance& substance, RunState& state) {
    return fugcoeffWith(substance, state, AttractionAt(substance, state.T).a);
}

namespace {

std::string satPressureFailure(double T, const char* what) {
    return "SatPressure at T = " + failureNumber(T) + " K " + what;
}

std::string satTemperatureFailure(double Pin, const std::string& what) {
    return "SatTemperature at Pin = " + failureNumber(Pin) + " atm " + what;
}

}  // namespace

void SatPressure(const Substance& substance, RunState& state, double T, double tolerance) {
    // alpha and a stay those of T for the whole search: find them once.
    const double a = AttractionAt(substance, T).a;  // L^2 atm/mol^2
    // phi is taken at the run's T, which every caller keeps equal to T.
    const double aFug = state.T == T ? a : AttractionAt(substance, state.T).a;
    double P = EosPressure(substance, T, substance.Vc, state.a);  // atm
    if (P <= 0) {
        P = 1;
    }
    state.P = P;
    int Count = 0;
    double SubtFug = 1;  // atm
    while (SubtFug > tolerance) {
        if (!std::isfinite(P)) {
            FailRun(state, satPressureFailure(T, "found no finite start pressure"));
            break;
        }
        const double P0 = P;
        SetCoefficientsWith(state, substance, T, P0, a);

        // The two roots do not depend on each other: iterate them side by
        // side, then take them in the order a pass uses them.
        RootOutcome liquid, gas;
        SolveBoth(state, EqSolver::LiquidStart, EqSolver::GasStart, liquid, gas);

        const double fugcoeffLiq = phaseFugcoeff(substance, state, liquid, state.Zliq, aFug);
        if (std::isnan(fugcoeffLiq)) {
            break;
        }
        const double FugacityLiq = fugcoeffLiq * P0;

        const double fugcoeffGas = phaseFugcoeff(substance, state, gas, state.Zgas, aFug);
        if (std::isnan(fugcoeffGas)) {
            break;
        }
        const double FugacityGas = fugcoeffGas * P0;

        const double next = P0 * 2 * fugcoeffLiq / (fugcoeffLiq + fugcoeffGas);
        if (!std::isfinite(next)) {
            FailRun(state, satPressureFailure(T, "left the range of doubles"));
            break;
        }
        P = next;
        state.P = P;
        SubtFug = std::fabs(FugacityLiq - FugacityGas);
        Count = Count + 1;
        if (Count > PassCap) {
            FailRun(state, satPressureFailure(T, "gave up after 1001 passes"));
            break;
        }
    }
    state.Vliq = state.Zliq * R * T / state.P;
    state.Vgas = state.Zgas * R * T / state.P;
}

void SatTemperature(const Substance& substance, RunState& state, double Pin) {
    const double Tc = substance.Tc;
    const double Pc = substance.Pc;
    double Ttemp = Tc / 2;  // K
    int CountT = 1;
    while (true) {
        state.T = Ttemp;
        SetAttraction(state, substance, state.T);
        SatPressure(substance, state, state.T, SearchSatTolerance);
        const double P = state.P;
        if (Pc - P == 0) {
            FailRun(state, satTemperatureFailure(Pin, "reached Pc at T = " + failureNumber(state.T) + " K"));
            break;
        }
        const double Pratio = (Pc - Pin) / (Pc - P);
        Ttemp = Tc - (Tc - state.T) * Pratio;
        const double Ptemp = P;
        CountT = CountT + 1;
        if (CountT > PassCap) {
            FailRun(state, satTemperatureFailure(Pin, "gave up after 1000 passes"));
            break;
        }
        if (!(std::fabs(Ptemp - Pin) > SearchPressureTolerance)) {
            break;
        }
        // A trial temperature that is not a positive number has no alpha.
        if (!(Ttemp > 0) || !std::isfinite(Ttemp)) {
            FailRun(state, satTemperatureFailure(Pin, "reached a trial temperature of " +
                                                          failureNumber(Ttemp) + " K"));
            break;
        }
    }
    state.Teq = state.T;
}
