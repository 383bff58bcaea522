// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstddef>

#include "diagrams.h"
#include "peng_robinson.h"
#include "saturation.h"
#include "substances.h"

namespace {

// Only the fields an isochore reads are set; the type, the fixed volume and the grid ends, with
// the rest left at their defaults.
RunInputs isochore(double Vin, double Tinit, double Tfin, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = TP;
    in.Vin = Vin;
    in.Tinit = Tinit;
    in.Tfin = Tfin;
    in.div = div;
    return in;
}

// The run fills div + 1 points, so div 10 gives eleven temperatures.
RunState computed(const Substance& s, const RunInputs& in) {
    RunState state(in.div);
    ComputeIsochore(in, s, state);
    return state;
}

// The saturation state at T (K), from a call of its own.
RunState saturatedAt(const Substance& s, double T) {
    // The attraction is set before the search, and the tolerance is the diagrams' own, so the
    // exact comparisons with the run's saturation values below can hold.
    RunState q(0);
    q.T = T;
    SetAttraction(q, s, T);
    SatPressure(s, q, T, DiagramSatTolerance);
    return q;
}

// Both counters must reach two, so the test fails if the grid never crosses the band edge and only
// one rule gets exercised.
TEST(Isochore, EachPointFollowsTheTwoPhaseRuleInEitherGridDirection) {
    // 5 L/mol lies in the two-phase band at low temperatures only.
    const Substance s = methane();
    const double Vin = 5;  // L/mol
    const WholeNumber div = 10;
    const RunState up = computed(s, isochore(Vin, 100, 200, div));
    const RunState down = computed(s, isochore(Vin, 200, 100, div));
    ASSERT_EQ(up.ErrorFlag, 0);
    ASSERT_EQ(down.ErrorFlag, 0);
    int inside = 0, outside = 0;
    for (std::size_t i = 0; i <= div; ++i) {
        // The grid is formed here as 100 + 10 i, and the exact comparison needs the run to form it
        // the same way.
        const double T = 100 + 10.0 * static_cast<double>(i);
        SCOPED_TRACE(T);
        ASSERT_EQ(up.Temperature[i], T);
        const double eos = EosPressure(s, T, Vin, AttractionAt(s, T).a);
        if (T < s.Tc) {
            const RunState sat = saturatedAt(s, T);
            EXPECT_EQ(up.Temperatureeq[i], T);
            EXPECT_EQ(up.Pressureeq[i], sat.P);
            // Both ends of the band count as inside, which the last test checks on its own.
            const bool inBand = Vin >= sat.Vliq && Vin <= sat.Vgas;
            EXPECT_EQ(up.Pressure[i], inBand ? sat.P : eos);
            ++(inBand ? inside : outside);
        } else {
            EXPECT_EQ(up.Temperatureeq[i], s.Tc);
            EXPECT_EQ(up.Pressureeq[i], s.Pc);
            EXPECT_EQ(up.Pressure[i], eos);
        }
        // An isochore leaves Volume untouched, so every entry stays zero.
        EXPECT_EQ(up.Volume[i], 0.0);
        // A point depends only on its own temperature, not on the grid's direction.
        const std::size_t j = div - i;
        EXPECT_EQ(down.Temperature[j], T);
        EXPECT_EQ(down.Pressure[j], up.Pressure[i]);
        EXPECT_EQ(down.Pressureeq[j], up.Pressureeq[i]);
        EXPECT_EQ(down.Temperatureeq[j], up.Temperatureeq[i]);
    }
    EXPECT_GE(inside, 2);
    EXPECT_GE(outside, 2);
}

TEST(Isochore, PointExactlyAtTcJoinsTheCriticalPoint) {
    const Substance s = methane();
    const double Vin = 0.3;  // L/mol, inside the band below Tc
    // Tc/2 + (Tc/4)*2 is exactly Tc.
    const RunState state = computed(s, isochore(Vin, s.Tc / 2, s.Tc, 2));
    ASSERT_EQ(state.Temperature[2], s.Tc);
    EXPECT_EQ(state.Temperatureeq[2], s.Tc);
    EXPECT_EQ(state.Pressureeq[2], s.Pc);
    // At Tc the reported pressure is the equation of state's value at Vin, even though the
    // saturation entry is Pc.
    EXPECT_EQ(state.Pressure[2], EosPressure(s, s.Tc, Vin, AttractionAt(s, s.Tc).a));
    // Below Tc, inside the band, the isochore is the vapour-pressure curve.
    for (std::size_t i : {0u, 1u}) {
        EXPECT_LT(state.Temperatureeq[i], s.Tc);
        EXPECT_EQ(state.Pressure[i], state.Pressureeq[i]);
    }
}

TEST(Isochore, GridWhollyAboveTcIsCopiesOfTheCriticalPoint) {
    const Substance s = methane();
    const WholeNumber div = 5;
    // With methane's Tc of 190.6 K, every point from 200 to 300 K lies above it.
    const RunState state = computed(s, isochore(0.2, 200, 300, div));
    EXPECT_EQ(state.ErrorFlag, 0);
    // No saturation search ran: its results keep their initial values.
    EXPECT_EQ(state.Vliq, 1.0);
    EXPECT_EQ(state.Vgas, 1.0);
    EXPECT_EQ(state.Peq, 0.0);
    ASSERT_EQ(state.Pressureeq.size(), div + 1);
    for (std::size_t i = 0; i <= div; ++i) {
        EXPECT_EQ(state.Temperatureeq[i], s.Tc);
        EXPECT_EQ(state.Pressureeq[i], s.Pc);
        EXPECT_EQ(state.Volume[i], 0.0);
    }
}

TEST(Isochore, VolumeEqualToASaturatedVolumeCountsAsInside) {
    const Substance s = methane();
    const double T = 150;  // K
    const RunState sat = saturatedAt(s, T);
    for (double Vin : {sat.Vliq, sat.Vgas}) {
        SCOPED_TRACE(Vin);
        // Equal ends with div 1 give two points, both at 150 K, so both must show the saturation
        // pressure.
        const RunState state = computed(s, isochore(Vin, T, T, 1));
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(state.Pressure[i], sat.P);
            EXPECT_EQ(state.Pressureeq[i], sat.P);
        }
    }
}

}  // namespace
