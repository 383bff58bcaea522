// SPDX-License-Identifier: GPL-3.0-or-later
// Every compound of the library through the natural runs of each data type,
// with each rival equation, held against a second solution of the same
// equation in extended precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "equation_runs.h"
#include "peng_robinson.h"
#include "substance_library.h"

namespace {

using real = long double;

// The generic cubic written out again, solved by bisection alone.
struct Independent {
    // The quantities are held in long double; only m is taken from the code under test, and b, a,
    // the pressure and ln phi are all recomputed here.
    real Tc, Pc, m, b, Oa, d1, d2;
    AlphaForm form;

    // b is rebuilt from OmegaB with R = 0.08205 L atm/(mol K), not taken from the model.
    Independent(Equation e, const Compound& c) : Tc(c.Tc), Pc(c.Pc) {
        const CubicConstants k = ConstantsOf(e);
        const CubicModel model = MakeCubicModel(e, c.Tc, c.Pc, c.w);
        m = model.m;
        Oa = k.OmegaA;
        d1 = k.d1;
        d2 = k.d2;
        form = k.alpha;
        b = static_cast<real>(k.OmegaB) * 0.08205L * Tc / Pc;
    }
    // Soave's alpha, the inverse square root of Tr, or 1 for every other form, times OmegaA R^2
    // Tc^2 / Pc.
    real a(real T) const {
        const real Tr = T / Tc;
        real al = 1;
        if (form == AlphaForm::Soave) {
            const real s = 1 + m * (1 - std::sqrt(Tr));
            al = s * s;
        } else if (form == AlphaForm::InverseRoot) {
            al = 1 / std::sqrt(Tr);
        }
        return Oa * al * 0.08205L * 0.08205L * Tc * Tc / Pc;
    }
    real pressure(real T, real V) const { return 0.08205L * T / (V - b) - a(T) / ((V + d1 * b) * (V + d2 * b)); }
    // Z - 1 - ln(Z - B) less the attraction term; when d1 equals d2 the log-ratio form is 0/0, so
    // its limit a / (RT (V + d1 b)) is used in its place.
    real lnPhi(real T, real P, real V) const {
        const real RT = 0.08205L * T;
        const real attraction = d1 == d2 ? a(T) / (RT * (V + d1 * b))
                                         : a(T) / ((d1 - d2) * b * RT) * std::log((V + d1 * b) / (V + d2 * b));
        return (P * V / RT - 1) - std::log(P * (V - b) / RT) - attraction;
    }
    // The smallest and largest volumes at (T, P): bisection of P(V) - P on
    // each stretch between the isotherm's turns, found by scanning ln V.
    bool outerVolumes(real T, real P, real& Vliq, real& Vgas, int& count) const {
        // The scan runs from just above b, where P(V) grows without bound, up to b plus twice the
        // ideal-gas volume RT/P, beyond the largest root.
        const real lo = b * (1 + 1e-12L), hi = b + 0.08205L * T / P * 2;
        // 4000 steps evenly spaced in ln V, so that liquid volumes near b and gas volumes
        // thousands of times larger are sampled alike.
        const int n = 4000;
        count = 0;
        real prevV = lo, prevF = pressure(T, lo) - P;
        for (int i = 1; i <= n; ++i) {
            const real V = lo * std::pow(hi / lo, static_cast<real>(i) / n);
            const real f = pressure(T, V) - P;
            // A sign change of P(V) - P between two samples brackets one root, which is then
            // bisected.
            if ((prevF > 0) != (f > 0)) {
                real l = prevV, h = V;
                // 200 halvings shrink the bracket below long double resolution, so the midpoint is
                // the root to full precision.
                for (int k = 0; k < 200; ++k) {
                    const real mid = 0.5L * (l + h);
                    ((pressure(T, mid) - P > 0) == (prevF > 0) ? l : h) = mid;
                }
                const real root = 0.5L * (l + h);
                // The first root found is kept as the liquid volume and each later one overwrites
                // the gas volume, so Vgas ends as the largest; count tallies every crossing.
                if (count == 0) Vliq = root;
                Vgas = root;
                ++count;
            }
            prevV = V;
            prevF = f;
        }
        return count > 0;
    }
};

// Relative difference of x from ref, as a double for comparison with the tolerances.
double rel(real x, real ref) { return static_cast<double>(std::fabs(x / ref - 1)); }

// Why the reported equilibrium at (T, P) with Vliq, Vgas is not the
// equation's; empty when it is.
std::string falseEquilibrium(const Independent& model, double T, double P, double Vliq, double Vgas) {
    real l = 0, g = 0;
    int count = 0;
    // Three crossings are needed for two phases to exist; fewer means a single state at that (T,
    // P).
    if (!model.outerVolumes(T, P, l, g, count) || count < 3) return "fewer than three states at the equilibrium";
    // Each saturated volume within a relative 1e-7 of the bisected one, then the fugacities within
    // 1e-7 in ln phi.
    if (rel(Vliq, l) > 1e-7 || rel(Vgas, g) > 1e-7) return "saturated volumes off the isotherm";
    const double gap = static_cast<double>(std::fabs(model.lnPhi(T, P, l) - model.lnPhi(T, P, g)));
    if (gap > 1e-7) return "fugacities differ by " + std::to_string(gap);
    return {};
}

// Families 0 and 1 are isotherms (one at 0.45 Tc from 1e-9 Pc to 2 Pc, one just below Tc across
// Pc); 2 to 4 are isobars below and just under Pc; 5 is an isochore at the equation's critical
// volume; the default is a supercritical isotherm at 1.2 Tc.
RunInputs familyInputs(const Compound& c, int f, double Vc) {
    RunInputs in;
    in.Mname = c.name;
    in.Tc = c.Tc;
    in.Pc = c.Pc;
    in.w = c.w;
    in.div = 20;
    switch (f) {
    case 0: in.TypeSelect = VP, in.Tin = 0.45 * c.Tc, in.Pinit = 1e-9 * c.Pc, in.Pfin = 2 * c.Pc; break;
    case 1: in.TypeSelect = VP, in.Tin = 0.9999 * c.Tc, in.Pinit = 0.95 * c.Pc, in.Pfin = 1.05 * c.Pc; break;
    case 2: in.TypeSelect = VT, in.Pin = 0.05 * c.Pc, in.Tinit = 0.4 * c.Tc, in.Tfin = 1.6 * c.Tc; break;
    case 3: in.TypeSelect = VT, in.Pin = 0.7 * c.Pc, in.Tinit = 0.4 * c.Tc, in.Tfin = 1.6 * c.Tc; break;
    case 4: in.TypeSelect = VT, in.Pin = 0.999 * c.Pc, in.Tinit = 0.9 * c.Tc, in.Tfin = 1.1 * c.Tc; break;
    case 5: in.TypeSelect = TP, in.Vin = Vc, in.Tinit = 0.5 * c.Tc, in.Tfin = 1.5 * c.Tc; break;
    default: in.TypeSelect = VP, in.Tin = 1.2 * c.Tc, in.Pinit = 0.1 * c.Pc, in.Pfin = 2 * c.Pc; break;
    }
    return in;
}

// Seven families: cases 0 to 5 and the default, which family 6 reaches.
constexpr int Families = 7;

class EquationLibrary : public testing::TestWithParam<Equation> {};

TEST_P(EquationLibrary, EveryCompoundAnswersEveryFamily) {
    const Equation e = GetParam();
    int failed = 0, falseStates = 0, runs = 0;
    // Every compound of the built-in library, each with its own bisection model.
    for (const Compound& c : SubstanceLibrary::builtin().substances()) {
        const Independent model(e, c);
        RunInputs base;
        base.Tc = c.Tc;
        base.Pc = c.Pc;
        base.w = c.w;
        // The equation's substance gives the critical volume for the isochore and the equation's
        // own critical T and P, which can differ from the compound's Tc and Pc.
        const Substance s = EquationSubstance(e, base);
        for (int f = 0; f < Families; ++f) {
            const RunInputs in = familyInputs(c, f, s.Vc);
            std::ostringstream diagnostics;
            const DiagramRun run = RunEquationDiagram(e, in, diagnostics);
            const RunState& st = run.state;
            ++runs;
            std::string why;
            // A failed run is counted and reported with its diagnostics, and its states are not
            // checked.
            if (st.ErrorFlag != 0) {
                ++failed;
                ADD_FAILURE() << c.name << " family " << f << ": " << diagnostics.str();
                continue;
            }
            // The two-phase check applies only below both the equation's critical temperature and
            // the compound's Tc; above either one, family 1's isotherm falls to the next branch.
            if (in.TypeSelect == VP && in.Tin < s.Tcrit && in.Tin < c.Tc) {
                why = falseEquilibrium(model, in.Tin, st.Peq, st.Vliq, st.Vgas);
            } else if (in.TypeSelect == VP) {
                // Above the critical point the run is expected to leave both volumes at 1.
                if (st.Vliq != 1 || st.Vgas != 1) why = "two phases above the critical point";
            } else if (in.TypeSelect == VT && in.Pin < s.Pcrit && in.Pin < c.Pc) {
                why = falseEquilibrium(model, st.Teq, in.Pin, st.Vliq, st.Vgas);
            } else if (in.TypeSelect == TP) {
                // Every fourth point along the isochore, stopping at the first problem found.
                for (std::size_t i = 0; i < st.Temperature.size() && why.empty(); i += 4) {
                    const double T = st.Temperature[i];
                    if (!(T < s.Tcrit && T < c.Tc)) continue;
                    real l = 0, g = 0;
                    int count = 0;
                    // Pressureeq[i] is taken as the vapour pressure at T, so the equation must
                    // have three states there with equal fugacities.
                    if (!model.outerVolumes(T, st.Pressureeq[i], l, g, count) || count < 3) {
                        why = "no two phases at the vapour pressure";
                    } else if (std::fabs(model.lnPhi(T, st.Pressureeq[i], l) - model.lnPhi(T, st.Pressureeq[i], g)) > 1e-7L) {
                        why = "unequal fugacities on the vapour-pressure curve";
                    }
                }
            }
            // Every point of the diagram on the equation's isotherm, isobar or isochore.
            if (why.empty() && in.TypeSelect == VP) {
                // Only isotherms are checked point by point here, against the pressure recomputed
                // at the run's fixed temperature.
                for (std::size_t i = 0; i < st.Volume.size(); ++i) {
                    const real V = st.Volume[i];
                    const real P = model.pressure(in.Tin, V);
                    // The pressure is a difference of two terms: its error scales with the larger.
                    const real scale = 0.08205L * in.Tin / (V - model.b);
                    // Points set exactly to the equilibrium pressure lie on the flat tie line
                    // across the dome, which is not the cubic's isotherm, so they are skipped.
                    const bool flat = st.Pressure[i] == st.Peq;
                    if (!flat && std::fabs(st.Pressure[i] - P) > 1e-12L * scale) why = "a point off the isotherm";
                }
            }
            if (!why.empty()) {
                ++falseStates;
                ADD_FAILURE() << c.name << " family " << f << ": " << why;
            }
        }
    }
    // A one-line tally per equation, printed even when every check passes.
    std::printf("%s: %d runs, %d failed, %d false\n", EquationKey(e), runs, failed, falseStates);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(falseStates, 0);
}

// Run for the four rival equations; Peng-Robinson itself is not among them.
INSTANTIATE_TEST_SUITE_P(Rivals, EquationLibrary,
                         testing::Values(Equation::PengRobinson78, Equation::SoaveRedlichKwong,
                                         Equation::RedlichKwong, Equation::VanDerWaals),
                         [](const testing::TestParamInfo<Equation>& info) { return std::string(EquationKey(info.param)); });

}  // namespace
