// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "eos_calculus.h"
#include "peng_robinson.h"
#include "phase_envelope.h"
#include "saturation.h"
#include "substances.h"

namespace {

// A light gas, one with a negative acentric factor, water and a heavy hydrocarbon.
const std::vector<Species> kSpecies = {
    kMethane,
    {"hydrogen", 33.2, 12.8, -0.22},
    {"water", 647.1, 217.7, 0.345},
    {"eicosane", 768.0, 11.6, 0.907},
};

CriticalPoint criticalOf(const Substance& s) {
    const auto cp = ModelCriticalPoint(s);
    if (!cp) throw std::runtime_error("no critical point");
    return *cp;
}

// ln phi (Fugcoeff's) of the state at T (K), P (atm) and V (L/mol).
double lnPhi(const Substance& s, double T, double P, double V) {
    RunState state(0);
    state.T = T;
    state.P = P;
    state.Z = P * V / (R * T);
    return std::log(Fugcoeff::fugcoeff(s, state));
}

// The run's saturation at T, as the isotherm computation finds it.
RunState runSaturation(const Substance& s, double T) {
    RunState state(0);
    state.T = T;
    SetAttraction(state, s, T);
    SatPressure(s, state, T, DiagramSatTolerance);
    return state;
}

// The size of each of the two terms whose balance makes dP/dV, atm mol/L.
double slopeScale(const Substance& s, double T, double V) { return R * T / ((V - s.b) * (V - s.b)); }

TEST(EosCalculus, DerivativesAndWorkAgreeWithThePressure) {
    for (const Species& sp : kSpecies) {
        const Substance s = setUp(sp);
        for (double Tr : {0.5, 0.9, 1.3}) {
            for (double v : {1.3, 3.0, 8.0, 60.0}) {
                SCOPED_TRACE(testing::Message() << sp.name << " Tr=" << Tr << " V/b=" << v);
                const double T = Tr * s.Tc;
                const double V = v * s.b;
                const double a = AttractionAt(s, T).a;
                const auto P = [&](double x) { return EosPressure(s, T, x, a); };
                const auto slope = [&](double x) { return EosSlope(s, T, x, a); };
                const double h = 1e-5 * V;
                EXPECT_NEAR(EosSlope(s, T, V, a), (P(V + h) - P(V - h)) / (2 * h), 1e-7 * slopeScale(s, T, V));
                EXPECT_NEAR(EosCurvature(s, T, V, a), (slope(V + h) - slope(V - h)) / (2 * h),
                            1e-7 * slopeScale(s, T, V) / (V - s.b));
                // Simpson's rule over [V, 2V] in ln V, fine enough to be exact here.
                const int n = 2000;
                const double step = std::log(2.0) / n;
                double sum = 0;
                for (int i = 0; i <= n; ++i) {
                    const double x = V * std::exp(i * step);
                    sum += (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2) * P(x) * x;
                }
                const double work = EosWork(s, T, V, 2 * V, a);
                EXPECT_NEAR(work, sum * step / 3, 1e-9 * std::fabs(P(V)) * V + 1e-9 * R * T);
                EXPECT_NEAR(EosWork(s, T, 2 * V, V, a), -work, 1e-13 * std::fabs(work));
            }
        }
    }
}

TEST(ModelCriticalPoint, BothDerivativesVanishNearButNotAtTheInputs) {
    for (const Species& sp : kSpecies) {
        SCOPED_TRACE(sp.name);
        const Substance s = setUp(sp);
        const CriticalPoint cp = criticalOf(s);
        const double a = AttractionAt(s, cp.T).a;
        EXPECT_NEAR(EosSlope(s, cp.T, cp.V, a), 0, 1e-13 * slopeScale(s, cp.T, cp.V));
        EXPECT_NEAR(EosCurvature(s, cp.T, cp.V, a), 0, 1e-12 * slopeScale(s, cp.T, cp.V) / (cp.V - s.b));
        // V/b is the root of v^3 - 3v^2 - 3v - 3 whatever the substance.
        const double v = cp.V / s.b;
        EXPECT_NEAR(((v - 3) * v - 3) * v - 3, 0, 1e-13);
        EXPECT_DOUBLE_EQ(cp.P, EosPressure(s, cp.T, cp.V, a));
        // The rounded constants put it a few 1e-5 below Tc and Pc.
        EXPECT_LT(cp.T, s.Tc);
        EXPECT_GT(cp.T, s.Tc * (1 - 1e-4));
        EXPECT_LT(cp.P, s.Pc);
        EXPECT_GT(cp.P, s.Pc * (1 - 1e-3));

        // A hair below it the isotherm has its loop, at it none.
        const double below = cp.T * (1 - 1e-9);
        EXPECT_TRUE(SpinodalAt(s, cp, below).has_value());
        EXPECT_TRUE(SaturationAt(s, cp, below).has_value());
        EXPECT_FALSE(SpinodalAt(s, cp, cp.T).has_value());
        EXPECT_FALSE(SaturationAt(s, cp, cp.T).has_value());
        // Between the model's critical temperature and Tc there is no loop either.
        EXPECT_FALSE(SaturationAt(s, cp, 0.5 * (cp.T + s.Tc)).has_value());
    }
}

TEST(PhaseEnvelope, DomeHasEqualFugacitiesAndSpinodalFlatSlopeUpToTheCriticalPoint) {
    for (const Species& sp : kSpecies) {
        SCOPED_TRACE(sp.name);
        const Substance s = setUp(sp);
        const auto env = TracePhaseEnvelope(s, 400);
        ASSERT_TRUE(env.has_value());
        const CriticalPoint& cp = env->critical;
        const std::size_t n = env->T.size();
        ASSERT_EQ(n, 400u);
        for (const auto* column : {&env->P, &env->Vliq, &env->Vgas, &env->spinodalVliq, &env->spinodalPliq,
                                   &env->spinodalVgas, &env->spinodalPgas}) {
            ASSERT_EQ(column->size(), n);
        }
        EXPECT_DOUBLE_EQ(env->T.front(), DomeLowestTr * s.Tc);
        // Closes at the critical point, the last point below it within 1e-6 in T/Tc.
        EXPECT_EQ(env->T.back(), cp.T);
        EXPECT_EQ(env->P.back(), cp.P);
        EXPECT_EQ(env->Vliq.back(), cp.V);
        EXPECT_EQ(env->Vgas.back(), cp.V);
        EXPECT_EQ(env->spinodalVliq.back(), cp.V);
        EXPECT_EQ(env->spinodalPgas.back(), cp.P);
        EXPECT_LT(1 - env->T[n - 2] / cp.T, 1e-6);

        for (std::size_t i = 0; i + 1 < n; ++i) {
            SCOPED_TRACE(testing::Message() << "T=" << env->T[i] << " 1-T/Tc=" << 1 - env->T[i] / cp.T);
            const double T = env->T[i];
            const double P = env->P[i];
            const double a = AttractionAt(s, T).a;
            EXPECT_LT(std::fabs(lnPhi(s, T, P, env->Vliq[i]) - lnPhi(s, T, P, env->Vgas[i])), 1e-10);
            // Both are roots at P, to the digits that the repulsion term leaves.
            for (double V : {env->Vliq[i], env->Vgas[i]}) {
                EXPECT_NEAR(EosPressure(s, T, V, a), P, 1e-9 * P + 1e-13 * R * T / (V - s.b));
            }
            for (double V : {env->spinodalVliq[i], env->spinodalVgas[i]}) {
                EXPECT_NEAR(EosSlope(s, T, V, a), 0, 1e-10 * slopeScale(s, T, V));
            }
            EXPECT_EQ(env->spinodalPliq[i], EosPressure(s, T, env->spinodalVliq[i], a));
            EXPECT_EQ(env->spinodalPgas[i], EosPressure(s, T, env->spinodalVgas[i], a));
            EXPECT_LT(env->Vliq[i], env->spinodalVliq[i]);
            EXPECT_LT(env->spinodalVliq[i], env->spinodalVgas[i]);
            EXPECT_LT(env->spinodalVgas[i], env->Vgas[i]);
            EXPECT_GT(env->Vliq[i], s.b);
            // The dome narrows and rises towards the top, with ever closer temperatures.
            EXPECT_LT(T, env->T[i + 1]);
            EXPECT_LT(P, env->P[i + 1]);
            EXPECT_LT(env->Vliq[i], env->Vliq[i + 1]);
            EXPECT_GT(env->Vgas[i], env->Vgas[i + 1]);
            if (i > 0) {
                EXPECT_LE(env->T[i + 1] - T, T - env->T[i - 1]);
            }
        }
    }
}

TEST(PhaseEnvelope, DomeAgreesWithTheRunsSaturationPressure) {
    for (const Species& sp : kSpecies) {
        const Substance s = setUp(sp);
        const CriticalPoint cp = criticalOf(s);
        for (double Tr : {0.6, 0.8, 0.95}) {
            SCOPED_TRACE(testing::Message() << sp.name << " Tr=" << Tr);
            const double T = Tr * s.Tc;
            const RunState run = runSaturation(s, T);
            ASSERT_EQ(run.ErrorFlag, 0);
            const auto sat = SaturationAt(s, cp, T);
            ASSERT_TRUE(sat.has_value());
            // The run stops once its fugacities agree within the tolerance
            // (atm); ln f moves by (Vgas - Vliq) / RT per atm, which bounds
            // how far off its pressure may be. Its volumes carry besides the
            // root solver's 1e-6 in Z.
            const double f = std::exp(lnPhi(s, T, run.P, run.Vgas)) * run.P;  // atm
            const double off = 2 * DiagramSatTolerance / f * R * T / (run.Vgas - run.Vliq);  // atm
            const double a = AttractionAt(s, T).a;
            const double rootOff = 1e-6 * R * T / run.P;  // L/mol
            EXPECT_NEAR(sat->P, run.P, off);
            EXPECT_NEAR(sat->Vliq, run.Vliq, off / std::fabs(EosSlope(s, T, sat->Vliq, a)) + rootOff);
            EXPECT_NEAR(sat->Vgas, run.Vgas, off / std::fabs(EosSlope(s, T, sat->Vgas, a)) + rootOff);
        }
    }
}

TEST(PhaseEnvelope, StartsWhereTheGasVolumeLeavesTheChart) {
    const Substance s = setUp(kMethane);
    const CriticalPoint cp = criticalOf(s);
    const double Vmax = 2.0;  // L/mol
    const auto env = TracePhaseEnvelope(s, 200, Vmax);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(env->T.size(), 200u);
    EXPECT_GT(env->T.front(), DomeLowestTr * s.Tc);
    EXPECT_NEAR(env->Vgas.front(), Vmax, 1e-6 * Vmax);
    for (double V : env->Vgas) EXPECT_LE(V, Vmax);

    // A range that holds the gas volume at 0.4 Tc changes nothing.
    const auto wide = TracePhaseEnvelope(s, 200, 1e4);
    const auto whole = TracePhaseEnvelope(s, 200);
    ASSERT_TRUE(wide && whole);
    EXPECT_EQ(wide->T, whole->T);
    EXPECT_EQ(wide->Vgas, whole->Vgas);

    // A range wholly below the critical volume leaves the critical point alone.
    const auto narrow = TracePhaseEnvelope(s, 200, 0.9 * cp.V);
    ASSERT_TRUE(narrow.has_value());
    EXPECT_EQ(narrow->T, std::vector<double>{cp.T});
    EXPECT_EQ(narrow->spinodalVgas, std::vector<double>{cp.V});
}

TEST(IsothermLoop, AreasAtTheRunsPressureAgreeWithinItsTolerance) {
    for (const Species& sp : kSpecies) {
        const Substance s = setUp(sp);
        const CriticalPoint cp = criticalOf(s);
        for (double Tr : {0.6, 0.8, 0.98}) {
            SCOPED_TRACE(testing::Message() << sp.name << " Tr=" << Tr);
            const double T = Tr * s.Tc;
            const RunState run = runSaturation(s, T);
            ASSERT_EQ(run.ErrorFlag, 0);
            const auto loop = TraceIsothermLoop(s, cp, T, run.P, run.Vliq, run.Vgas, 400);
            ASSERT_TRUE(loop.has_value());
            const auto sp = SpinodalAt(s, cp, T);
            ASSERT_TRUE(sp.has_value());

            const std::vector<double>& V = loop->Volume;
            const std::vector<double>& P = loop->Pressure;
            ASSERT_EQ(P.size(), V.size());
            EXPECT_GE(V.size(), 400u);
            EXPECT_EQ(V.front(), run.Vliq);
            EXPECT_EQ(V.back(), run.Vgas);
            EXPECT_EQ(V[loop->liquidSpinodal], sp->Vliq);
            EXPECT_EQ(V[loop->gasSpinodal], sp->Vgas);
            // Falling, rising, falling: metastable liquid, unstable, metastable gas.
            for (std::size_t i = 0; i + 1 < V.size(); ++i) {
                ASSERT_LT(V[i], V[i + 1]);
                const bool unstable = i >= loop->liquidSpinodal && i < loop->gasSpinodal;
                EXPECT_EQ(P[i + 1] > P[i], unstable) << "at V=" << V[i];
            }

            // Above minus below is RT ln(f_liq / f_gas), and the run's
            // fugacities agree within DiagramSatTolerance atm.
            const double f = std::exp(lnPhi(s, T, run.P, run.Vgas)) * run.P;  // atm
            EXPECT_GT(loop->above, 0);
            EXPECT_GT(loop->below, 0);
            EXPECT_GT(loop->Vmid, sp->Vliq);
            EXPECT_LT(loop->Vmid, sp->Vgas);
            EXPECT_NEAR(EosPressure(s, T, loop->Vmid, AttractionAt(s, T).a), run.P, 1e-9 * run.P);
            EXPECT_NEAR(loop->above, loop->below, R * T * DiagramSatTolerance / f);

            // At the exact saturation pressure they agree to rounding.
            const auto sat = SaturationAt(s, cp, T);
            ASSERT_TRUE(sat.has_value());
            const auto exact = TraceIsothermLoop(s, cp, T, sat->P, sat->Vliq, sat->Vgas, 400);
            ASSERT_TRUE(exact.has_value());
            EXPECT_NEAR(exact->above, exact->below, 1e-11 * exact->above);
        }
    }
}

TEST(IsothermLoop, NoneWithoutATwoPhaseRange) {
    const Substance s = setUp(kMethane);
    const CriticalPoint cp = criticalOf(s);
    const RunState run = runSaturation(s, 150);
    // A supercritical run keeps Vliq = Vgas = 1.
    EXPECT_FALSE(TraceIsothermLoop(s, cp, 0.5 * (cp.T + s.Tc), cp.P, 1, 1, 400).has_value());
    EXPECT_FALSE(TraceIsothermLoop(s, cp, 200, cp.P, 1, 1, 400).has_value());
    // Ends that lie inside the spinodal range are no loop.
    EXPECT_FALSE(TraceIsothermLoop(s, cp, 150, run.P, 1, 1, 400).has_value());
    EXPECT_FALSE(TraceIsothermLoop(s, cp, 150, run.P, run.Vliq, std::numeric_limits<double>::quiet_NaN(), 400));
    // A pressure the loop never crosses three times leaves the areas undefined.
    const auto loop = TraceIsothermLoop(s, cp, 150, 2 * cp.P, run.Vliq, run.Vgas, 50);
    ASSERT_TRUE(loop.has_value());
    EXPECT_TRUE(std::isnan(loop->Vmid));
    EXPECT_TRUE(std::isnan(loop->above));
    EXPECT_TRUE(std::isnan(loop->below));
}

TEST(PhaseEnvelope, ParametersOutsideTheModelGiveNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Species cases[] = {{"zero Tc", 0, 45.4, 0.011}, {"zero Pc", 190.6, 0, 0.011}, {"nan w", 190.6, 45.4, nan},
                             {"negative Pc", 190.6, -45.4, 0.011}};
    for (const Species& sp : cases) {
        SCOPED_TRACE(sp.name);
        Substance s{sp.name, sp.Tc, sp.Pc, sp.w};
        RunState scratch(0);
        SetupSubstance(s, scratch);
        EXPECT_FALSE(ModelCriticalPoint(s).has_value());
        EXPECT_FALSE(TracePhaseEnvelope(s, 400).has_value());
    }
}

}  // namespace
