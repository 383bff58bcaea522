// SPDX-License-Identifier: GPL-3.0-or-later
#include "ideal_gas_heat_capacity.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "number_reader.h"

namespace {

// The file's J/(kmol K) in J/(mol K).
constexpr double PerKmol = 1000;

// Adaptive Gauss-Kronrod to 1e-12 by its own estimate, |Kronrod - Gauss|,
// which on these smooth forms lies far above the true error: asking for less
// only subdivides for nothing (forty times the cost of a chart).
template <class F>
double integral(F f, double T1, double T2) {
    if (T1 == T2) return 0;
    constexpr unsigned MaxDepth = 15;
    constexpr double Tolerance = 1e-12;
    return boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, T1, T2, MaxDepth, Tolerance);
}

}  // namespace

bool isImplementedHeatCapacityEquation(int equation) { return equation == 1 || equation == 16 || equation == 100; }

double IdealGasHeatCapacity::cp(double T) const {
    double y = std::numeric_limits<double>::quiet_NaN();
    switch (equation) {
    case 1: y = A; break;
    case 16: y = A + std::exp(B / T + C + D * T + E * (T * T)); break;
    case 100: y = A + T * (B + T * (C + T * (D + T * E))); break;
    default: break;
    }
    return perMol ? y : y / PerKmol;
}

double IdealGasHeatCapacity::enthalpy(double T1, double T2) const {
    return integral([this](double T) { return cp(T); }, T1, T2);
}

double IdealGasHeatCapacity::entropy(double T1, double T2) const {
    return integral([this](double T) { return cp(T) / T; }, T1, T2);
}

HeatCapacityParse readHeatCapacityPolynomial(std::string_view text) {
    std::vector<double> terms;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view term = rest.substr(0, comma);
        const auto value = readDecimal(term);
        if (!value || !std::isfinite(*value)) {
            return {std::nullopt, "cannot read \"" + std::string(term) + "\" as a coefficient"};
        }
        terms.push_back(*value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (terms.size() > 5) return {std::nullopt, "takes at most five coefficients A,B,C,D,E"};
    terms.resize(5, 0);
    IdealGasHeatCapacity cp;
    cp.equation = 100;
    cp.A = terms[0];
    cp.B = terms[1];
    cp.C = terms[2];
    cp.D = terms[3];
    cp.E = terms[4];
    cp.perMol = true;
    // The user vouches for the polynomial wherever it is used.
    cp.Tmin = 0;
    cp.Tmax = std::numeric_limits<double>::infinity();
    return {cp, {}};
}
