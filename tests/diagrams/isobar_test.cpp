// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "diagrams.h"
#include "peng_robinson.h"
#include "root_solver.h"
#include "saturation.h"
#include "substances.h"

namespace {

RunInputs isobar(double Pin, double Tinit, double Tfin, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = VT;
    in.Pin = Pin;
    in.Tinit = Tinit;
    in.Tfin = Tfin;
    in.div = div;
    return in;
}

RunState computed(const Substance& s, const RunInputs& in) {
    RunState state(in.div);
    ComputeIsobar(in, s, state);
    return state;
}

// Every volume is a root at its own temperature and the run's working pressure.
void expectRootsAtRunPressure(const Substance& s, const RunState& state) {
    for (std::size_t i = 0; i < state.Volume.size(); ++i) {
        SCOPED_TRACE(i);
        const double T = state.Temperature[i];
        EXPECT_NEAR(EosPressure(s, T, state.Volume[i], AttractionAt(s, T).a), state.P,
                    1e-5 * state.P);
    }
}

void expectUnusedArraysZero(const RunState& state) {
    for (const auto* arr : {&state.Pressure, &state.Pressureeq, &state.Temperatureeq}) {
        for (double x : *arr) EXPECT_EQ(x, 0.0);
    }
}

TEST(Isobar, RisingGridGetsExactlyOnePairAtTeq) {
    const Substance s = methane();
    const WholeNumber div = 10;
    const RunInputs in = isobar(10, 100, 200, div);  // grid 100, 110, ... 200 K
    const RunState state = computed(s, in);
    ASSERT_EQ(state.ErrorFlag, 0);
    ASSERT_EQ(state.Volume.size(), div + 1);
    expectUnusedArraysZero(state);
    EXPECT_NE(state.P, in.Pin);
    EXPECT_LE(std::fabs(state.P - in.Pin), 0.0001);
    ASSERT_GT(state.Teq, 140);
    ASSERT_LT(state.Teq, 150);

    for (std::size_t i = 0; i <= div; ++i) {
        SCOPED_TRACE(i);
        if (i == 4 || i == 5) continue;
        EXPECT_EQ(state.Temperature[i], 100 + 10.0 * static_cast<double>(i));
        const double T = state.Temperature[i];
        EXPECT_NEAR(EosPressure(s, T, state.Volume[i], AttractionAt(s, T).a), state.P, 1e-5 * state.P);
        if (i < 4) {
            EXPECT_LT(state.Volume[i], state.Vliq);
        } else {
            EXPECT_GT(state.Volume[i], state.Vgas);
        }
    }
    EXPECT_EQ(state.Temperature[4], state.Teq);
    EXPECT_EQ(state.Temperature[5], state.Teq);
    EXPECT_EQ(state.Volume[4], state.Vliq);
    EXPECT_EQ(state.Volume[5], state.Vgas);
}

TEST(Isobar, FallingGridIsTheRisingGridInReverse) {
    // 200, 190, ... 100 K holds exactly the temperatures of 100, 110, ... 200 K,
    // so the falling isobar read backwards is the rising one, pair included.
    const Substance s = methane();
    const WholeNumber div = 10;
    const RunState up = computed(s, isobar(10, 100, 200, div));
    const RunState down = computed(s, isobar(10, 200, 100, div));
    ASSERT_EQ(down.ErrorFlag, 0);
    expectUnusedArraysZero(down);
    for (std::size_t i = 0; i <= div; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(down.Temperature[i], up.Temperature[div - i]);
        EXPECT_EQ(down.Volume[i], up.Volume[div - i]);
    }
    // The gas branch runs down to (Vgas, Teq), then the segment, then the liquid.
    EXPECT_EQ(down.Volume[5], down.Vgas);
    EXPECT_EQ(down.Volume[6], down.Vliq);
    EXPECT_EQ(down.Temperature[5], down.Teq);
    EXPECT_EQ(down.Temperature[6], down.Teq);
}

TEST(Isobar, GridPointExactlyAtTeqIsTheGasEndOfThePair) {
    const Substance s = methane();
    const double Teq = computed(s, isobar(10, 100, 200, 10)).Teq;
    // Teq/2 + (Teq - Teq/2) is exactly Teq, so the last point sits on it.
    const RunState state = computed(s, isobar(10, Teq / 2, Teq, 1));
    ASSERT_EQ(state.Teq, Teq);
    EXPECT_EQ(state.Temperature[0], Teq);
    EXPECT_EQ(state.Temperature[1], Teq);
    EXPECT_EQ(state.Volume[0], state.Vliq);
    EXPECT_EQ(state.Volume[1], state.Vgas);

    // On a falling grid the point at Teq is the gas end as well, now first.
    const RunState down = computed(s, isobar(10, Teq, Teq / 2, 1));
    EXPECT_EQ(down.Temperature[0], Teq);
    EXPECT_EQ(down.Temperature[1], Teq);
    EXPECT_EQ(down.Volume[0], down.Vgas);
    EXPECT_EQ(down.Volume[1], down.Vliq);
}

TEST(Isobar, AtAndAbovePcThereIsNoSearchAndNoPair) {
    const Substance s = methane();
    const WholeNumber div = 10;
    for (double Pin : {s.Pc, 60.0}) {
        SCOPED_TRACE(Pin);
        const RunState state = computed(s, isobar(Pin, 150, 250, div));
        EXPECT_EQ(state.ErrorFlag, 0);
        EXPECT_EQ(state.P, Pin);
        EXPECT_EQ(state.Teq, s.Tc);
        EXPECT_EQ(state.Vliq, 1.0);
        EXPECT_EQ(state.Vgas, 1.0);
        expectUnusedArraysZero(state);
        expectRootsAtRunPressure(s, state);
        for (std::size_t i = 0; i <= div; ++i) {
            EXPECT_EQ(state.Temperature[i], 150 + 10.0 * static_cast<double>(i));
        }
    }
    // Above Pc every point is the gas-start root, its volume formed as ((Z R) T) / P.
    const RunState above = computed(s, isobar(60, 150, 250, div));
    for (std::size_t i = 0; i <= div; ++i) {
        const double T = above.Temperature[i];
        RunState q(0);
        SetCoefficients(q, s, T, 60);
        q.Ztemp = EqSolver::GasStart;
        const double Z = EqSolver::solver(q);
        EXPECT_EQ(above.Volume[i], ((Z * R) * T) / 60.0);
    }
    // At Pc the points below Tc start liquid-like: a dense volume at 150 K.
    EXPECT_LT(computed(s, isobar(s.Pc, 150, 250, div)).Volume[0], s.Vc);
}

}  // namespace
