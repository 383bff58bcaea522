// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "peng_robinson.h"
#include "root_solver.h"
#include "saturation.h"
#include "substances.h"

namespace {

// A run with SatPressure done at T (K).
RunState saturatedAt(const Substance& s, double T, double tolerance = DiagramSatTolerance) {
    RunState state(0);
    state.T = T;
    SetAttraction(state, s, T);
    SatPressure(s, state, T, tolerance);
    return state;
}

// Fugacity (atm) of the root that `start` picks at the run's T and the given P.
double fugacity(const Substance& s, RunState state, double P, double start) {
    state.P = P;
    SetCoefficients(state, s, state.T, P);
    state.Ztemp = start;
    state.Z = EqSolver::solver(state);
    return Fugcoeff::fugcoeff(s, state) * P;
}

TEST(SatPressure, LiquidAndGasFugacitiesAgreeAtTheSaturationPressure) {
    const Species species[] = {kMethane,
                               {"ethane", 305.3, 48.1, 0.099},
                               {"water", 647.1, 217.7, 0.345},
                               {"nitrogen", 126.2, 33.5, 0.037}};
    for (const Species& sp : species) {
        const Substance s = setUp(sp);
        for (double Tr : {0.5, 0.7, 0.9, 0.98}) {
            SCOPED_TRACE(testing::Message() << sp.name << " T/Tc=" << Tr);
            const double T = Tr * s.Tc;
            const RunState state = saturatedAt(s, T);
            ASSERT_EQ(state.ErrorFlag, 0);
            ASSERT_GT(state.P, 0);
            ASSERT_LT(state.P, s.Pc);
            EXPECT_LT(state.Zliq, state.Zgas);
            EXPECT_LT(state.Vliq, state.Vgas);
            EXPECT_GT(state.Vliq, s.b);
            const double fLiq = fugacity(s, state, state.P, EqSolver::LiquidStart);
            const double fGas = fugacity(s, state, state.P, EqSolver::GasStart);
            EXPECT_NEAR(fLiq, fGas, 1e-5 * state.P + 1e-6);
        }
    }
}

TEST(SatPressure, MethaneAt150KIsNearItsMeasuredVapourPressure) {
    const Substance s = setUp(kMethane);
    const RunState state = saturatedAt(s, 150);
    EXPECT_EQ(state.ErrorFlag, 0);
    EXPECT_NEAR(state.P, 10.3, 0.03 * 10.3);
    // Pinned bits (P = 10.328845122770815 atm): a regrouped formula, a fused multiply-add or a changed
    // flag anywhere in the model shows up here first.
    EXPECT_EQ(state.P, 0x1.4a85e634f7fep+3) << std::hexfloat << state.P;
    EXPECT_EQ(state.a, 0x1.57c5216dec613p+1) << std::hexfloat << state.a;
    EXPECT_EQ(s.Vc, 0x1.c5718417961f1p-4) << std::hexfloat << s.Vc;
    EXPECT_EQ(state.Vliq, ((state.Zliq * R) * 150) / state.P);
    EXPECT_EQ(state.Vgas, ((state.Zgas * R) * 150) / state.P);
}

TEST(SatPressure, AboveTheModelsCriticalTemperatureThereIsNoSaturatedState) {
    // Both starts find the one root there: equal fugacities, but one state.
    const Substance s = setUp(kMethane);
    for (double T : {1.05 * s.Tc, 0.5 * (s.Tcrit + s.Tc)}) {
        SCOPED_TRACE(T);
        const RunState state = saturatedAt(s, T);
        EXPECT_EQ(state.ErrorFlag, 1);
        EXPECT_NE(state.ErrorWhere.find("has no two phases"), std::string::npos) << state.ErrorWhere;
    }
}

TEST(SatPressure, AnIterationThatCannotMeetItsToleranceEndsOnTheModelsState) {
    // A negative tolerance is never met: the iteration gives up, and the
    // bracketed solve takes over without marking the run failed.
    const Substance s = setUp(kMethane);
    const double T = 0.6 * s.Tc;  // K
    const RunState capped = saturatedAt(s, T, -1);
    const RunState plain = saturatedAt(s, T);
    EXPECT_EQ(capped.ErrorFlag, 0);
    EXPECT_NEAR(capped.P, plain.P, 1e-6 * plain.P);
    EXPECT_NEAR(capped.Vliq, plain.Vliq, 1e-6 * plain.Vliq);
    EXPECT_NEAR(capped.Vgas, plain.Vgas, 1e-5 * plain.Vgas);
}

TEST(Fugcoeff, IdealGasLimitAndLogarithmGuards) {
    const Substance s = setUp(kMethane);
    RunState state(0);
    state.T = 300;
    state.P = 1e-6;
    state.Z = 1;
    EXPECT_NEAR(Fugcoeff::fugcoeff(s, state), 1.0, 1e-8);
    EXPECT_EQ(state.ErrorFlag, 0);

    const double B = Coefficient::ParamB(s, 150, 10);
    for (double Z : {B / 2, B, 0.0, -1.0}) {
        SCOPED_TRACE(Z);
        RunState bad(0);
        bad.T = 150;
        bad.P = 10;
        bad.Z = Z;
        EXPECT_FALSE(std::isfinite(Fugcoeff::fugcoeff(s, bad)));
        EXPECT_EQ(bad.ErrorFlag, 1);
    }
}

TEST(SatTemperature, FindsTheTemperatureWhoseSaturationPressureIsPin) {
    const Substance s = setUp(kMethane);
    for (double Tr : {0.6, 0.787, 0.95}) {
        const double T = Tr * s.Tc;
        SCOPED_TRACE(T);
        const double Pin = saturatedAt(s, T).P;
        RunState state(0);
        SatTemperature(s, state, Pin);
        EXPECT_EQ(state.ErrorFlag, 0);
        EXPECT_LE(std::fabs(state.P - Pin), 0.0001);
        EXPECT_EQ(state.Teq, state.T);
        EXPECT_NEAR(state.Teq, T, 0.05);
        EXPECT_LT(state.Vliq, state.Vgas);
    }
}

TEST(SatTemperature, MethaneAt10Point3AtmBoilsNear150K) {
    const Substance s = setUp(kMethane);
    RunState state(0);
    SatTemperature(s, state, 10.3);
    EXPECT_EQ(state.ErrorFlag, 0);
    EXPECT_NEAR(state.Teq, 150, 1.0);
}

TEST(SatTemperature, NonPositiveTrialTemperatureEndsTheSearchWithErrorFlag) {
    // Far below the saturation curve the line through the critical point
    // sends the next trial temperature below 0 K.
    const Substance s = setUp(kMethane);
    RunState state(0);
    SatTemperature(s, state, -100);
    EXPECT_EQ(state.ErrorFlag, 1);
    EXPECT_GT(state.Teq, 0);
    EXPECT_TRUE(std::isfinite(state.P));
    EXPECT_TRUE(std::isfinite(state.Vliq));
    EXPECT_TRUE(std::isfinite(state.Vgas));
}

}  // namespace
