// SPDX-License-Identifier: GPL-3.0-or-later
#include "peng_robinson.h"

#include <cmath>
#include <limits>

#include "cube.h"
#include "phase_envelope.h"
#include "root_solver.h"

// Alpha is (1 + m(1 - sqrt Tr))^2, so it is 1 at T = Tc, where a equals OmegaA R^2 Tc^2 / Pc. It
// reads m, which SetupSubstance sets. For m = 0.5 and Tr = 0.64: sqrt Tr = 0.8, root = 1 + 0.5 x
// 0.2 = 1.1, and al = 1.21.
Attraction AttractionAt(const Substance& substance, double T) {
    const double Tr = T / substance.Tc;
    const double root = 1 + substance.m * (1 - std::pow(Tr, 0.5));
    const double al = root * root;
    const double a = PengRobinsonOmegaA * al * (R * R) * (substance.Tc * substance.Tc) / substance.Pc;
    return {Tr, al, a};
}

// Only Tr, al and a change here; the cubic's coefficients in the run keep whatever (T, P) they
// were last set for.
void SetAttraction(RunState& state, const Substance& substance, double T) {
    const Attraction at = AttractionAt(substance, T);
    state.Tr = at.Tr;
    state.al = at.al;
    state.a = at.a;
}

// The repulsive term RT/(V - b) grows without bound as V nears b from above.
double EosPressure(const Substance& substance, double T, double V, double a) {
    const double b = substance.b;
    return R * T / (V - b) - a / AttractionDenominator(V, b);
}

namespace {

// b P / (R T), dimensionless.
double covolumeTerm(const Substance& substance, double T, double P) {
    return substance.b * P / (R * T);
}

// a P / (R T)^2 with the attraction parameter a of T, dimensionless.
double attractionTerm(double a, double T, double P) {
    const double RT = R * T;
    return a * P / (RT * RT);
}

// Coeff1 = A - 2B - 3B^2; the middle term is 2B written out from b, P and T.
double coeff1(const Substance& substance, double T, double P, double a) {
    const double B = covolumeTerm(substance, T, P);
    return attractionTerm(a, T, P) - 2 * substance.b * P / (R * T) - 3 * (B * B);
}

// Coeff0 = B^3 + B^2 - AB.
double coeff0(const Substance& substance, double T, double P, double a) {
    const double B = covolumeTerm(substance, T, P);
    return Cube(B) + B * B - attractionTerm(a, T, P) * B;
}

}  // namespace

double Coefficient::ParamA(const Substance& substance, double T, double P) {
    return attractionTerm(AttractionAt(substance, T).a, T, P);
}

double Coefficient::ParamB(const Substance& substance, double T, double P) {
    return covolumeTerm(substance, T, P);
}

double Coefficient::Coeff2(const Substance& substance, double T, double P) {
    return covolumeTerm(substance, T, P) - 1;
}

double Coefficient::Coeff1(const Substance& substance, double T, double P) {
    return coeff1(substance, T, P, AttractionAt(substance, T).a);
}

double Coefficient::Coeff0(const Substance& substance, double T, double P) {
    return coeff0(substance, T, P, AttractionAt(substance, T).a);
}

double ParamAWith(double a, double T, double P) { return attractionTerm(a, T, P); }

void SetCoefficients(RunState& state, const Substance& substance, double T, double P) {
    SetCoefficientsWith(state, substance, T, P, AttractionAt(substance, T).a);
}

// Coeff2 contains no a, so only Coeff1 and Coeff0 use the a passed in.
void SetCoefficientsWith(RunState& state, const Substance& substance, double T, double P, double a) {
    state.Coeff2 = Coefficient::Coeff2(substance, T, P);
    state.Coeff1 = coeff1(substance, T, P, a);
    state.Coeff0 = coeff0(substance, T, P, a);
}

// m and b are set first because AttractionAt reads m and covolumeTerm reads b. The cubic at (Tc,
// Pc) is then solved from the liquid start, and Vc = Z R Tc / Pc. For example, Z = 0.3, Tc = 300 K
// and Pc = 50 atm give 0.3 x 0.08205 x 300 / 50 = 0.14769 L/mol.
void SetupSubstance(Substance& substance, RunState& state) {
    const double w = substance.w;
    substance.m = PengRobinsonM[0] + PengRobinsonM[1] * w + PengRobinsonM[2] * (w * w);
    substance.b = PengRobinsonOmegaB * R * substance.Tc / substance.Pc;
    SetCoefficients(state, substance, substance.Tc, substance.Pc);
    state.Ztemp = EqSolver::LiquidStart;
    // Only a failure introduced by this solve gets the critical-point wording; a run already
    // flagged keeps its earlier message.
    const bool failedBefore = state.ErrorFlag != 0;
    state.Z = EqSolver::solver(state);
    if (!failedBefore && state.ErrorFlag != 0) {
        // The run's T and P are not those of this cubic: name the critical point.
        state.ErrorWhere = "root solver gave up at the critical point Tc = " + failureNumber(substance.Tc) +
                           " K, Pc = " + failureNumber(substance.Pc) + " atm";
    }
    substance.Vc = state.Z * R * substance.Tc / substance.Pc;

    // This must follow the setting of m and b. With no critical point all three values are NaN, so
    // the !(x >= NaN) tests in TwoPhaseTemperature and TwoPhasePressure pass, and Tc or Pc alone
    // decides.
    const auto critical = ModelCriticalPoint(substance);
    const double none = std::numeric_limits<double>::quiet_NaN();
    substance.Tcrit = critical ? critical->T : none;
    substance.Pcrit = critical ? critical->P : none;
    substance.Vcrit = critical ? critical->V : none;
}
