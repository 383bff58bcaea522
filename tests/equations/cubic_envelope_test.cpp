// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cubic_envelope.h"
#include "cubic_equation.h"
#include "peng_robinson.h"
#include "substances.h"

namespace {

// Saturated states in 40-digit arithmetic by bisection on the equal
// fugacities (saturation_reference.py): T = Tr Tc.
struct Reference {
    // One reference row: the equation and species build the model, Tr times the species' own Tc
    // gives the temperature, and P, Vliq and Vgas are the saturated pressure and the two
    // coexisting volumes that the solver must match to a relative 1e-9.
    Equation equation;
    Species species;
    double Tr;
    double P;     // atm
    double Vliq;  // L/mol
    double Vgas;  // L/mol
};

// Three species per equation at Tr 0.5, 0.7 and 0.95. The values span many decades (eicosane under
// Soave-Redlich-Kwong at Tr 0.5 has P near 1e-4 atm and Vgas near 3e5 L/mol), so every check below
// scales its tolerance by the reference value.
const Reference kReferences[] = {
    {Equation::SoaveRedlichKwong, {"methane", 190.6, 45.4, 0.011}, 0.5, 0.18947148818032817, 0.035967256461936707, 40.909821831635615},
    {Equation::SoaveRedlichKwong, {"methane", 190.6, 45.4, 0.011}, 0.7, 4.4251568927383372, 0.042099654598125785, 2.2391275767021377},
    {Equation::SoaveRedlichKwong, {"methane", 190.6, 45.4, 0.011}, 0.95, 33.918247421488053, 0.068434957428373674, 0.24634683650869635},
    {Equation::SoaveRedlichKwong, {"water", 647.1, 217.7, 0.345}, 0.5, 0.10062589380755346, 0.024293504655005103, 263.49340758214663},
    {Equation::SoaveRedlichKwong, {"water", 647.1, 217.7, 0.345}, 0.7, 9.8295349380364895, 0.027901507327246426, 3.5924076415179447},
    {Equation::SoaveRedlichKwong, {"water", 647.1, 217.7, 0.345}, 0.95, 149.79702883777537, 0.045520290569389533, 0.20185161187866036},
    {Equation::SoaveRedlichKwong, {"eicosane", 768.0, 11.6, 0.907}, 0.5, 0.00010465364051452537, 0.51871096749316506, 301051.4638808938},
    {Equation::SoaveRedlichKwong, {"eicosane", 768.0, 11.6, 0.907}, 0.7, 0.14539879330790991, 0.58191843369522393, 298.26421552428014},
    {Equation::SoaveRedlichKwong, {"eicosane", 768.0, 11.6, 0.907}, 0.95, 7.0418902896841082, 0.94136336114112148, 5.4973382452630737},
    {Equation::VanDerWaals, {"methane", 190.6, 45.4, 0.011}, 0.5, 1.2616067549617467, 0.052542181109366618, 5.939930908481549},
    {Equation::VanDerWaals, {"methane", 190.6, 45.4, 0.011}, 0.7, 9.1008144055198724, 0.06034945064444986, 1.0090002308781105},
    {Equation::VanDerWaals, {"methane", 190.6, 45.4, 0.011}, 0.95, 36.859317648747393, 0.088371153820190273, 0.2230936128838216},
    {Equation::VanDerWaals, {"water", 647.1, 217.7, 0.345}, 0.5, 6.0495989109068778, 0.037200949470606558, 4.2055937709430951},
    {Equation::VanDerWaals, {"water", 647.1, 217.7, 0.345}, 0.7, 43.639808283737362, 0.042728657558580502, 0.7143930041007661},
    {Equation::VanDerWaals, {"water", 647.1, 217.7, 0.345}, 0.95, 176.7461112804473, 0.062568602188043577, 0.15795488586267699},
    {Equation::VanDerWaals, {"eicosane", 768.0, 11.6, 0.907}, 0.5, 0.32234886250123924, 0.82859877029729518, 93.67367974644854},
    {Equation::VanDerWaals, {"eicosane", 768.0, 11.6, 0.907}, 0.7, 2.325318218150452, 0.9517206849107004, 15.912098296700644},
    {Equation::VanDerWaals, {"eicosane", 768.0, 11.6, 0.907}, 0.95, 9.4177992230279683, 1.3936275167706961, 3.5182226811623839},
};

// Throws rather than returning an optional, so it can sit inline inside a call; gtest reports an
// exception escaping a test body as that test's failure.
CriticalPoint criticalOf(const CubicModel& model) {
    const auto cp = CubicCriticalPoint(model);
    if (!cp) throw std::runtime_error("no critical point");
    return *cp;
}

TEST(CubicSaturation, AgreesWithExtendedPrecision) {
    for (const Reference& r : kReferences) {
        // Names the equation, species and reduced temperature, so a failing row in the loop can be
        // told apart from the others.
        SCOPED_TRACE(std::string(EquationKey(r.equation)) + " " + r.species.name + " Tr " + std::to_string(r.Tr));
        const CubicModel model = MakeCubicModel(r.equation, r.species.Tc, r.species.Pc, r.species.w);
        // The temperature comes from the species' Tc, as in the table, not from the model's
        // computed critical temperature.
        const auto sat = CubicSaturationAt(model, criticalOf(model), r.Tr * r.species.Tc);
        ASSERT_TRUE(sat);
        EXPECT_NEAR(sat->P, r.P, 1e-9 * r.P);
        EXPECT_NEAR(sat->Vliq, r.Vliq, 1e-9 * r.Vliq);
        EXPECT_NEAR(sat->Vgas, r.Vgas, 1e-9 * r.Vgas);
        // The saturation temperature at that pressure is the temperature again.
        const auto Tsat = CubicSaturationTemperatureAt(model, criticalOf(model), r.P);
        ASSERT_TRUE(Tsat);
        // The tolerance is scaled by Tc, not by T, so it is the same absolute width at every Tr
        // for one species.
        EXPECT_NEAR(Tsat->T, r.Tr * r.species.Tc, 1e-9 * r.species.Tc);
    }
}

// The textbook figure: in reduced units the van der Waals isotherm at
// Tr = 0.9 saturates at Pr = 0.6470, where Maxwell's two areas are equal.
TEST(CubicSaturation, ReducedVanDerWaalsIsotherm) {
    // Only the ratios P/Pc and T/Tc are checked below, so this Tc of 300 K and Pc of 50 atm only
    // set the scale.
    const CubicModel model = MakeCubicModel(Equation::VanDerWaals, 300, 50, 0);
    const CriticalPoint cp = criticalOf(model);
    const double T = 0.9 * cp.T;
    const auto sat = CubicSaturationAt(model, cp, T);
    ASSERT_TRUE(sat);
    EXPECT_NEAR(sat->P / cp.P, 0.6470, 0.00005);
    // Samples the isotherm at T with 400 points, given the saturated pressure and the two
    // saturated volumes, to measure the loop's areas above and below that pressure.
    const auto loop = CubicIsothermLoop(model, cp, T, sat->P, sat->Vliq, sat->Vgas, 400);
    ASSERT_TRUE(loop);
    // Checked first so the equal-area check cannot pass on two areas that are both zero.
    EXPECT_GT(loop->above, 0);
    EXPECT_NEAR(loop->above, loop->below, 1e-9 * loop->above);
    // The middle crossing lies between the spinodal volumes.
    EXPECT_GT(loop->Vmid, loop->Volume[loop->liquidSpinodal]);
    EXPECT_LT(loop->Vmid, loop->Volume[loop->gasSpinodal]);
}

// The heat of vaporization from the departure functions against Clapeyron's
// T dV dPsat/dT, which takes the saturation pressures alone.
TEST(CubicSaturation, HeatOfVaporizationObeysClapeyron) {
    // Every equation, for methane and water, at three reduced temperatures up to 0.97, where the
    // two saturated volumes draw close.
    for (Equation e : AllEquations) {
        for (const Species& sp : {kMethane, Species{"water", 647.1, 217.7, 0.345}}) {
            SCOPED_TRACE(std::string(EquationKey(e)) + " " + sp.name);
            const CubicModel model = MakeCubicModel(e, sp.Tc, sp.Pc, sp.w);
            const CriticalPoint cp = criticalOf(model);
            for (double Tr : {0.55, 0.8, 0.97}) {
                const double T = Tr * cp.T;
                const auto props = CubicSaturatedAt(model, T);
                ASSERT_TRUE(props);
                EXPECT_LT(props->Hliq, props->Hgas);
                // The saturated vapour's enthalpy is asserted negative as well as above the
                // liquid's.
                EXPECT_LT(props->Hgas, 0);
                // A central step of 1e-4 T: at Tr 0.8 for methane, T is about 152 K and h about
                // 0.015 K, so the truncation error of the difference, of order h squared, stays
                // well inside the 1e-6 tolerance.
                const double h = 1e-4 * T;  // K
                const auto up = CubicSaturationAt(model, cp, T + h);
                const auto down = CubicSaturationAt(model, cp, T - h);
                ASSERT_TRUE(up && down);
                const double dPdT = (up->P - down->P) / (2 * h);  // atm/K
                // Clapeyron's dPsat/dT = Hvap / (T (Vgas - Vliq)) solved for Hvap, in L atm/mol
                // since P is in atm and V in L/mol.
                const double clapeyron = T * (props->Vgas - props->Vliq) * dPdT;
                EXPECT_NEAR(props->Hvap, clapeyron, 1e-6 * clapeyron);
            }
        }
    }
}

TEST(CubicSaturation, PhaseEnvelopeClosesAtTheCriticalPoint) {
    for (Equation e : AllEquations) {
        SCOPED_TRACE(EquationKey(e));
        const CubicModel model = MakeCubicModel(e, kMethane.Tc, kMethane.Pc, kMethane.w);
        // Asks for 50 points; the size check below relies on the envelope keeping exactly that
        // count.
        const auto env = CubicPhaseEnvelope(model, 50);
        ASSERT_TRUE(env);
        ASSERT_EQ(env->T.size(), 50u);
        // Written as k + 1 < size so an empty envelope would not wrap the unsigned index.
        for (std::size_t k = 0; k + 1 < env->T.size(); ++k) {
            EXPECT_LT(env->T[k], env->T[k + 1]);
            EXPECT_LT(env->P[k], env->P[k + 1]);
            // Along the curve the four volumes keep the order Vliq < liquid spinodal < gas
            // spinodal < Vgas; the last point is left out, since there they meet at the critical
            // volume.
            EXPECT_LT(env->spinodalVliq[k], env->spinodalVgas[k]);
            EXPECT_LT(env->Vliq[k], env->spinodalVliq[k]);
            EXPECT_GT(env->Vgas[k], env->spinodalVgas[k]);
        }
        // Exact equality: the last point is the critical point itself, not a state approaching it.
        EXPECT_EQ(env->T.back(), env->critical.T);
        EXPECT_EQ(env->Vliq.back(), env->critical.V);
        // Nothing above the critical temperature.
        EXPECT_FALSE(CubicSaturationAt(model, env->critical, env->critical.T * 1.0001));
    }
}

}  // namespace
