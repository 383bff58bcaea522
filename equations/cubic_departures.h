// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The residual (departure) functions of a cubic equation in closed form, at
// a temperature and a molar volume: what separates the fluid from the ideal
// gas at the same T and P. From the equation's own a(T), da/dT and b, so
// every equation of the generic form has them. Units: K, atm, L/mol;
// energies in L atm/mol (x 101.325 for J/mol).

#include "cubic_equation.h"

struct Departure {
    double P;      // the equation's pressure at (T, V), atm
    double Z;      // P V / (R T), dimensionless
    double lnPhi;  // ln of the fugacity coefficient; NaN where P <= 0
    double H;      // H - H(ideal gas, T), L atm/mol
    double S;      // S - S(ideal gas, T, P), L atm/(mol K); NaN where P <= 0
    double G;      // G - G(ideal gas, T, P) = R T ln phi, L atm/mol; NaN where P <= 0
    // S - S(ideal gas, T, V): finite wherever V > b, also where P <= 0.
    double Sv;  // L atm/(mol K)
};

// At T (K) and V (L/mol) above the co-volume b.
Departure CubicDepartureAt(const CubicModel& model, double T, double V);

// da/dT, L^2 atm/(mol^2 K).
double CubicAttractionSlope(const CubicModel& model, double T);

