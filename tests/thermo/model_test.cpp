// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "peng_robinson.h"
#include "substances.h"

namespace {

// The zero-w entry isolates the constant term of the m polynomial.
const std::vector<Species> kSpecies = {
    {"methane", 190.6, 45.4, 0.011},  {"ethane", 305.3, 48.1, 0.099},
    {"propane", 369.8, 41.9, 0.152},  {"water", 647.1, 217.7, 0.345},
    {"nitrogen", 126.2, 33.5, 0.037}, {"zero-w", 300.0, 50.0, 0.0},
};

TEST(Model, CriticalPointIdentitiesHoldForEverySubstance) {
    const Substance first = setUp(kSpecies.front());
    // The first species' critical compressibility serves as the reference that every other species
    // must match.
    const double ratio0 = first.Vc * first.Pc / (R * first.Tc);
    for (const Species& sp : kSpecies) {
        SCOPED_TRACE(sp.name);
        const Substance s = setUp(sp);
        // At T = Tc and P = Pc, the dimensionless A and B reduce to the rounded model constants
        // whatever the species.
        EXPECT_NEAR(Coefficient::ParamA(s, s.Tc, s.Pc), 0.45724, 1e-14);
        EXPECT_NEAR(Coefficient::ParamB(s, s.Tc, s.Pc), 0.0778, 1e-15);
        // The critical compressibility does not depend on the substance.
        EXPECT_NEAR(s.Vc * s.Pc / (R * s.Tc), ratio0, 1e-12);
        // The critical volume must exceed the co-volume b, or the repulsion term's V - b would not
        // be positive there.
        EXPECT_GT(s.Vc, s.b);

        const Attraction at = AttractionAt(s, s.Tc);
        EXPECT_EQ(at.Tr, 1.0);
        EXPECT_EQ(at.al, 1.0);
        // Since al is 1 at Tr = 1, a equals its critical value 0.45724 R^2 Tc^2 / Pc.
        EXPECT_DOUBLE_EQ(at.a, 0.45724 * R * R * s.Tc * s.Tc / s.Pc);
    }
    // With A and B rounded to five digits the critical cubic keeps one real
    // root near 0.3214 instead of the textbook triple root 0.3074.
    EXPECT_NEAR(ratio0, 0.3214, 1e-3);
    // With w = 0, only the polynomial's constant term remains, so m must match it exactly.
    EXPECT_EQ(setUp(kSpecies.back()).m, 0.37464);
}

TEST(Model, CoefficientsAgreeWithParametersAtAnyState) {
    const double states[][2] = {{100, 0.5}, {150, 10.3}, {190.6, 45.4}, {250, 80}, {400, 3}};
    for (const Species& sp : {kSpecies[0], kSpecies[3]}) {
        const Substance s = setUp(sp);
        for (const auto& tp : states) {
            const double T = tp[0], P = tp[1];
            SCOPED_TRACE(testing::Message() << sp.name << " T=" << T << " P=" << P);
            const double A = Coefficient::ParamA(s, T, P);
            const double B = Coefficient::ParamB(s, T, P);
            // The coefficients are those of Z^3 + (B - 1) Z^2 + (A - 2B - 3B^2) Z + (B^3 + B^2 -
            // AB). Coeff2 matches exactly, while the other two may group their terms differently
            // and so only agree to 1e-15.
            EXPECT_EQ(Coefficient::Coeff2(s, T, P), B - 1);
            EXPECT_NEAR(Coefficient::Coeff1(s, T, P), A - 2 * B - 3 * B * B, 1e-15);
            EXPECT_NEAR(Coefficient::Coeff0(s, T, P), B * B * B + B * B - A * B, 1e-15);
        }
    }
}

// SetAttraction fixes the run's a and Tr at 150 K. The later calls at 120 K must change only the
// cubic coefficients.
TEST(Model, CoefficientsAtAnotherTemperatureLeaveTheRunsAttraction) {
    const Substance s = setUp(kSpecies[0]);
    RunState state(0);
    SetAttraction(state, s, 150);
    const double a150 = state.a;
    const double P150 = EosPressure(s, 150, 0.5, state.a);

    Coefficient::ParamA(s, 120, 5);
    Coefficient::Coeff1(s, 120, 5);
    Coefficient::Coeff0(s, 120, 5);
    SetCoefficients(state, s, 120, 5);

    EXPECT_EQ(state.a, a150);
    // Tr still holds 150 / Tc, not 120 / Tc.
    EXPECT_EQ(state.Tr, 150 / s.Tc);
    EXPECT_EQ(EosPressure(s, 150, 0.5, state.a), P150);
    EXPECT_EQ(state.Coeff2, Coefficient::Coeff2(s, 120, 5));
}

TEST(Model, PressureIsThePengRobinsonFormInItsOwnGrouping) {
    const Substance s = setUp(kSpecies[0]);
    const double T = 150, V = 0.5;  // K, L/mol
    const double a = AttractionAt(s, T).a;
    const double b = s.b;
    // Exact equality pins the denominator's grouping V(V + b) + b(V - b). The expanded form V^2 +
    // 2bV - b^2 can round to different bits.
    EXPECT_EQ(EosPressure(s, T, V, a), R * T / (V - b) - a / (V * (V + b) + b * (V - b)));
    // At large volume the gas is ideal.
    EXPECT_NEAR(EosPressure(s, T, 1e6, a), R * T / 1e6, 1e-11);
}

}  // namespace
