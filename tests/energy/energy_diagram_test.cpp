// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cubic_envelope.h"
#include "energy_diagram.h"
#include "measured_width.h"
#include "substance_library.h"

namespace {

EnergyModel modelOf(const char* name) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, c->Tc, c->Pc, c->w);
    return *MakeEnergyModel(m, *c->idealGasCp, 0, Reference::Ideal, 0).energy;
}

EnergyDiagram diagramOf(const char* name, EnergyChart chart, const std::string& families = {}, bool continuation = false) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const auto d = ComputeEnergyDiagram(modelOf(name), {chart, NaN, NaN, NaN, NaN, families, {}, {}, continuation, false});
    EXPECT_TRUE(std::holds_alternative<EnergyDiagram>(d));
    return std::get<EnergyDiagram>(d);
}

}  // namespace

TEST(EnergyDiagram, DomeAndIsolinesHoldTheirQuantities) {
    const EnergyDiagram d = diagramOf("Propane", EnergyChart::PH, "Tsvx");
    // The dome: T (sGas - sLiq) = hGas - hLiq, closing at the critical point.
    for (std::size_t i = 0; i + 1 < d.dome.T.size(); ++i) {
        const double heat = d.dome.hGas[i] - d.dome.hLiq[i];
        EXPECT_NEAR(d.dome.T[i] * (d.dome.sGas[i] - d.dome.sLiq[i]), heat, 1e-9 * std::fabs(heat) + 1e-9);
        EXPECT_LT(d.dome.P[i], d.Pc);
    }
    EXPECT_EQ(d.dome.T.back(), d.Tc);
    EXPECT_EQ(d.dome.hLiq.back(), d.hc);
    int families[128] = {};
    for (const Isoline& line : d.isolines) {
        ++families[static_cast<unsigned char>(line.quantity)];
        for (std::size_t i = 0; i < line.T.size(); ++i) {
            if (line.quantity == 'T') {
                EXPECT_EQ(line.T[i], line.value);
            } else if (line.quantity == 's') {
                EXPECT_NEAR(line.s[i], line.value, 1e-9 * (1 + std::fabs(line.value)));
            }
            // Pressure along every line lies inside the chart, and the states are finite.
            EXPECT_TRUE(std::isfinite(line.h[i]) && std::isfinite(line.s[i]));
        }
    }
    for (const char q : {'T', 's', 'v'}) {
        EXPECT_GE(families[static_cast<unsigned char>(q)], 8) << q;
        EXPECT_LE(families[static_cast<unsigned char>(q)], 15) << q;
    }
    EXPECT_EQ(families[static_cast<unsigned char>('x')], 9);
}

TEST(EnergyDiagram, SubcriticalIsothermCrossesTheDomeFlat) {
    const EnergyDiagram d = diagramOf("Propane", EnergyChart::PH, "T");
    const Isoline* line = nullptr;
    for (const Isoline& l : d.isolines)
        if (l.value == 300) line = &l;
    ASSERT_NE(line, nullptr);
    // Two points at one pressure: the saturated gas, then the liquid, a heat of vaporization apart.
    int flat = 0;
    for (std::size_t i = 0; i + 1 < line->P.size(); ++i) {
        if (line->P[i] != line->P[i + 1]) continue;
        ++flat;
        const double heat = line->h[i] - line->h[i + 1];
        EXPECT_NEAR(300 * (line->s[i] - line->s[i + 1]), heat, 1e-9 * heat);
        EXPECT_GT(heat / 1000, 10);  // kJ/mol: propane at 300 K, about 14.8
        EXPECT_LT(heat / 1000, 20);
    }
    EXPECT_EQ(flat, 1);
}

TEST(EnergyDiagram, RoundValues) {
    struct Case {
        double lo, hi;
        double first, step;
    };
    for (const Case& c : {Case{184.9, 554.7, 200, 50}, Case{-0.3, 0.9, -0.3, 0.1}, Case{-27000, 25000, -25000, 5000}}) {
        const std::vector<double> v = RoundValues(c.lo, c.hi);
        ASSERT_GE(v.size(), 8u);
        ASSERT_LE(v.size(), 15u);
        EXPECT_EQ(v.front(), c.first);
        EXPECT_NEAR(v[1] - v[0], c.step, 1e-9);
    }
    const std::vector<double> log = RoundLogValues(0.0756, 125.8);
    EXPECT_EQ(log.front(), 0.1);
    EXPECT_EQ(log.back(), 100);
    EXPECT_GE(log.size(), 8u);
}

// Inside the dome each continuation is the equation's own state: on P-h the
// isotherm's loop, on T-s a temperature at which the equation gives the
// isobar's pressure; metastable from a saturated phase to its spinodal,
// unstable between the spinodals, where the pressure rises with volume.
TEST(EnergyDiagram, ContinuationsInsideTheDome) {
    const EnergyModel e = modelOf("Propane");
    for (const EnergyChart chart : {EnergyChart::PH, EnergyChart::TS}) {
        const EnergyDiagram d = diagramOf("Propane", chart, chart == EnergyChart::PH ? "T" : "P", true);
        ASSERT_FALSE(d.continuations.empty());
        int unstable = 0, metastable = 0;
        for (const Continuation& piece : d.continuations) {
            (piece.unstable ? unstable : metastable)++;
            for (std::size_t i = 0; i < piece.T.size(); ++i) {
                const double a = CubicAttraction(e.model, piece.T[i]);
                EXPECT_NEAR(CubicPressure(e.model, piece.T[i], piece.V[i], a), piece.P[i], 1e-7 * piece.P[i]);
                const StateEnergy s = EnergyAt(e, piece.T[i], piece.V[i]);
                EXPECT_EQ(s.H, piece.h[i]);
                EXPECT_EQ(s.S, piece.s[i]);
                EXPECT_GT(piece.P[i], 0);
                // Away from the spinodals that the pieces share, the slope says the part.
                if (i > 1 && i + 2 < piece.T.size()) {
                    EXPECT_EQ(CubicSlope(e.model, piece.T[i], piece.V[i], a) > 0, piece.unstable);
                }
            }
            if (chart == EnergyChart::PH) {
                for (const double T : piece.T) EXPECT_EQ(T, piece.value);
            } else {
                for (const double P : piece.P) EXPECT_EQ(P, piece.P.front());
            }
        }
        EXPECT_GT(unstable, 0);
        EXPECT_GT(metastable, 0);
    }
    // Not asked, none: the diagram as it was.
    EXPECT_TRUE(diagramOf("Propane", EnergyChart::PH, "T").continuations.empty());
}

// The measured width of the dome: the library's heat of vaporization beside
// the model's liquid, h and s a heat apart as T ds = dh has it, only where
// the correlation holds.
TEST(EnergyDiagram, MeasuredWidthOfTheDome) {
    const Compound& propane = *SubstanceLibrary::builtin().byName("Propane");
    const EnergyDiagram d = diagramOf("Propane", EnergyChart::PH, "x");
    const MeasuredWidth w = MeasuredDomeWidth(propane, d);
    ASSERT_GE(w.T.size(), 10u);
    for (std::size_t i = 0; i < w.T.size(); ++i) {
        EXPECT_TRUE(propane.heatOfVaporization->covers(w.T[i]));
        const auto at = std::find(d.dome.T.begin(), d.dome.T.end(), w.T[i]) - d.dome.T.begin();
        const double heat = propane.heatOfVaporization->value(w.T[i]) / 1000;  // J/mol
        EXPECT_EQ(w.h[i], d.dome.hLiq[at] + heat);
        EXPECT_NEAR(w.T[i] * (w.s[i] - d.dome.sLiq[at]), heat, 1e-9 * heat);
        // Within a few per cent of the model's own width well below Tc.
        if (w.T[i] < 0.8 * d.Tc) {
            EXPECT_NEAR(w.h[i], d.dome.hGas[at], 0.08 * heat);
        }
    }
    // No correlation, nothing drawn, and a note that says so.
    Compound bare = propane;
    bare.heatOfVaporization.reset();
    const MeasuredWidth none = MeasuredDomeWidth(bare, d);
    EXPECT_TRUE(none.T.empty());
    EXPECT_NE(none.note.find("no measured heat of vaporization"), std::string::npos);
}
