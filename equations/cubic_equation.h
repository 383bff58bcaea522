// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cubic equations of state in one generic form,
//   P = R T / (V - b) - a(T) / ((V + d1 b)(V + d2 b)),
//   a(T) = OmegaA (R Tc)^2 / Pc alpha(Tr),  b = OmegaB R Tc / Pc,
// for the rivals of the program's Peng-Robinson model. The model itself keeps
// its own code in thermo/; given its constants, this form gives its values.
// Units: K, atm, L/mol.

#include <optional>
#include <string>
#include <string_view>

enum class Equation { PengRobinson, PengRobinson78, SoaveRedlichKwong, RedlichKwong, VanDerWaals };

inline constexpr Equation AllEquations[] = {Equation::PengRobinson, Equation::PengRobinson78,
                                            Equation::SoaveRedlichKwong, Equation::RedlichKwong,
                                            Equation::VanDerWaals};

// The command-line key ("pr", "pr78", "srk", "rk", "vdw") and the name a
// legend shows ("Soave-Redlich-Kwong").
const char* EquationKey(Equation equation);
const char* EquationName(Equation equation);
// As a crowded legend or table names it: "SRK", "vdW".
const char* EquationAbbreviation(Equation equation);
// None for a key that names no equation.
std::optional<Equation> EquationOfKey(std::string_view key);

// How alpha depends on the reduced temperature.
enum class AlphaForm {
    Soave,        // (1 + m (1 - sqrt Tr))^2
    InverseRoot,  // Tr^-0.5
    One,          // 1
};

// What distinguishes one equation from another.
struct CubicConstants {
    double OmegaA;  // dimensionless
    double OmegaB;  // dimensionless
    double d1, d2;  // the attraction denominator's shifts, d1 >= d2
    AlphaForm alpha;
};

CubicConstants ConstantsOf(Equation equation);

// Peneloux's volume shift (L/mol) for the substance (Tc K, Pc atm, w); none
// for an equation without a published form.
std::optional<double> PenelouxShift(Equation equation, double Tc, double Pc, double w);

// One equation for one substance.
struct CubicModel {
    CubicConstants constants;
    double Tc;  // K
    double Pc;  // atm
    double w;   // acentric factor
    double m;   // slope of the Soave alpha, dimensionless (0 where unused)
    double b;   // co-volume, L/mol
};

// The model of `equation` for the substance (Tc K, Pc atm, w).
CubicModel MakeCubicModel(Equation equation, double Tc, double Pc, double w);
// The same with the constants and m given, as the reproduction of another
// implementation needs.
CubicModel MakeCubicModel(const CubicConstants& constants, double m, double Tc, double Pc, double w);

// alpha and its temperature derivative (1/K) at T (K).
double CubicAlpha(const CubicModel& model, double T);
double CubicAlphaSlope(const CubicModel& model, double T);
// a(T), L^2 atm/mol^2.
double CubicAttraction(const CubicModel& model, double T);

// (V + d1 b)(V + d2 b), L^2/mol^2.
double CubicDenominator(const CubicModel& model, double V);

// Pressure (atm), dP/dV (atm mol/L) and d2P/dV2 (atm mol^2/L^2) at T (K) and
// V (L/mol), with the a of T.
double CubicPressure(const CubicModel& model, double T, double V, double a);
double CubicSlope(const CubicModel& model, double T, double V, double a);
double CubicCurvature(const CubicModel& model, double T, double V, double a);
// The integral of the pressure dV from V1 to V2 at T, with the a of T: L atm/mol.
double CubicWork(const CubicModel& model, double T, double V1, double V2, double a);

// The compressibility cubic Z^3 + c2 Z^2 + c1 Z + c0 = 0 at (T, P).
struct ZCubic {
    double A, B;  // a P / (R T)^2 and b P / (R T), dimensionless
    double c2, c1, c0;
};
ZCubic CubicCoefficients(const CubicModel& model, double T, double P, double a);

// The roots of the cubic above B, rising; the physical states at (T, P).
struct ZRoots {
    int count;
    double Z[3];
};
ZRoots CubicRoots(const ZCubic& cubic);

// ln phi at Z of the cubic; NaN where a logarithm's argument is not positive.
double CubicLnPhi(const CubicModel& model, const ZCubic& cubic, double Z);

