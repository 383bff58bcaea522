// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A temperature correlation of the data file for a measured property other
// than the vapour pressure, in the file's own units:
//   105: Y = A / B^(1 + (1 - T/C)^D)
//   106: Y = A (1 - Tr)^(B + C Tr + D Tr^2 + E Tr^3),  Tr = T/Tc
// with Tc the compound's critical temperature. Outside [Tmin, Tmax] the
// value is an extrapolation that the file does not vouch for.

#include <optional>

struct PropertyCorrelation {
    int equation = 0;
    double A = 0, B = 0, C = 0, D = 0, E = 0;
    double Tmin = 0;  // lower end of the valid range, K
    double Tmax = 0;  // upper end of the valid range, K
    double Tc = 0;    // critical temperature used by equation 106, K

    // The property at T (K) in the file's units; NaN where the form has none
    // (equation 106 above Tc).
    double value(double T) const;
    // T (K) within the valid range.
    bool covers(double T) const { return T >= Tmin && T <= Tmax; }
};

// The equation numbers that PropertyCorrelation evaluates.
bool isImplementedPropertyEquation(int equation);
