// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "diagrams.h"
#include "peng_robinson.h"
#include "root_solver.h"
#include "saturation.h"
#include "substances.h"

namespace {

// Only the fields an isotherm reads are set; the temperature, the two end pressures and div.
RunInputs isotherm(double Tin, double Pinit, double Pfin, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Tin = Tin;
    in.Pinit = Pinit;
    in.Pfin = Pfin;
    in.div = div;
    return in;
}

// Molar volume (L/mol) of the root at (T, P) from `start`, as the isotherm forms it.
double rootVolume(const Substance& s, double T, double P, double start) {
    // A start of 0.0001 leads to the liquid-like root and 1000 to the gas-like one, as the calls
    // below use them; V is then R T Z / P.
    RunState q(0);
    SetCoefficients(q, s, T, P);
    q.Ztemp = start;
    return ((R * T) * EqSolver::solver(q)) / P;
}

RunState computed(const Substance& s, const RunInputs& in) {
    RunState state(in.div);
    ComputeIsotherm(in, s, state);
    return state;
}

// All five arrays must hold div + 1 entries, and only Volume and Pressure may carry values.
void expectUnusedArraysZero(const RunState& state, WholeNumber div) {
    const std::size_t n = static_cast<std::size_t>(div) + 1;
    for (const auto* arr : {&state.Volume, &state.Pressure, &state.Temperature, &state.Pressureeq,
                            &state.Temperatureeq}) {
        EXPECT_EQ(arr->size(), n);
    }
    for (const auto* arr : {&state.Temperature, &state.Pressureeq, &state.Temperatureeq}) {
        for (double x : *arr) EXPECT_EQ(x, 0.0);
    }
}

// The grid before the two-phase edits, rebuilt from its two end volumes.
double gridVolume(double Vinit, double Vfin, WholeNumber div, std::size_t i) {
    // The last point is Vinit + step × div, which may differ from Vfin by rounding, so it is
    // rebuilt the same way the run builds it.
    return Vinit + ((Vfin - Vinit) / static_cast<double>(div)) * static_cast<double>(i);
}

TEST(Isotherm, TwoPhaseBandBecomesOneFlatLineOnRisingAndFallingGrids) {
    const Substance s = methane();
    const double T = 150;  // K
    struct Case {
        const char* what;
        double Pinit, Pfin;  // atm
    };
    for (const Case c : {Case{"rising volumes", 5, 20}, Case{"falling volumes", 20, 5}}) {
        SCOPED_TRACE(c.what);
        const WholeNumber div = 20;
        const RunInputs in = isotherm(T, c.Pinit, c.Pfin, div);
        const RunState state = computed(s, in);
        ASSERT_EQ(state.ErrorFlag, 0);
        expectUnusedArraysZero(state, div);
        EXPECT_EQ(state.T, T);
        EXPECT_EQ(state.P, c.Pinit);
        EXPECT_NEAR(state.Peq, 10.3, 0.3);

        // The grid starts at the volume for Pfin. For 5 → 20 atm, Vinit is the liquid root at 20
        // atm and Vfin the gas root at 5 atm, so the volumes rise; swapping the pressures makes
        // them fall.
        const double Vinit = rootVolume(s, T, c.Pfin, c.Pfin >= state.Peq ? 0.0001 : 1000);
        const double Vfin = rootVolume(s, T, c.Pinit, c.Pinit > state.Peq ? 0.0001 : 1000);
        std::vector<std::size_t> band;
        for (std::size_t i = 0; i <= div; ++i) {
            const double g = gridVolume(Vinit, Vfin, div, i);
            // This count takes Vgas as inside, but the check below does not, so a grid point
            // exactly at Vgas keeps its own pressure.
            if (state.Vliq <= g && g <= state.Vgas) band.push_back(i);
        }
        ASSERT_GE(band.size(), 3u);
        // The band point next to the gas branch closes the line, so that in
        // index order the curve never doubles back.
        const std::size_t closing = Vinit < Vfin ? band.back() : band.front();
        for (std::size_t i = 0; i <= div; ++i) {
            SCOPED_TRACE(i);
            const double g = gridVolume(Vinit, Vfin, div, i);
            const bool inBand = state.Vliq <= g && g < state.Vgas;
            if (inBand && i == closing) {
                EXPECT_EQ(state.Volume[i], state.Vgas);
                EXPECT_EQ(state.Pressure[i], state.Peq);
            } else if (inBand) {
                EXPECT_EQ(state.Volume[i], state.Vliq);
                EXPECT_EQ(state.Pressure[i], state.Peq);
            } else {
                EXPECT_EQ(state.Volume[i], g);
                // Points off the band keep their grid volume and the equation-of-state pressure at
                // the run's attraction.
                EXPECT_EQ(state.Pressure[i], EosPressure(s, T, g, state.a));
            }
        }
        // Drawn in index order: one branch, the segment at Peq, the other branch.
        int turns = 0;
        double direction = 0;
        // Repeated Vliq steps are zero and skipped; the first nonzero step has no earlier
        // direction, so only a sign change after it counts as a turn.
        for (std::size_t i = 1; i <= div; ++i) {
            const double step = state.Volume[i] - state.Volume[i - 1];
            if (step == 0) continue;
            if (direction * step < 0) ++turns;
            direction = step;
        }
        EXPECT_EQ(turns, 0);
        // The end points are the states at the two input pressures.
        EXPECT_NEAR(state.Pressure[0], c.Pfin, 1e-4);
        EXPECT_NEAR(state.Pressure[div], c.Pinit, 1e-4);
    }
}

TEST(Isotherm, GridVolumeExactlyAtVgasKeepsItsOwnPressure) {
    // Found by search: with these inputs the last grid volume is exactly the
    // saturated gas volume at 150 K.
    const Substance s = methane();
    const WholeNumber div = 6;
    // Pinit lies below Peq, so its volume is the gas root, while Pfin at 30 atm gives the liquid
    // root.
    const RunInputs in = isotherm(150, 0x1.4a85e5faf5e6p+3, 30, div);
    const RunState state = computed(s, in);
    const double Vinit = rootVolume(s, 150, in.Pfin, 0.0001);
    const double Vfin = rootVolume(s, 150, in.Pinit, 1000);
    ASSERT_LT(in.Pinit, state.Peq);
    // If solver changes move the last grid point off Vgas, this stops the test instead of letting
    // it check nothing.
    ASSERT_EQ(gridVolume(Vinit, Vfin, div, div), state.Vgas) << "the constructed case no longer hits Vgas";

    EXPECT_EQ(state.Volume[div], state.Vgas);
    EXPECT_EQ(state.Pressure[div], EosPressure(s, 150, state.Vgas, state.a));
    EXPECT_NE(state.Pressure[div], state.Peq);
    int flat = 0;
    // Points 1 to 5 must all be flat at Vliq; none becomes the closing Vgas point, because the
    // only candidate was index 6, which sits exactly on Vgas.
    for (std::size_t i = 1; i < div; ++i) {
        if (state.Volume[i] == state.Vliq && state.Pressure[i] == state.Peq) ++flat;
    }
    EXPECT_EQ(flat, div - 1);
    EXPECT_LT(state.Volume[0], state.Vliq);
}

TEST(Isotherm, AtOrAboveTcThePlainIsothermIsKept) {
    const Substance s = methane();
    // At and above Tc no search runs: Peq is set to Pc, and Vliq and Vgas keep 1.0.
    for (double T : {s.Tc, 1.3 * s.Tc}) {
        SCOPED_TRACE(T);
        const WholeNumber div = 10;
        const RunState state = computed(s, isotherm(T, 10, 80, div));
        EXPECT_EQ(state.ErrorFlag, 0);
        EXPECT_EQ(state.Peq, s.Pc);
        EXPECT_EQ(state.Vliq, 1.0);
        EXPECT_EQ(state.Vgas, 1.0);
        expectUnusedArraysZero(state, div);
        for (std::size_t i = 0; i <= div; ++i) {
            // The grid is rebuilt from the run's own end volumes, so exact equality means no point
            // was moved onto a flat line.
            EXPECT_EQ(state.Volume[i], gridVolume(state.Volume[0], state.Volume[div], div, i));
            EXPECT_EQ(state.Pressure[i], EosPressure(s, T, state.Volume[i], state.a));
        }
        // Index 0 is the high-pressure end, 80 atm, and the last index is 10 atm.
        EXPECT_NEAR(state.Pressure[0], 80, 1e-3);
        EXPECT_NEAR(state.Pressure[div], 10, 1e-3);
    }
}

}  // namespace
