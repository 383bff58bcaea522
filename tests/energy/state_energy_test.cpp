// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "cubic_envelope.h"
#include "departure.h"
#include "energy_units.h"
#include "peng_robinson.h"
#include "state_energy.h"
#include "substance_library.h"

namespace {

// A library substance name, the cubic equation to build for it, and a volume translation. The
// trailing underscore keeps it apart from the library's Compound type.
struct Compound_ {
    const char* name;
    Equation equation;
    double c;  // translation, L/mol
};

// Looks up the substance, builds the cubic from its Tc, Pc and w, then builds the energy model.
// That model uses the substance's ideal-gas Cp, the translation, the reference and the molar mass.
// A failure is reported with the problem text.
EnergyModel modelOf(const Compound_& k, Reference reference = Reference::Ideal) {
    const Compound* c = SubstanceLibrary::builtin().byName(k.name);
    const CubicModel m = MakeCubicModel(k.equation, c->Tc, c->Pc, c->w);
    const EnergyModelMade made = MakeEnergyModel(m, *c->idealGasCp, k.c, reference, c->molarMass);
    EXPECT_TRUE(made.energy) << made.problem;
    return *made.energy;
}

// Four equations and five substances, including two translations of opposite sign, so the
// saturation checks do not depend on one equation or a zero c.
const Compound_ Cases[] = {
    {"Methane", Equation::PengRobinson, 0},
    {"Water", Equation::PengRobinson, 0.003},
    {"Propane", Equation::SoaveRedlichKwong, 0},
    {"Ammonia", Equation::VanDerWaals, 0},
    {"Carbon dioxide", Equation::RedlichKwong, -0.002},
};

}  // namespace

// Along the saturation curve: hG - hL = T (vG - vL) dPsat/dT (Clapeyron, with
// the translation's c cancelling in the volume difference) and T (sG - sL) =
// hG - hL, from the equation's own saturated states.
TEST(StateEnergy, SaturationMeetsClapeyron) {
    for (const Compound_& k : Cases) {
        SCOPED_TRACE(k.name);
        const EnergyModel e = modelOf(k);
        const auto critical = CubicCriticalPoint(e.model);
        ASSERT_TRUE(critical);
        for (const double Tr : {0.6, 0.8, 0.95}) {
            // The step for a centred difference, scaled with T: at T = 300 K, h = 0.03 K.
            const double T = Tr * critical->T, h = 1e-4 * T;
            const auto sat = CubicSaturationAt(e.model, *critical, T);
            const auto up = CubicSaturationAt(e.model, *critical, T + h);
            const auto down = CubicSaturationAt(e.model, *critical, T - h);
            ASSERT_TRUE(sat && up && down);
            const StateEnergy l = EnergyAt(e, T, sat->Vliq), g = EnergyAt(e, T, sat->Vgas);
            // A centred difference of the saturation pressure. Its error is why the Clapeyron
            // check allows 1e-6 while the exact identities below allow 1e-9.
            const double slope = (up->P - down->P) / (2 * h);  // atm/K
            // JoulePerLitreAtm turns litre-atmospheres into joules, so the result is comparable
            // with H in J/mol.
            const double clapeyron = T * (sat->Vgas - sat->Vliq) * slope * JoulePerLitreAtm;  // J/mol
            const double heat = g.H - l.H;
            EXPECT_NEAR(heat, clapeyron, 1e-6 * heat);
            EXPECT_NEAR(T * (g.S - l.S), heat, 1e-9 * heat);
            // Equal Gibbs energy and fugacity coefficient in both phases: the coexistence
            // conditions the saturation solver meets.
            EXPECT_NEAR(g.G, l.G, 1e-9 * std::fabs(heat));
            EXPECT_NEAR(g.lnPhi, l.lnPhi, 1e-9);
            // A quarter of the way across, a quarter of the heat.
            const StateEnergy x = MixtureAt(e, T, sat->Vliq, sat->Vgas, 0.25);
            EXPECT_NEAR(x.H - l.H, 0.25 * heat, 1e-9 * heat);
        }
    }
}

TEST(StateEnergy, IdealGasLimitAndTranslation) {
    const Compound* c = SubstanceLibrary::builtin().byName("Nitrogen");
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, c->Tc, c->Pc, c->w);
    const EnergyModel plain = *MakeEnergyModel(m, *c->idealGasCp, 0, Reference::Ideal, 0).energy;
    // At 298.15 K and a huge volume, the ideal gas at the volume's pressure.
    const double V = 1e7;  // L/mol
    // At a volume of 1e7 L/mol the residual part nearly vanishes, so H and S are close to the
    // ideal gas at the reference temperature.
    const StateEnergy far = EnergyAt(plain, IdealReferenceT, V);
    const double Rj = R * JoulePerLitreAtm;
    EXPECT_NEAR(far.H, 0, 1e-3);  // the second virial term, B P
    // The ideal-gas entropy relative to 1 atm at pressure R T / V in atm. R is in L atm/(mol K),
    // so multiplying it by JoulePerLitreAtm gives J/(mol K).
    EXPECT_NEAR(far.S, -Rj * std::log(R * IdealReferenceT / V), 1e-6);
    EXPECT_NEAR(far.Z, 1, 1e-6);
    // A translation moves H and G by -c P, ln phi by -c P / (R T); S stays.
    const double shift = 0.004;  // L/mol
    const EnergyModel moved = *MakeEnergyModel(m, *c->idealGasCp, shift, Reference::Ideal, 0).energy;
    const double T = 100, Vs = 0.036;  // compressed liquid
    const StateEnergy a = EnergyAt(plain, T, Vs), b = EnergyAt(moved, T, Vs);
    // The pressure of the untranslated cubic at Vs. The expected shifts are written in terms of
    // it.
    const double P = CubicPressure(m, T, Vs, CubicAttraction(m, T));
    EXPECT_NEAR(b.H - a.H, -shift * P * JoulePerLitreAtm, 1e-9 * std::fabs(a.H));
    EXPECT_NEAR(b.G - a.G, -shift * P * JoulePerLitreAtm, 1e-9 * std::fabs(a.G));
    EXPECT_EQ(b.S, a.S);
    // c P / (R T) has no units when c is in L/mol, P in atm and R in L atm/(mol K).
    EXPECT_NEAR(b.lnPhi - a.lnPhi, -shift * P / (R * T), 1e-12);
}

TEST(StateEnergy, ReferenceStatesHold) {
    struct Case {
        Reference reference;
        // The targets are checked on the saturated liquid at the reference's temperature.
        double h, s;  // J/g and J/(g K) (iir) or J/mol, J/(mol K)
    };
    for (const Compound_& k : {Compound_{"Ammonia", Equation::PengRobinson, 0.001},
                               Compound_{"Propane", Equation::SoaveRedlichKwong, 0}}) {
        const Compound* c = SubstanceLibrary::builtin().byName(k.name);
        for (const Case& r : {Case{Reference::NormalBoilingPoint, 0, 0}, Case{Reference::Iir, 200, 1},
                              Case{Reference::Ashrae, 0, 0}}) {
            SCOPED_TRACE(std::string(k.name) + " " + ReferenceKey(r.reference));
            const EnergyModel e = modelOf(k, r.reference);
            const auto critical = CubicCriticalPoint(e.model);
            // For NormalBoilingPoint this temperature is replaced below by the one at which the
            // saturation pressure is 1 atm.
            double T = ReferenceTemperature(r.reference);
            double Vliq = 0;
            if (r.reference == Reference::NormalBoilingPoint) {
                const auto nbp = CubicSaturationTemperatureAt(e.model, *critical, 1.0);
                T = nbp->T;
                Vliq = nbp->saturation.Vliq;
                // The liquid found must lie at 1 atm to within 1e-9.
                EXPECT_NEAR(CubicPressure(e.model, T, Vliq, CubicAttraction(e.model, T)), 1, 1e-9);
            } else {
                Vliq = CubicSaturationAt(e.model, *critical, T)->Vliq;
            }
            const StateEnergy l = EnergyAt(e, T, Vliq);
            // Iir's targets are per gram, so they are multiplied by the molar mass in g/mol to
            // reach J/mol; for example 200 J/g times M.
            const double perMol = r.reference == Reference::Iir ? c->molarMass : 1;
            EXPECT_NEAR(l.H, r.h * perMol, 1e-8 * (1 + r.h * perMol));
            EXPECT_NEAR(l.S, r.s * perMol, 1e-10 * (1 + r.s * perMol));
            // In kJ/kg, the figures iir is known by.
            if (r.reference == Reference::Iir) {
                // 200 J/g is 200 kJ/kg, and 1 J/(g K) is 1 kJ/(kg K).
                EXPECT_NEAR(energyIn(l.H, *energyUnitNamed("kJ/kg"), c->molarMass), 200, 1e-9);
                EXPECT_NEAR(entropyIn(l.S, *energyUnitNamed("kJ/kg"), c->molarMass), 1, 1e-12);
            }
        }
    }
}

TEST(StateEnergy, ReferenceThatDoesNotExistIsRefused) {
    const Compound* c = SubstanceLibrary::builtin().byName("Methane");  // Tc 190.6 K
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, c->Tc, c->Pc, c->w);
    for (const Reference r : {Reference::Iir, Reference::Ashrae}) {
        // Both references fix their values on a saturated liquid at a set temperature. For methane
        // the model refuses to build, and the problem names the --reference option.
        const EnergyModelMade made = MakeEnergyModel(m, *c->idealGasCp, 0, r, c->molarMass);
        EXPECT_FALSE(made.energy);
        EXPECT_NE(made.problem.find(std::string("--reference ") + ReferenceKey(r)), std::string::npos) << made.problem;
    }
    // iir's per kilogram needs a molar mass.
    const Compound* w = SubstanceLibrary::builtin().byName("Water");
    const CubicModel mw = MakeCubicModel(Equation::PengRobinson, w->Tc, w->Pc, w->w);
    // A molar mass of 0 refuses Iir, since its targets are per unit mass.
    EXPECT_FALSE(MakeEnergyModel(mw, *w->idealGasCp, 0, Reference::Iir, 0).energy);
}

TEST(EnergyUnits, ExactFactors) {
    const double M = 18.015;  // g/mol
    const double H = 40000, S = 100;  // J/mol, J/(mol K)
    struct Case {
        const char* unit;
        double h, s;
    };
    // 2.326 J/g per Btu/lb converts energy, and 4.1868 J/(g K) per Btu/(lb °F) converts entropy.
    // The per-mass units divide by M, and the per-mole units do not.
    for (const Case& c : {Case{"J/mol", 40000, 100}, Case{"kJ/mol", 40, 0.1}, Case{"kJ/kg", 40000 / M, 100 / M},
                          Case{"J/g", 40000 / M, 100 / M}, Case{"Btu/lb", 40000 / M / 2.326, 100 / M / 4.1868},
                          Case{"Btu/lbmol", 40000 / 2.326, 100 / 4.1868}}) {
        const EnergyUnit* u = energyUnitNamed(c.unit);
        ASSERT_NE(u, nullptr) << c.unit;
        EXPECT_DOUBLE_EQ(energyIn(H, *u, M), c.h) << c.unit;
        EXPECT_DOUBLE_EQ(entropyIn(S, *u, M), c.s) << c.unit;
        // Converting out and back must return H to within DOUBLE_EQ's few-ulp tolerance.
        EXPECT_DOUBLE_EQ(energyFrom(energyIn(H, *u, M), *u, M), H) << c.unit;
    }
    // A per-mass unit with a molar mass of 0 gives NaN rather than a number.
    EXPECT_TRUE(std::isnan(energyIn(H, *energyUnitNamed("kJ/kg"), 0)));
    // Each preset picks one energy unit: us gives Btu/lb, eur gives kJ/kg, and si gives J/mol.
    EXPECT_EQ(energyUnitOfPreset("us")->name, "Btu/lb");
    EXPECT_EQ(energyUnitOfPreset("eur")->name, "kJ/kg");
    EXPECT_EQ(energyUnitOfPreset("si")->name, "J/mol");
}
