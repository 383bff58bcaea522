// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "ideal_gas_heat_capacity.h"
#include "substance_library.h"

namespace {

using real = long double;

// Looks up a built-in compound's ideal-gas heat capacity, recording a failure if the compound or
// its correlation is absent.
const IdealGasHeatCapacity& cpOf(const char* name) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    EXPECT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->idealGasCp.has_value()) << name;
    return *c->idealGasCp;
}

// The polynomial's integrals in closed form, J/(kmol K) coefficients.
real polynomialEnthalpy(const IdealGasHeatCapacity& p, real T1, real T2) {
    // Antiderivative of A + BT + CT^2 + DT^3 + ET^4, written in Horner form to keep rounding low
    // in long double.
    const auto F = [&](real T) {
        return T * (p.A + T * (p.B / 2 + T * (p.C / 3 + T * (p.D / 4 + T * p.E / 5))));
    };
    return F(T2) - F(T1);
}
real polynomialEntropy(const IdealGasHeatCapacity& p, real T1, real T2) {
    // Antiderivative of Cp/T: A ln T + BT + CT^2/2 + DT^3/3 + ET^4/4.
    const auto F = [&](real T) { return p.A * std::log(T) + T * (p.B + T * (p.C / 2 + T * (p.D / 3 + T * p.E / 4))); };
    return F(T2) - F(T1);
}

}  // namespace

TEST(IdealGasHeatCapacity, IntegralsMeetTheClosedForms) {
    struct Case {
        const char* name;
        int equation;
        double T1, T2;  // K
    };
    // Equations 100 and 1 are both checked against the same polynomial integrals; two ranges run
    // downward (to 60 K and 4.2 K), so a sign slip with reversed limits would show.
    for (const Case& c : {Case{"Air", 100, 298.15, 1200}, Case{"Air", 100, 298.15, 60}, Case{"Helium-4", 1, 298.15, 4.2},
                          Case{"Helium-4", 1, 100, 1500}}) {
        SCOPED_TRACE(c.name);
        const IdealGasHeatCapacity& cp = cpOf(c.name);
        ASSERT_EQ(cp.equation, c.equation);
        // The coefficients give J/kmol, so dividing by 1000 gives J/mol, the units enthalpy() and
        // entropy() return.
        const real H = polynomialEnthalpy(cp, c.T1, c.T2) / 1000;  // J/mol
        const real S = polynomialEntropy(cp, c.T1, c.T2) / 1000;   // J/(mol K)
        EXPECT_NEAR(cp.enthalpy(c.T1, c.T2), static_cast<double>(H), 1e-12 * std::fabs(static_cast<double>(H)));
        EXPECT_NEAR(cp.entropy(c.T1, c.T2), static_cast<double>(S), 1e-12 * std::fabs(static_cast<double>(S)));
    }
}

TEST(IdealGasHeatCapacity, ExponentialFormIntegratesAsSimpsonsRule) {
    // Equation 16 has no closed form: a fine Simpson's rule in long double.
    const IdealGasHeatCapacity& cp = cpOf("Methane");
    ASSERT_EQ(cp.equation, 16);
    const real T1 = 120, T2 = 900;
    const int n = 200000;
    real H = 0, S = 0;
    for (int i = 0; i <= n; ++i) {
        const real T = T1 + (T2 - T1) * i / n;
        const real y = (cp.A + std::exp(cp.B / T + cp.C + cp.D * T + cp.E * T * T)) / 1000;
        // Simpson's weights 1, 4, 2, 4, ..., 4, 1 need an even number of intervals, which n =
        // 200000 is.
        const int weight = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
        H += weight * y;
        S += weight * y / T;
    }
    // The sum times h/3 with h = (T2 - T1)/n; here 780 K over 200000 steps gives h = 0.0039 K.
    H *= (T2 - T1) / (3 * n);
    S *= (T2 - T1) / (3 * n);
    EXPECT_NEAR(cp.enthalpy(120, 900), static_cast<double>(H), 1e-12 * static_cast<double>(H));
    EXPECT_NEAR(cp.entropy(120, 900), static_cast<double>(S), 1e-12 * static_cast<double>(S));
    // Reversing the limits must flip the sign exactly, bit for bit, not only within a tolerance.
    EXPECT_EQ(cp.enthalpy(900, 120), -cp.enthalpy(120, 900));
}

TEST(IdealGasHeatCapacity, EveryCompoundHasOne) {
    for (const Compound& c : SubstanceLibrary::builtin().substances()) {
        ASSERT_TRUE(c.idealGasCp.has_value()) << c.name;
        // Near room temperature every gas lies between 2.5 R and a few hundred J/(mol K).
        EXPECT_GT(c.idealGasCp->cp(298.15), 20) << c.name;
        EXPECT_LT(c.idealGasCp->cp(298.15), 2000) << c.name;
    }
}

TEST(IdealGasHeatCapacity, TypedPolynomial) {
    // Five comma-separated coefficients A to E; at 100 K, 29.1 + 0.002*100 - 1e-6*1e4 + 0 +
    // 1e-12*1e8 gives the expected sum.
    const HeatCapacityParse full = readHeatCapacityPolynomial("29.1,0.002,-1e-6,0,1e-12");
    ASSERT_TRUE(full.cp);
    EXPECT_DOUBLE_EQ(full.cp->cp(100), 29.1 + 0.2 - 0.01 + 1e-4);
    const HeatCapacityParse constant = readHeatCapacityPolynomial("20.8");
    ASSERT_TRUE(constant.cp);
    // A single number is a constant Cp, so 20.8 over 100 K gives 2080 J/mol.
    EXPECT_NEAR(constant.cp->enthalpy(100, 200), 2080, 1e-9);
    // Empty text, six coefficients, an empty field, a non-number and an infinity are each refused
    // with a message.
    for (const char* bad : {"", "1,2,3,4,5,6", "1,,2", "a", "1,inf"}) {
        const HeatCapacityParse p = readHeatCapacityPolynomial(bad);
        EXPECT_FALSE(p.cp) << bad;
        EXPECT_FALSE(p.problem.empty()) << bad;
    }
}
