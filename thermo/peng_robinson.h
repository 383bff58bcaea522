// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Peng-Robinson equation of state for one pure substance: the only place
// where its formulas live. Units: K, atm, L/mol.

#include "run_records.h"

// Gas constant, L atm/(mol K).
inline constexpr double R = 0.08205;

// The Peng-Robinson attraction and co-volume constants, dimensionless.
inline constexpr double PengRobinsonOmegaA = 0.45724;
inline constexpr double PengRobinsonOmegaB = 0.0778;
// Its fit of m to the acentric factor: m = [0] + [1] w + [2] w^2.
inline constexpr double PengRobinsonM[3] = {0.37464, 1.54226, -0.26992};

// Reduced temperature, alpha and attraction parameter at one temperature.
struct Attraction {
    double Tr;  // T / Tc, dimensionless
    double al;  // alpha, dimensionless
    double a;   // L^2 atm/mol^2
};

// Tr, al and a at T (K).
Attraction AttractionAt(const Substance& substance, double T);

// Stores Tr, al and a of T in the run, as every caller that then asks for
// pressures or saturation states at T must.
void SetAttraction(RunState& state, const Substance& substance, double T);

// The attraction denominator V^2 + 2bV - b^2 (L^2/mol^2) at V and b (L/mol),
// kept a sum of two products: expanding it would change the last bits.
inline double AttractionDenominator(double V, double b) { return V * (V + b) + b * (V - b); }

// Pressure (atm) at T (K) and V (L/mol), with the attraction parameter a of T.
double EosPressure(const Substance& substance, double T, double V, double a);

// Dimensionless parameters and the coefficients of the compressibility cubic
// Z^3 + Coeff2 Z^2 + Coeff1 Z + Coeff0 = 0 at (T K, P atm). Each computes its
// terms afresh; none reads or writes the run.
class Coefficient {
public:
    static double ParamA(const Substance& substance, double T, double P);
    static double ParamB(const Substance& substance, double T, double P);
    static double Coeff2(const Substance& substance, double T, double P);
    static double Coeff1(const Substance& substance, double T, double P);
    static double Coeff0(const Substance& substance, double T, double P);
};

// Stores the three coefficients at (T, P) in the run, ready for the root solver.
void SetCoefficients(RunState& state, const Substance& substance, double T, double P);

// The same, and ParamA, with a = AttractionAt(T).a already at hand: a
// temperature's alpha need not be found again for every pressure.
void SetCoefficientsWith(RunState& state, const Substance& substance, double T, double P, double a);
double ParamAWith(double a, double T, double P);

// Whether the model has two phases at T (K): below Tc and below its own
// critical temperature (where it has one; otherwise Tc alone decides).
inline bool TwoPhaseTemperature(const Substance& substance, double T) {
    return T < substance.Tc && !(T >= substance.Tcrit);
}
// ... and at P (atm), below Pc and its own critical pressure.
inline bool TwoPhasePressure(const Substance& substance, double P) {
    return P < substance.Pc && !(P >= substance.Pcrit);
}

// Derives m, b and the critical volume Vc from Tc, Pc and w, then the
// model's own critical point.
void SetupSubstance(Substance& substance, RunState& state);
