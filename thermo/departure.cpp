// SPDX-License-Identifier: GPL-3.0-or-later
#include "departure.h"

#include <cmath>

#include "peng_robinson.h"

double ResidualEnthalpy(const Substance& substance, double T, double V, double P) {
    const Attraction at = AttractionAt(substance, T);
    const double root = 1 + substance.m * (1 - std::pow(at.Tr, 0.5));
    // a - T da/dT, L^2 atm/mol^2; alpha's square root is `root`.
    const double aMinusTSlope = at.a * (1 + substance.m * std::pow(at.Tr, 0.5) / root);
    const double b = substance.b;
    // 1 + sqrt(2), 1 - sqrt(2) and 2 sqrt(2) as doubles.
    const double ratio = (V + (-0.41421356237309515) * b) / (V + 2.414213562373095 * b);
    const double internal = aMinusTSlope / (2.8284271247461903 * b) * std::log(ratio);  // L atm/mol
    return internal + (P * V - R * T);
}

double HeatOfVaporization(const Substance& substance, double T, double P, double Vliq, double Vgas) {
    const double gas = ResidualEnthalpy(substance, T, Vgas, P);
    const double liquid = ResidualEnthalpy(substance, T, Vliq, P);
    return (gas - liquid) * JoulePerLitreAtm;
}
