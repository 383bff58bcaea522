// SPDX-License-Identifier: GPL-3.0-or-later
#include "property_correlation.h"

#include <cmath>

bool isImplementedPropertyEquation(int equation) { return equation == 105 || equation == 106; }

// Equation 106 above Tc raises a negative base to the exponent, which std::pow gives as NaN unless
// that exponent is an integer; unknown equations give NaN too.
double PropertyCorrelation::value(double T) const {
    switch (equation) {
    case 105:
        return A / std::pow(B, 1 + std::pow(1 - T / C, D));
    case 106: {
        const double Tr = T / Tc;
        const double exponent = B + C * Tr + D * (Tr * Tr) + E * std::pow(Tr, 3.0);
        return A * std::pow(1 - Tr, exponent);
    }
    default:
        return std::nan("");
    }
}
