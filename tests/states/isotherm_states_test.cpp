// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "isotherm_states.h"
#include "substance_library.h"

namespace {

// The equations written here from their published forms, in long double, so
// that the program's own code is not checked against itself.
struct Published {
    long double OmegaA, OmegaB, d1, d2;
    long double m0, m1, m2;  // m = m0 + m1 w + m2 w^2
};
const long double Sqrt2 = std::sqrt(2.0L);
const Published PR{0.45724L, 0.07780L, 1 + Sqrt2, 1 - Sqrt2, 0.37464L, 1.54226L, -0.26992L};
const Published SRK{0.42748L, 0.08664L, 1, 0, 0.480L, 1.574L, -0.176L};
constexpr long double Rl = 0.08205L;  // L atm/(mol K)

struct Isotherm {
    long double T, a, b;
    const Published* eq;
    long double P(long double V) const {
        return Rl * T / (V - b) - a / ((V + eq->d1 * b) * (V + eq->d2 * b));
    }
    long double slope(long double V) const {
        const long double D = (V + eq->d1 * b) * (V + eq->d2 * b);
        return -Rl * T / ((V - b) * (V - b)) + a * (2 * V + (eq->d1 + eq->d2) * b) / (D * D);
    }
    // The integral of (V - c) dP from V1 to V2: [(V - c) P] minus the integral
    // of P dV, by Simpson's rule in ln V. J/mol.
    long double gibbsChange(long double V1, long double V2, long double c) const {
        const int n = 20000;
        const long double u1 = std::log(V1), h = (std::log(V2) - u1) / n;
        long double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const long double V = std::exp(u1 + i * h);
            sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * P(V) * V;
        }
        return ((V2 - c) * P(V2) - (V1 - c) * P(V1) - sum * h / 3) * 101.325L;
    }
};

struct Case {
    const char* name;
    Equation equation;
    const Published* published;
    double Tr;
    double c;  // translation, L/mol
};

const Case Cases[] = {
    {"Methane", Equation::PengRobinson, &PR, 150 / 190.564, 0},
    {"Methane", Equation::PengRobinson, &PR, 0.98, 0.004},
    {"Propane", Equation::SoaveRedlichKwong, &SRK, 0.7, 0},
    {"Water", Equation::PengRobinson, &PR, 0.6, -0.002},
};

struct IsothermCase {
    EnergyModel energy;
    Isotherm iso;
    std::optional<IsothermPhases> phases;
};

IsothermCase setupOf(const Case& k) {
    const Compound* c = SubstanceLibrary::builtin().byName(k.name);
    const CubicModel m = MakeCubicModel(k.equation, c->Tc, c->Pc, c->w);
    const EnergyModelMade made = MakeEnergyModel(m, *c->idealGasCp, k.c, Reference::Ideal, c->molarMass);
    EXPECT_TRUE(made.energy) << made.problem;
    const long double T = k.Tr * c->Tc, Tc = c->Tc, Pc = c->Pc, w = c->w;
    const Published& p = *k.published;
    const long double mw = p.m0 + p.m1 * w + p.m2 * w * w;
    const long double alpha = std::pow(1 + mw * (1 - std::sqrt(T / Tc)), 2);
    const Isotherm iso{T, p.OmegaA * Rl * Rl * Tc * Tc / Pc * alpha, p.OmegaB * Rl * Tc / Pc, &p};
    return {*made.energy, iso, IsothermPhasesAt(m, static_cast<double>(T))};
}

}  // namespace

// dG = (V - c) dP along the isotherm, through every stability, and the
// parts' G meet where they join.
TEST(IsothermStates, GibbsAlongTheLoopIsTheIntegralOfVdP) {
    for (const Case& k : Cases) {
        SCOPED_TRACE(std::string(k.name) + " Tr " + std::to_string(k.Tr));
        const IsothermCase s = setupOf(k);
        ASSERT_TRUE(s.phases);
        const auto branches =
            GibbsAgainstPressure(s.energy, static_cast<double>(s.iso.T), s.phases, 1e-3, 4 * s.phases->Peq, 60);
        for (const GibbsBranch& b : branches) EXPECT_EQ(b.V.size(), 60u);
        ASSERT_EQ(branches.size(), 5u);
        const Stability order[] = {Stability::Stable, Stability::Metastable, Stability::Unstable,
                                   Stability::Metastable, Stability::Stable};
        for (std::size_t i = 0; i < branches.size(); ++i) {
            const GibbsBranch& b = branches[i];
            EXPECT_EQ(b.stability, order[i]) << i;
            ASSERT_GE(b.V.size(), 2u) << i;
            const double change = b.G.back() - b.G.front();
            const long double expected = s.iso.gibbsChange(b.V.front(), b.V.back(), k.c);
            EXPECT_NEAR(change, static_cast<double>(expected), 1e-7 * std::fabs(change) + 1e-6) << i;
            if (i > 0 && branches[i - 1].V.back() == b.V.front()) {
                EXPECT_EQ(branches[i - 1].G.back(), b.G.front());
            }
        }
    }
}

// The stable branches cross at the saturation pressure; at any pressure with
// three states the stable one has the least G and the unstable one the most,
// and the cusps are where dP/dV = 0.
TEST(IsothermStates, StableBranchesCrossAtSaturation) {
    for (const Case& k : Cases) {
        SCOPED_TRACE(std::string(k.name) + " Tr " + std::to_string(k.Tr));
        const IsothermCase s = setupOf(k);
        ASSERT_TRUE(s.phases);
        const IsothermPhases& ph = *s.phases;
        const double T = static_cast<double>(s.iso.T);
        const ModelState l = SinglePhaseStateAt(s.energy, T, ph.Vliq, s.phases);
        const ModelState g = SinglePhaseStateAt(s.energy, T, ph.Vgas, s.phases);
        EXPECT_NEAR(l.energy.G, g.energy.G, 1e-9 * std::fabs(g.energy.H - l.energy.H));
        EXPECT_NEAR(l.P, ph.Peq, 1e-9 * ph.Peq);
        EXPECT_NEAR(g.P, ph.Peq, 1e-9 * ph.Peq);
        for (const double V : {ph.spinodalVliq, ph.spinodalVgas})
            EXPECT_NEAR(static_cast<double>(s.iso.slope(V) * V / s.iso.P(ph.Vgas)), 0, 1e-8);

        const double Pspinodal = static_cast<double>(s.iso.P(ph.spinodalVgas));
        const double Pfloor = std::max(static_cast<double>(s.iso.P(ph.spinodalVliq)), 0.0);
        for (const double P : {ph.Peq + 0.5 * (Pspinodal - ph.Peq), Pfloor + 0.5 * (ph.Peq - Pfloor)}) {
            const auto states = StatesAtPressure(s.energy, T, P, s.phases);
            ASSERT_EQ(states.size(), 3u) << P;
            const bool above = P > ph.Peq;
            EXPECT_EQ(states[0].stability, above ? Stability::Stable : Stability::Metastable);
            EXPECT_EQ(states[1].stability, Stability::Unstable);
            EXPECT_EQ(states[2].stability, above ? Stability::Metastable : Stability::Stable);
            const double Gstable = states[above ? 0 : 2].energy.G, Gmeta = states[above ? 2 : 0].energy.G;
            EXPECT_LT(Gstable, Gmeta);
            EXPECT_LT(Gmeta, states[1].energy.G);
            for (const ModelState& st : states)
                EXPECT_NEAR(static_cast<double>(s.iso.P(st.V + k.c)), P, 1e-9 * P);
        }
    }
}

// A cursor on a sparse branch gets the state under it: methane's compressed
// liquid at 150 K and 35 atm is one stable state of the model, and the flat
// segment is the mixture with its quality.
TEST(IsothermStates, StateUnderTheCursor) {
    const IsothermCase s = setupOf(Cases[0]);
    const double T = static_cast<double>(s.iso.T);
    const auto at35 = StatesAtPressure(s.energy, T, 35, s.phases);
    ASSERT_EQ(at35.size(), 1u);
    EXPECT_EQ(at35[0].stability, Stability::Stable);
    EXPECT_TRUE(std::isnan(at35[0].quality));
    EXPECT_LT(at35[0].V, s.phases->Vliq);
    EXPECT_NEAR(static_cast<double>(s.iso.P(at35[0].V)), 35, 35e-9);

    const double V = 0.25 * s.phases->Vliq + 0.75 * s.phases->Vgas;
    const ModelState mix = EquilibriumStateAt(s.energy, T, V, s.phases);
    const ModelState l = SinglePhaseStateAt(s.energy, T, s.phases->Vliq, s.phases);
    const ModelState g = SinglePhaseStateAt(s.energy, T, s.phases->Vgas, s.phases);
    EXPECT_NEAR(mix.quality, 0.75, 1e-12);
    EXPECT_EQ(mix.P, s.phases->Peq);
    EXPECT_EQ(mix.stability, Stability::Stable);
    EXPECT_NEAR(mix.energy.H, 0.25 * l.energy.H + 0.75 * g.energy.H, 1e-9 * std::fabs(g.energy.H - l.energy.H));
    EXPECT_NEAR(mix.energy.G, l.energy.G, 1e-9 * std::fabs(g.energy.H - l.energy.H));
    EXPECT_EQ(EquilibriumStateAt(s.energy, T, 0.9 * s.phases->Vliq, s.phases).stability, Stability::Stable);
}

// A range below the saturation pressure keeps the parts that reach into it,
// cut at its ends; above the critical temperature the isotherm is one part.
TEST(IsothermStates, RangeCutsTheParts) {
    const IsothermCase below = setupOf(Cases[0]);
    const double Peq = below.phases->Peq;
    const auto parts = GibbsAgainstPressure(below.energy, static_cast<double>(below.iso.T), below.phases,
                                            0.1 * Peq, 0.5 * Peq, 30);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].stability, Stability::Metastable);
    EXPECT_EQ(parts[1].stability, Stability::Unstable);
    EXPECT_EQ(parts[2].stability, Stability::Stable);
    EXPECT_NEAR(parts[0].P.front(), 0.5 * Peq, 1e-9 * Peq);
    EXPECT_NEAR(parts[2].P.back(), 0.1 * Peq, 1e-9 * Peq);


    IsothermCase s = setupOf({"Methane", Equation::PengRobinson, &PR, 1.2, 0});
    EXPECT_FALSE(s.phases);
    const auto branches = GibbsAgainstPressure(s.energy, static_cast<double>(s.iso.T), s.phases, 1, 200, 50);
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0].stability, Stability::Stable);
    EXPECT_NEAR(branches[0].P.front(), 200, 1e-9 * 200);
    EXPECT_NEAR(branches[0].P.back(), 1, 1e-9);
}
