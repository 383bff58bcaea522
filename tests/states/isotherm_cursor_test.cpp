// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "isotherm_cursor.h"
#include "substance_library.h"

namespace {

// Pairs an energy model with a cursor built on it.
struct Methane150 {
    EnergyModel energy;
    IsothermCursor cursor;
};

// At 150 K methane lies below its critical temperature, so IsothermPhasesAt finds a two-phase
// region, which the test asserts before using it; c is the volume translation in L/mol.
Methane150 methane150(double c) {
    const Compound* m = SubstanceLibrary::builtin().byName("Methane");
    const CubicModel model = MakeCubicModel(Equation::PengRobinson, m->Tc, m->Pc, m->w);
    Methane150 k{*MakeEnergyModel(model, *m->idealGasCp, c, Reference::Ideal, m->molarMass).energy, {}};
    k.cursor = {&k.energy, 150, IsothermPhasesAt(model, 150), 5, 60};
    return k;
}

}  // namespace

// A state put under the cursor in any view comes back whole, in every view:
// the compressed liquid at 35 atm on its sparse branch, a mixture, a
// metastable gas beside the stable liquid at the same pressure.
TEST(IsothermCursor, StateUnderTheCursorInEveryView) {
    for (const double c : {0.0, 0.004}) {
        Methane150 k = methane150(c);
        const IsothermCursor& cur = k.cursor;
        ASSERT_TRUE(cur.phases);
        const IsothermPhases& ph = *cur.phases;
        // 0.5 * (Peq + 19) is halfway between the saturation pressure and 19 atm, a pressure the
        // test expects to cut the loop in three states ordered from liquid to gas, so back() is
        // the gas above saturation.
        const auto above = StatesAtPressure(k.energy, 150, 0.5 * (ph.Peq + 19), cur.phases);
        ASSERT_EQ(above.size(), 3u);
        struct Case {
            const char* what;
            ModelState state;
            std::vector<ViewKey> views;
        } cases[] = {
            {"compressed liquid", StatesAtPressure(k.energy, 150, 35, cur.phases).front(),
             {ViewKey::PV, ViewKey::GP, ViewKey::ZP, ViewKey::PT, ViewKey::TS}},
            {"mixture", TwoPhaseStateAt(k.energy, 150, ph, 0.3), {ViewKey::PV, ViewKey::TS}},
            {"metastable gas", above.back(), {ViewKey::PV, ViewKey::GP, ViewKey::ZP}},
            {"stable gas", StatesAtPressure(k.energy, 150, 6, cur.phases).back(),
             {ViewKey::PV, ViewKey::GP, ViewKey::ZP, ViewKey::PT, ViewKey::TS}},
        };
        // Each state is turned into its coordinates in a view and then looked up again from those
        // coordinates; V and P must agree to a relative 1e-9, and the stability must match, as
        // must whether quality is NaN, which marks a single phase.
        for (const Case& kase : cases) {
            for (const ViewKey view : kase.views) {
                SCOPED_TRACE(std::string(kase.what) + " in " + ViewKeyName(view) + " c " + std::to_string(c));
                const ViewPoint at = PointInView(kase.state, view);
                const auto got = StateUnderCursor(cur, view, at.x, at.y);
                ASSERT_TRUE(got);
                EXPECT_NEAR(got->V, kase.state.V, 1e-9 * kase.state.V);
                EXPECT_NEAR(got->P, kase.state.P, 1e-9 * kase.state.P);
                EXPECT_EQ(got->stability, kase.state.stability);
                EXPECT_EQ(std::isnan(got->quality), std::isnan(kase.state.quality));
            }
        }
        EXPECT_EQ(above.back().stability, Stability::Metastable);
        // Outside the range, or inside the co-volume, there is no state.
        EXPECT_FALSE(StateUnderCursor(cur, ViewKey::GP, 70, 0));
        // The volume b/2 - c, translated by c, is half the co-volume, where the cubic has no
        // pressure, for both translations tried.
        EXPECT_FALSE(StateUnderCursor(cur, ViewKey::PV, k.energy.model.b * 0.5 - c, 10));
    }
}
