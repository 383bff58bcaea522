// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "equation_of_state.h"
#include "peng_robinson.h"

namespace {

// Methane: K, atm, dimensionless.
RunInputs methane() {
    RunInputs in;
    in.Mname = "Methane";
    in.Tc = 190.564;
    in.Pc = 45.389;
    in.w = 0.011;
    return in;
}

class EachEquation : public testing::TestWithParam<Equation> {};

TEST_P(EachEquation, KnowsItselfByItsKey) {
    const EquationOfState& eos = EquationOfStateOf(GetParam());
    EXPECT_EQ(eos.equation(), GetParam());
    EXPECT_EQ(EquationOfKey(eos.key()), GetParam());
    EXPECT_NE(std::string(eos.name()), "");
    EXPECT_NE(std::string(eos.abbreviation()), "");
}

// Saturation through the interface is a true equilibrium of the equation's
// own cubic: equal pressures and equal fugacities, below its critical point.
TEST_P(EachEquation, SaturatedStatesHaveEqualFugacities) {
    const EquationOfState& eos = EquationOfStateOf(GetParam());
    const RunInputs in = methane();
    const Substance s = eos.substance(in);
    const auto critical = eos.criticalPoint(s);
    ASSERT_TRUE(critical);
    const CubicModel cubic = eos.cubic(in.Tc, in.Pc, in.w);
    for (double Tr : {0.5, 0.7, 0.9, 0.99}) {
        SCOPED_TRACE(Tr);
        const double T = Tr * critical->T;  // K
        const auto sat = eos.saturationAt(s, *critical, T);
        ASSERT_TRUE(sat);
        const double a = CubicAttraction(cubic, T);
        EXPECT_NEAR(CubicPressure(cubic, T, sat->Vliq, a) / sat->P, 1, 1e-9);
        EXPECT_NEAR(CubicPressure(cubic, T, sat->Vgas, a) / sat->P, 1, 1e-9);
        const ZCubic z = CubicCoefficients(cubic, T, sat->P, a);
        const double Zliq = sat->P * sat->Vliq / (R * T), Zgas = sat->P * sat->Vgas / (R * T);
        EXPECT_NEAR(CubicLnPhi(cubic, z, Zliq), CubicLnPhi(cubic, z, Zgas), 1e-8);
        // The measured comparisons read the same states.
        const auto states = eos.saturatedAt(s, T);
        ASSERT_TRUE(states);
        EXPECT_EQ(states->Vliq, sat->Vliq);
        EXPECT_GT(states->heatOfVaporization, 0);
        const auto back = eos.saturationTemperatureAt(s, *critical, sat->P);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->T / T, 1, 1e-9);
    }
    EXPECT_FALSE(eos.saturationAt(s, *critical, 1.01 * critical->T));
}

// A run through the interface keeps the inputs' refusals and fills its arrays.
TEST_P(EachEquation, RunsAndRefusesAsItsChecksSay) {
    const EquationOfState& eos = EquationOfStateOf(GetParam());
    RunInputs in = methane();
    in.TypeSelect = TP;
    in.Tinit = 150;
    in.Tfin = 250;
    in.div = 10;
    const double b = eos.cubic(in.Tc, in.Pc, in.w).b;  // L/mol
    in.Vin = 0.5 * b;
    EXPECT_NE(eos.inputProblem(in), "");
    std::ostringstream said;
    EXPECT_NE(eos.run(in, said).state.ErrorFlag, 0);
    EXPECT_NE(said.str(), "");
    in.Vin = 4 * b;
    EXPECT_EQ(eos.inputProblem(in), "");
    std::ostringstream quiet;
    const DiagramRun run = eos.run(in, quiet);
    EXPECT_EQ(run.state.ErrorFlag, 0) << quiet.str();
    ASSERT_EQ(run.state.Pressure.size(), 11u);
    for (double P : run.state.Pressure) EXPECT_TRUE(std::isfinite(P));
}

INSTANTIATE_TEST_SUITE_P(Equations, EachEquation, testing::ValuesIn(AllEquations),
                         [](const testing::TestParamInfo<Equation>& info) { return std::string(EquationKey(info.param)); });

// Peng-Robinson's own code and its row of the generic cubic are two
// derivations of one equation: they agree to rounding.
TEST(PengRobinsonTwice, OwnCodeAndGenericRowAgree) {
    const RunInputs in = methane();
    const EquationOfState& own = EquationOfStateOf(Equation::PengRobinson);
    const EquationOfState& generic = CubicEquationOfState(Equation::PengRobinson);
    const Substance s1 = own.substance(in), s2 = generic.substance(in);
    EXPECT_EQ(s1.b, s2.b);
    EXPECT_EQ(s1.m, s2.m);
    const auto c1 = own.criticalPoint(s1), c2 = generic.criticalPoint(s2);
    ASSERT_TRUE(c1 && c2);
    EXPECT_NEAR(c1->T / c2->T, 1, 1e-12);
    EXPECT_NEAR(c1->V / c2->V, 1, 1e-12);
    const auto e1 = own.envelope(s1, 50), e2 = generic.envelope(s2, 50);
    ASSERT_TRUE(e1 && e2);
    ASSERT_EQ(e1->P.size(), e2->P.size());
    for (std::size_t i = 0; i < e1->P.size(); ++i) EXPECT_NEAR(e1->P[i] / e2->P[i], 1, 1e-9) << i;
}

// Peneloux's shift: Peng-Robinson's for both of its forms, its own for SRK,
// none for the two without a published form.
TEST(PenelouxShift, OnlyWherePublished) {
    const RunInputs in = methane();
    const auto shift = [&](Equation e) { return EquationOfStateOf(e).penelouxShift(in.Tc, in.Pc, in.w); };
    ASSERT_TRUE(shift(Equation::PengRobinson));
    EXPECT_EQ(shift(Equation::PengRobinson78), shift(Equation::PengRobinson));
    ASSERT_TRUE(shift(Equation::SoaveRedlichKwong));
    EXPECT_NE(*shift(Equation::SoaveRedlichKwong), *shift(Equation::PengRobinson));
    EXPECT_FALSE(shift(Equation::RedlichKwong));
    EXPECT_FALSE(shift(Equation::VanDerWaals));
    // Its form: 0.50033 R Tc / Pc (0.25969 - (0.29056 - 0.08775 w)).
    EXPECT_NEAR(*shift(Equation::PengRobinson), 0.50033 * 0.08205 * in.Tc / in.Pc * (0.25969 - 0.29056 + 0.08775 * in.w),
                1e-15);
}

}  // namespace
