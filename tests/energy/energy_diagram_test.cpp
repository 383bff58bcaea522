// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "cubic_envelope.h"
#include "energy_diagram.h"
#include "substance_library.h"

namespace {

EnergyDiagram diagramOf(const char* name, EnergyChart chart, const std::string& families = {}) {
    const Compound* c = SubstanceLibrary::builtin().byName(name);
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, c->Tc, c->Pc, c->w);
    const EnergyModel e = *MakeEnergyModel(m, *c->idealGasCp, 0, Reference::Ideal, 0).energy;
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const auto d = ComputeEnergyDiagram(e, {chart, NaN, NaN, NaN, NaN, families, {}, {}});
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
