// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_saturation.h"

#include <cmath>
#include <limits>
#include <string>

#include "reference_peng_robinson.h"
#include "reference_root_solver.h"

namespace reference_core {

namespace {

// Pass caps: the pressure iteration makes at most one pass more than this,
// the temperature search stops when its counter (from 1) exceeds it.
constexpr int PassCap = 1000;
// Tolerance of the temperature search on |saturation pressure - Pin|, atm.
constexpr double SearchPressureTolerance = 0.0001;

// The root that `start` picks at the run's coefficients, left in Z and in
// `Zphase`, and its fugacity coefficient (NaN where there is none).
double phaseFugcoeff(const Substance& substance, RunState& state, double start, double& Zphase) {
    // The solver starts from Ztemp, so the start value decides whether the liquid or the gas root
    // is found.
    state.Ztemp = start;
    state.Z = EqSolver::solver(state);
    Zphase = state.Z;
    return Fugcoeff::fugcoeff(substance, state);
}

}  // namespace

// The fugacity coefficient comes from ln phi = Z - 1 - ln(Z - B) - A/(2 sqrt(2) B) ln((Z + (1 +
// sqrt 2) B) / (Z + (1 - sqrt 2) B)), using the run's T, P and Z.
double Fugcoeff::fugcoeff(const Substance& substance, RunState& state) {
    const double T = state.T;
    const double P = state.P;
    const double Z = state.Z;
    const double A = Coefficient::ParamA(substance, T, P);
    const double B = Coefficient::ParamB(substance, T, P);
    // 1 + sqrt(2) and 1 - sqrt(2) as doubles.
    const double FractA = Z + 2.414213562373095 * B;
    const double FractB = Z + (-0.41421356237309515) * B;
    const double Fract = FractA / FractB;
    const double ZminusB = Z - B;
    // The negated comparisons also catch NaN: a NaN Z - B or ratio fails the > test and is refused
    // like a non-positive one.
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

namespace {

// Failure texts name the temperature the pressure iteration was run at.
std::string satPressureFailure(double T, const char* what) {
    return "SatPressure at T = " + failureNumber(T) + " K " + what;
}

// Failure texts name the target pressure of the temperature search.
std::string satTemperatureFailure(double Pin, const std::string& what) {
    return "SatTemperature at Pin = " + failureNumber(Pin) + " atm " + what;
}

}  // namespace

// The pressure is iterated until the liquid and gas fugacities agree. It starts from the
// equation-of-state pressure at the critical volume, or 1 atm if that is not positive. Each pass
// solves both roots at P and rescales P by 2 phiL / (phiL + phiG). The caller must already have
// set state.a for T.
void SatPressure(const Substance& substance, RunState& state, double T, double tolerance) {
    double P = EosPressure(substance, T, substance.Vc, state.a);  // atm
    if (P <= 0) {
        P = 1;
    }
    state.P = P;
    int Count = 0;
    // Starting at 1 makes the loop run at least once for any tolerance below 1 atm.
    double SubtFug = 1;  // atm
    while (SubtFug > tolerance) {
        if (!std::isfinite(P)) {
            FailRun(state, satPressureFailure(T, "found no finite start pressure"));
            break;
        }
        const double P0 = P;
        SetCoefficients(state, substance, T, P0);

        // A NaN means fugcoeff has already failed the run with its own line, so the loop stops
        // without adding another.
        const double fugcoeffLiq = phaseFugcoeff(substance, state, EqSolver::LiquidStart, state.Zliq);
        if (std::isnan(fugcoeffLiq)) {
            break;
        }
        const double FugacityLiq = fugcoeffLiq * P0;

        const double fugcoeffGas = phaseFugcoeff(substance, state, EqSolver::GasStart, state.Zgas);
        if (std::isnan(fugcoeffGas)) {
            break;
        }
        const double FugacityGas = fugcoeffGas * P0;

        // For phiL = 1.2 and phiG = 0.8 the factor is 2.4 / 2.0 = 1.2, so the pressure rises.
        // Equal coefficients leave P unchanged.
        const double next = P0 * 2 * fugcoeffLiq / (fugcoeffLiq + fugcoeffGas);
        if (!std::isfinite(next)) {
            FailRun(state, satPressureFailure(T, "left the range of doubles"));
            break;
        }
        P = next;
        state.P = P;
        // The difference is measured with the fugacities at P0, before the step to the new P.
        SubtFug = std::fabs(FugacityLiq - FugacityGas);
        Count = Count + 1;
        // Count first exceeds 1000 on the 1001st pass, as the message says.
        if (Count > PassCap) {
            FailRun(state, satPressureFailure(T, "gave up after 1001 passes"));
            break;
        }
    }
    // The volumes are computed even after a break, from the last roots found. Those roots were
    // solved at P0, while state.P already holds the next pressure.
    state.Vliq = state.Zliq * R * T / state.P;
    state.Vgas = state.Zgas * R * T / state.P;
}

// Searches for the temperature whose saturation pressure is Pin, starting at Tc/2. Each pass draws
// a line through (T, P) and (Tc, Pc) and takes its temperature at Pin. For example, with Tc 200, T
// 100, Pc 50, P 10 and Pin 20, the ratio is 30/40 = 0.75 and the next T is 200 - 100 * 0.75 = 125.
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
        // A pressure equal to Pc would divide by zero in the ratio below.
        if (Pc - P == 0) {
            FailRun(state, satTemperatureFailure(Pin, "reached Pc at T = " + failureNumber(state.T) + " K"));
            break;
        }
        const double Pratio = (Pc - Pin) / (Pc - P);
        Ttemp = Tc - (Tc - state.T) * Pratio;
        const double Ptemp = P;
        CountT = CountT + 1;
        // CountT starts at 1, so it exceeds 1000 after 1000 passes.
        if (CountT > PassCap) {
            FailRun(state, satTemperatureFailure(Pin, "gave up after 1000 passes"));
            break;
        }
        // The test uses the pressure found at state.T, which is left unchanged. Teq is therefore
        // the temperature that met the tolerance, not the next trial Ttemp.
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
    // Teq is the last temperature tried, whether the search converged or failed.
    state.Teq = state.T;
}

}  // namespace reference_core
