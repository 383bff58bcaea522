// SPDX-License-Identifier: GPL-3.0-or-later
#include "eos_calculus.h"

#include <cmath>
#include <numbers>

#include "peng_robinson.h"

namespace {

// The attraction denominator's two roots are -(1 + sqrt 2) b and -(1 - sqrt 2) b.
constexpr double UpperShift = 1 + std::numbers::sqrt2;  // dimensionless
constexpr double LowerShift = 1 - std::numbers::sqrt2;  // dimensionless

}  // namespace

double EosSlope(const Substance& substance, double T, double V, double a) {
    const double b = substance.b;
    const double VminusB = V - b;
    const double D = AttractionDenominator(V, b);
    return -R * T / (VminusB * VminusB) + 2 * a * (V + b) / (D * D);
}

double EosCurvature(const Substance& substance, double T, double V, double a) {
    const double b = substance.b;
    const double VminusB = V - b;
    const double D = AttractionDenominator(V, b);
    const double VplusB = V + b;
    return 2 * R * T / (VminusB * VminusB * VminusB) + 2 * a * (D - 4 * (VplusB * VplusB)) / (D * D * D);
}

double EosWork(const Substance& substance, double T, double V1, double V2, double a) {
    const double b = substance.b;
    const double dV = V2 - V1;
    const double repulsion = R * T * std::log1p(dV / (V1 - b));
    // The attraction integrates to a/(2 sqrt2 b) ln((V + (1 - sqrt2) b) / (V + (1 + sqrt2) b)).
    const double attraction = a / (2 * std::numbers::sqrt2 * b) *
                              (std::log1p(dV / (V1 + LowerShift * b)) - std::log1p(dV / (V1 + UpperShift * b)));
    return repulsion - attraction;
}
