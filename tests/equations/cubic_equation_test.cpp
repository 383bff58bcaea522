// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cubic_envelope.h"
#include "cubic_equation.h"
#include "eos_calculus.h"
#include "peng_robinson.h"
#include "phase_envelope.h"
#include "root_solver.h"
#include "saturation.h"
#include "substances.h"

namespace {

// Hydrogen brings a negative acentric factor, and eicosane one of 0.907, above the 0.491 where the
// 1978 Peng-Robinson fit departs from the 1976 one.
const std::vector<Species> kSpecies = {
    kMethane,
    {"hydrogen", 33.2, 12.8, -0.22},
    {"water", 647.1, 217.7, 0.345},
    {"eicosane", 768.0, 11.6, 0.907},
};

// The generic form with the program's own Peng-Robinson constants and m.
CubicModel genericPr(const Substance& s) {
    // The substance's own m is passed in, so any difference found below comes from the generic
    // form and not from a second computation of m.
    return MakeCubicModel(ConstantsOf(Equation::PengRobinson), s.m, s.Tc, s.Pc, s.w);
}

// Relative to the expected value, so an expected value of exactly zero would require exact
// equality.
void expectNear(double expected, double actual, double relative, const char* what) {
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

// The relative tolerance for quantities that should agree to rounding alone.
constexpr double Same = 1e-12;

TEST(GenericCubic, GivenPengRobinsonsConstantsReproducesTheModel) {
    for (const Species& sp : kSpecies) {
        SCOPED_TRACE(sp.name);
        const Substance s = setUp(sp);
        const CubicModel g = genericPr(s);
        expectNear(s.b, g.b, Same, "b");
        // Tr 1.3 takes in a supercritical isotherm as well as three below the critical
        // temperature.
        for (double Tr : {0.45, 0.7, 0.95, 1.3}) {
            const double T = Tr * s.Tc;
            const double a = AttractionAt(s, T).a;
            expectNear(a, CubicAttraction(g, T), Same, "a");
            // Volumes from just above the co-volume (1.2 b) out to 1e4 b, where the gas is nearly
            // ideal.
            for (double Vb : {1.2, 2.5, 6.0, 40.0, 1e4}) {
                const double V = Vb * s.b;
                const double P = EosPressure(s, T, V, a);
                // P is a difference of two large terms: near a zero crossing its relative error
                // blows up, so it is compared only when |P| exceeds a thousandth of the ideal-gas
                // RT/V. Slope and work are compared everywhere.
                if (std::fabs(P) > 1e-3 * R * T / V) expectNear(P, CubicPressure(g, T, V, a), Same, "P");
                expectNear(EosSlope(s, T, V, a), CubicSlope(g, T, V, a), 1e-11, "dP/dV");
                expectNear(EosWork(s, T, V, 1.7 * V, a), CubicWork(g, T, V, 1.7 * V, a), 1e-11, "work");
            }
            for (double Pr : {0.01, 0.3, 1.5}) {
                const double P = Pr * s.Pc;
                const ZCubic c = CubicCoefficients(g, T, P, a);
                expectNear(Coefficient::Coeff2(s, T, P), c.c2, Same, "c2");
                expectNear(Coefficient::Coeff1(s, T, P), c.c1, 1e-11, "c1");
                expectNear(Coefficient::Coeff0(s, T, P), c.c0, 1e-11, "c0");
                // OuterRoot reads the coefficients from this state, so SetCoefficients must fill
                // it for this (T, P) first.
                RunState state(0);
                SetCoefficients(state, s, T, P);
                const ZRoots roots = CubicRoots(c);
                ASSERT_GE(roots.count, 1);
                // false must give the smallest root, index 0 of the sorted roots; true the
                // largest, index count - 1.
                for (bool largest : {false, true}) {
                    const double Z = OuterRoot(state, c.B, largest);
                    expectNear(Z, roots.Z[largest ? roots.count - 1 : 0], 1e-11, "root");
                    // fugcoeff reads T, P and Z from the state, so they are set for the root just
                    // chosen before each call.
                    state.T = T;
                    state.P = P;
                    state.Z = Z;
                    expectNear(std::log(Fugcoeff::fugcoeff(s, state)), CubicLnPhi(g, c, Z), 1e-11, "ln phi");
                }
            }
        }
        // The substance's critical point and the generic model's must agree to rounding before the
        // saturation solves, which take it as their starting point, are compared.
        const auto critical = ModelCriticalPoint(s);
        const auto own = CubicCriticalPoint(g);
        ASSERT_TRUE(critical && own);
        expectNear(critical->T, own->T, Same, "Tcrit");
        expectNear(critical->P, own->P, Same, "Pcrit");
        expectNear(critical->V, own->V, Same, "Vcrit");
        // Tr 0.999 tests the solvers right next to the critical point, where the two phases nearly
        // merge.
        for (double Tr : {0.45, 0.7, 0.9, 0.999}) {
            const double T = Tr * critical->T;
            const auto sat = SaturationAt(s, *critical, T);
            const auto gen = CubicSaturationAt(g, *own, T);
            ASSERT_TRUE(sat && gen);
            expectNear(sat->P, gen->P, Same, "Psat");
            expectNear(sat->Vliq, gen->Vliq, Same, "Vliq");
            expectNear(sat->Vgas, gen->Vgas, Same, "Vgas");
            const auto sp = SpinodalAt(s, *critical, T);
            const auto gsp = CubicSpinodalAt(g, *own, T);
            ASSERT_TRUE(sp && gsp);
            expectNear(sp->Vliq, gsp->Vliq, Same, "spinodal Vliq");
            expectNear(sp->Vgas, gsp->Vgas, Same, "spinodal Vgas");
            const auto Tsat = SaturationTemperatureAt(s, *critical, sat->P);
            const auto gTsat = CubicSaturationTemperatureAt(g, *own, sat->P);
            ASSERT_TRUE(Tsat && gTsat);
            expectNear(Tsat->T, gTsat->T, Same, "Tsat");
        }
    }
}

// Each equation's critical point at its own (Tc, Pc): exactly for van der
// Waals, whose constants are exact; within the rounding of the five-digit
// constants for the others.
TEST(GenericCubic, CriticalPointOfEachEquation) {
    // Zc and its tolerance are separate from the T and P tolerance, since the equation's own Zc is
    // fixed by its constants, not by the species.
    struct Case {
        Equation equation;
        double tolerance;  // relative, on T and P
        double Zc;         // Pc Vc / (R Tc) of the equation
        double ZcTolerance;
    };
    // Van der Waals to 1e-13; the Redlich-Kwong pair to 2e-5; Peng-Robinson to 1e-4, the roughest
    // of the rounded constants.
    const Case cases[] = {
        {Equation::VanDerWaals, 1e-13, 3.0 / 8.0, 1e-13},
        {Equation::RedlichKwong, 2e-5, 1.0 / 3.0, 2e-5},
        {Equation::SoaveRedlichKwong, 2e-5, 1.0 / 3.0, 2e-5},
        // Peng-Robinson's constants are rounded to three and four digits.
        {Equation::PengRobinson, 1e-4, 0.307401, 1e-4},
        {Equation::PengRobinson78, 1e-4, 0.307401, 1e-4},
    };
    for (const Case& c : cases) {
        for (const Species& sp : kSpecies) {
            SCOPED_TRACE(std::string(EquationKey(c.equation)) + " " + sp.name);
            const CubicModel model = MakeCubicModel(c.equation, sp.Tc, sp.Pc, sp.w);
            const auto cp = CubicCriticalPoint(model);
            ASSERT_TRUE(cp);
            expectNear(sp.Tc, cp->T, c.tolerance, "Tcrit");
            // The pressure is allowed three times the temperature's tolerance.
            expectNear(sp.Pc, cp->P, 3 * c.tolerance, "Pcrit");
            expectNear(c.Zc, cp->P * cp->V / (R * cp->T), c.ZcTolerance, "Zc");
            // A horizontal inflection there.
            const double a = CubicAttraction(model, cp->T);
            // Slope times V and curvature times V squared both come out as pressures, so each is
            // held below 1e-9 of the critical pressure whatever the units.
            EXPECT_LT(std::fabs(CubicSlope(model, cp->T, cp->V, a)) * cp->V, 1e-9 * cp->P);
            EXPECT_LT(std::fabs(CubicCurvature(model, cp->T, cp->V, a)) * cp->V * cp->V, 1e-9 * cp->P);
        }
    }
}

// Each real root Z of the cubic, turned into a volume V = Z R T / P, must give back the pressure
// it was solved at.
TEST(GenericCubic, RootsAreTheStatesOfThePressure) {
    for (Equation e : AllEquations) {
        for (const Species& sp : kSpecies) {
            SCOPED_TRACE(std::string(EquationKey(e)) + " " + sp.name);
            const CubicModel model = MakeCubicModel(e, sp.Tc, sp.Pc, sp.w);
            for (double Tr : {0.6, 0.9, 1.5}) {
                const double T = Tr * sp.Tc;
                const double a = CubicAttraction(model, T);
                // Reduced pressures from 0.001 to 3, crossing the dome and going beyond the
                // critical pressure.
                for (double Pr : {0.001, 0.2, 0.6, 3.0}) {
                    const double P = Pr * sp.Pc;
                    const ZRoots roots = CubicRoots(CubicCoefficients(model, T, P, a));
                    ASSERT_GE(roots.count, 1);
                    for (int k = 0; k < roots.count; ++k) {
                        const double V = roots.Z[k] * R * T / P;
                        // The tolerance adds the attractive term a / denominator to P, since the
                        // pressure is found as a difference and can be far smaller than either of
                        // its terms.
                        EXPECT_NEAR(CubicPressure(model, T, V, a), P, 1e-9 * (P + a / CubicDenominator(model, V)));
                    }
                }
            }
        }
    }
}

TEST(GenericCubic, KeysAndNames) {
    // Each key must map back to its own equation.
    for (Equation e : AllEquations) EXPECT_EQ(EquationOfKey(EquationKey(e)), e);
    EXPECT_STREQ(EquationName(Equation::SoaveRedlichKwong), "Soave-Redlich-Kwong");
    // EquationOfKey gives an empty result for "PR" and for the empty string.
    EXPECT_FALSE(EquationOfKey("PR"));
    EXPECT_FALSE(EquationOfKey(""));
    // The 1978 fit differs from the 1976 one only above w = 0.491.
    EXPECT_EQ(MakeCubicModel(Equation::PengRobinson78, 500, 30, 0.4).m,
              MakeCubicModel(Equation::PengRobinson, 500, 30, 0.4).m);
    EXPECT_NE(MakeCubicModel(Equation::PengRobinson78, 500, 30, 0.9).m,
              MakeCubicModel(Equation::PengRobinson, 500, 30, 0.9).m);
}

// A family checked against a rival's co-volume needs no second check against
// the model's: no rival's b is smaller.
TEST(GenericCubic, NoRivalsCoVolumeIsBelowTheModels) {
    // Peng-Robinson's co-volume for this (Tc, Pc) is the floor; each other equation's b must reach
    // it or lie above it.
    const double model = MakeCubicModel(Equation::PengRobinson, 305.3, 48.2, 0.099).b;  // L/mol
    for (Equation e : AllEquations) EXPECT_GE(MakeCubicModel(e, 305.3, 48.2, 0.099).b, model) << EquationKey(e);
}
}  // namespace
