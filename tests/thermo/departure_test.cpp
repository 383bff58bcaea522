// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "departure.h"
#include "peng_robinson.h"
#include "saturation.h"
#include "substances.h"

namespace {

// The same equation's saturated states and its Clapeyron heat,
// T (Vgas - Vliq) dPsat/dT, worked out in 40-digit arithmetic outside the
// program: the fugacities equated by a root finder, dPsat/dT by a central
// difference of 1e-8 K.
struct ClapeyronCase {
    Species species;
    double T;           // K
    double P;           // atm
    double Vliq, Vgas;  // L/mol
    double heat;        // J/mol
};

const ClapeyronCase cases[] = {
    {{"methane", 190.56, 45.3886, 0.011}, 120, 1.9040081078041847, 0.034900191681322257,
     4.8942712179817224, 7949.1101645234672},
    {{"methane", 190.56, 45.3886, 0.011}, 150, 10.340999068214456, 0.041286900327208144,
     0.97017056989787239, 6616.9866451593802},
    {{"methane", 190.56, 45.3886, 0.011}, 180, 32.664397333278972, 0.059635326635610644,
     0.25046461743813432, 3714.258875284219},
    {{"n-decane", 617.7, 20.8241, 0.491}, 450, 1.0757381614829732, 0.24765011077758937,
     32.385305823229104, 39465.519500105956},
};

TEST(HeatOfVaporization, DepartureFunctionMeetsClapeyron) {
    for (const ClapeyronCase& c : cases) {
        SCOPED_TRACE(c.T);
        const Substance s = setUp(c.species);
        // At the exact saturated states the two routes are one identity.
        EXPECT_NEAR(HeatOfVaporization(s, c.T, c.P, c.Vliq, c.Vgas), c.heat, c.heat * 1e-9);
        // And at the states the program's own saturation finds.
        RunState state(0);
        state.T = c.T;
        SetAttraction(state, s, c.T);
        SatPressure(s, state, c.T, DiagramSatTolerance);
        ASSERT_EQ(state.ErrorFlag, 0);
        EXPECT_NEAR(HeatOfVaporization(s, c.T, state.P, state.Vliq, state.Vgas), c.heat, c.heat * 1e-5);
    }
}

TEST(HeatOfVaporization, VanishesWhereThePhasesMeet) {
    const Substance s = methane();
    const double V = 0.2;  // L/mol
    const double P = EosPressure(s, 170, V, AttractionAt(s, 170).a);
    EXPECT_EQ(HeatOfVaporization(s, 170, P, V, V), 0);
    // Far out on the gas side the residual enthalpy goes to nothing.
    const double far = 1e7;  // L/mol
    EXPECT_NEAR(ResidualEnthalpy(s, 170, far, EosPressure(s, 170, far, AttractionAt(s, 170).a)), 0, 1e-6);
}

}  // namespace
