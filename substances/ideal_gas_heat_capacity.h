// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ideal-gas heat capacity of a compound and its two integrals, which give
// the ideal gas's enthalpy and entropy between two temperatures. The data
// file's forms, in its J/(kmol K) against T in K:
//     1: Cp = A
//    16: Cp = A + exp(B/T + C + D T + E T^2)
//   100: Cp = A + B T + C T^2 + D T^3 + E T^4
// and a polynomial that the user types, in J/(mol K). Outside [Tmin, Tmax]
// the forms are extrapolated: the caller says so where it matters.

#include <optional>
#include <string>
#include <string_view>

struct IdealGasHeatCapacity {
    int equation = 0;  // 1, 16 or 100
    double A = 0, B = 0, C = 0, D = 0, E = 0;
    double Tmin = 0;  // K
    double Tmax = 0;  // K
    // Per mol rather than the file's per kmol (the typed polynomial).
    bool perMol = false;

    // Cp at T (K), J/(mol K).
    double cp(double T) const;
    // The integrals of Cp dT (J/mol) and of Cp/T dT (J/(mol K)) from T1 to
    // T2 (K), to 1e-12 relative.
    double enthalpy(double T1, double T2) const;
    double entropy(double T1, double T2) const;
    bool covers(double T) const { return T >= Tmin && T <= Tmax; }
};

// The equation numbers the data file's heat capacities are read with.
bool isImplementedHeatCapacityEquation(int equation);

// `--cp A,B,C,D,E`: the polynomial in J/(mol K) with fewer terms allowed
// ("29.1" is a constant). Empty, with the problem, for anything else.
struct HeatCapacityParse {
    std::optional<IdealGasHeatCapacity> cp;
    std::string problem;
};
HeatCapacityParse readHeatCapacityPolynomial(std::string_view text);
