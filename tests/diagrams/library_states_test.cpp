// SPDX-License-Identifier: GPL-3.0-or-later
// Every compound of the library through the natural runs of each data type,
// held against the independent solution.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "independent_pr.h"
#include "peng_robinson.h"
#include "phase_envelope.h"
#include "run_driver.h"
#include "substance_library.h"

namespace {

using independent::real;

// The runs a new user tries first, as fractions of the compound's constants.
enum Family { VPLow, VPNearCritical, VTLow, VTHigh, VTNearCritical, TPCritical, VPSupercritical, Families };
const char* const FamilyName[Families] = {"V-P at 0.45 Tc",       "V-P at 0.9999 Tc",
                                          "V-T at 0.05 Pc",       "V-T at 0.7 Pc",
                                          "V-T at 0.999 Pc",      "T-P at Vc, 0.5-1.5 Tc",
                                          "V-P at 1.2 Tc"};

// The critical volume (L/mol) as a run derives it.
double criticalVolume(double Tc, double Pc, double w) {
    Substance s{"", Tc, Pc, w};
    RunState scratch(0);
    SetupSubstance(s, scratch);
    return s.Vc;
}

RunInputs familyInputs(const Compound& c, Family f, WholeNumber div, real PsatLow) {
    RunInputs in;
    in.Mname = c.name;
    in.Tc = c.Tc;
    in.Pc = c.Pc;
    in.w = c.w;
    in.div = div;
    switch (f) {
        case VPLow:
            in.TypeSelect = VP;
            in.Tin = 0.45 * c.Tc;
            in.Pinit = static_cast<double>(0.5L * PsatLow);
            in.Pfin = static_cast<double>(7.5L * PsatLow);
            break;
        case VPNearCritical:
            in.TypeSelect = VP;
            in.Tin = 0.9999 * c.Tc;
            in.Pinit = 0.95 * c.Pc;
            in.Pfin = 1.05 * c.Pc;
            break;
        case VTLow:
        case VTHigh:
            in.TypeSelect = VT;
            in.Pin = (f == VTLow ? 0.05 : 0.7) * c.Pc;
            in.Tinit = 0.4 * c.Tc;
            in.Tfin = 1.6 * c.Tc;
            break;
        case VTNearCritical:
            in.TypeSelect = VT;
            in.Pin = 0.999 * c.Pc;
            in.Tinit = 0.9 * c.Tc;
            in.Tfin = 1.1 * c.Tc;
            break;
        case TPCritical:
            in.TypeSelect = TP;
            in.Vin = criticalVolume(c.Tc, c.Pc, c.w);
            in.Tinit = 0.5 * c.Tc;
            in.Tfin = 1.5 * c.Tc;
            break;
        case VPSupercritical:
            in.TypeSelect = VP;
            in.Tin = 1.2 * c.Tc;
            in.Pinit = 0.1 * c.Pc;
            in.Pfin = 2 * c.Pc;
            break;
        default:
            break;
    }
    return in;
}

double relative(real x, real ref) { return static_cast<double>(std::fabs(x / ref - 1)); }

// How far a run's reported state lies from the model's, as a relative error;
// infinity for a two-phase state where there is none or none where there is one.
struct Verdict {
    bool failed;
    double error;
};

Verdict judge(const independent::Model& model, real Tcrit, const RunInputs& in, const DiagramRun& run,
              std::string& what) {
    const RunState& s = run.state;
    if (s.ErrorFlag != 0) {
        what = s.ErrorWhere;
        return {true, 0};
    }
    const double inf = INFINITY;
    double error = 0;
    if (in.TypeSelect == VP) {
        const auto sat = in.Tin < Tcrit ? model.saturation(in.Tin) : std::nullopt;
        if (!sat) {
            if (!(s.Vliq == s.Vgas)) return what = "two phases above the critical point", Verdict{false, inf};
        } else {
            if (!(s.Vliq < s.Vgas)) return what = "Vliq = Vgas below the critical point", Verdict{false, inf};
            error = relative(s.Peq, sat->P);
        }
    } else if (in.TypeSelect == VT) {
        const auto Tsat = model.saturationTemperature(in.Pin);
        if (!Tsat) {
            if (!(s.Vliq == s.Vgas)) return what = "two phases above the critical pressure", Verdict{false, inf};
        } else {
            if (!(s.Vliq < s.Vgas)) return what = "Vliq = Vgas below the critical pressure", Verdict{false, inf};
            error = relative(s.Teq, *Tsat);
        }
    } else {
        for (std::size_t i = 0; i < s.Temperature.size(); i += 10) {
            const double T = s.Temperature[i];
            const auto sat = T < Tcrit ? model.saturation(T) : std::nullopt;
            if (sat) error = std::max(error, relative(s.Pressureeq[i], sat->P));
        }
    }
    if (!(error <= 1e-3)) {
        std::ostringstream out;
        out << "relative error " << error;
        what = out.str();
    }
    return {false, error};
}

// ln phi of the liquid less that of the gas at a reported equilibrium.
double fugacityGap(const independent::Model& model, double T, double P, double Vliq, double Vgas) {
    return static_cast<double>(std::fabs(model.lnPhi(T, P, Vliq) - model.lnPhi(T, P, Vgas)));
}

TEST(LibraryStates, EveryCompoundAnswersEveryFamily) {
    const auto& library = SubstanceLibrary::builtin();
    ASSERT_EQ(library.substances().size(), 431u);
    for (const Compound& c : library.substances()) {
        SCOPED_TRACE(c.name);
        const independent::Model model(c.Tc, c.Pc, c.w);
        const double Tcrit = static_cast<double>(model.criticalTemperature());
        for (int f = 0; f < Families; ++f) {
            SCOPED_TRACE(FamilyName[f]);
            // The end pressures of the low isotherm matter only for its ends.
            const RunInputs in = familyInputs(c, Family(f), 20, 1e-6L * c.Pc);
            std::ostringstream diagnostics;
            const DiagramRun run = RunDiagram(in, diagnostics);
            const RunState& s = run.state;
            ASSERT_EQ(s.ErrorFlag, 0) << diagnostics.str();
            if (in.TypeSelect == VP && in.Tin < Tcrit) {
                ASSERT_LT(s.Vliq, s.Vgas);
                EXPECT_LT(fugacityGap(model, in.Tin, s.Peq, s.Vliq, s.Vgas), 2e-3);
            } else if (in.TypeSelect == VP) {
                EXPECT_EQ(s.Vliq, 1);
                EXPECT_EQ(s.Vgas, 1);
            } else if (in.TypeSelect == VT && s.Teq < Tcrit) {
                ASSERT_LT(s.Vliq, s.Vgas);
                EXPECT_LT(fugacityGap(model, s.Teq, s.P, s.Vliq, s.Vgas), 2e-3);
                EXPECT_LT(std::fabs(s.P / in.Pin - 1), 1e-3);
            } else if (in.TypeSelect == TP) {
                for (std::size_t i = 0; i < s.Temperature.size(); ++i) {
                    if (!(s.Temperature[i] < Tcrit)) {
                        EXPECT_EQ(s.Pressureeq[i], c.Pc);
                    }
                }
            }
        }
    }
}

// Runs that failed, or reported a false state as success, until the
// bracketed solve took over; each against the independent solution.
struct Reproduction {
    const char* what;
    const char* compound;  // of the library, or nullptr for methane's constants
    int type;
    double constant;       // Tin (K), Pin (atm) or Vin (L/mol; 0 for the run's Vc)
    double from, to;       // Pinit, Pfin (atm) or Tinit, Tfin (K)
    WholeNumber div;
    bool reduced = false;  // constant and ends as fractions of Tc and Pc
};

TEST(LibraryStates, RunsThatFailedOrLiedNowGiveTheModelsState) {
    const Reproduction cases[] = {
        {"liquid start converging to the middle root", "Methanol", VP, 230.688, 0.00055, 0.00825, 1000},
        {"one-root start at 1 atm", "N-hexadecane", VP, 325.35, 3.3e-05, 0.000496, 1000},
        {"one root found twice near the critical point", nullptr, VP, 190.58094, 43, 48, 50},
        {"temperature search stepping below 0 K", "N-tricosane", VT, 0.50, 200, 900, 200},
        {"temperature search leaving the doubles", "N-docosane", VT, 0.52, 200, 900, 200},
        {"temperature search from a failed Tc/2", "Nitric acid", VT, 0.995, 0.8, 1.1, 200, true},
        {"V-T at 0.999 Pc", "Carbon dioxide", VT, 0.999, 0.9, 1.1, 200, true},
        {"root solver creeping near the critical point", nullptr, TP, 0.5, 100, 300, 500000},
        {"T-P near the critical point", "Ethane", TP, 0, 0.99, 1.0, 400, true},
        {"T-P of a light compound from 1 atm", "Helium-4", TP, 0, 0.5, 0.69, 200, true},
        {"T-P of a heavy compound from 1 atm", "Squalane", TP, 0, 0.5, 0.69, 200, true},
        {"one-root cubic where Newton cycles", "P-cymene", VP, 1.2, 0.1, 2, 200, true},
    };
    for (const Reproduction& r : cases) {
        SCOPED_TRACE(r.what);
        RunInputs in;
        if (r.compound != nullptr) {
            const Compound* c = SubstanceLibrary::builtin().find(r.compound);
            ASSERT_NE(c, nullptr) << r.compound;
            in.Mname = c->name;
            in.Tc = c->Tc;
            in.Pc = c->Pc;
            in.w = c->w;
        } else {
            in.Mname = "methane";
            in.Tc = 190.6;
            in.Pc = 45.4;
            in.w = 0.011;
        }
        in.TypeSelect = r.type;
        in.div = r.div;
        const double constantUnit = !r.reduced ? 1 : r.type == VP ? in.Tc : r.type == VT ? in.Pc : 1;
        const double endUnit = !r.reduced ? 1 : r.type == VP ? in.Pc : in.Tc;
        if (r.type == VP) {
            in.Tin = r.constant * constantUnit;
            in.Pinit = r.from * endUnit;
            in.Pfin = r.to * endUnit;
        } else {
            (r.type == VT ? in.Pin : in.Vin) = r.constant * constantUnit;
            in.Tinit = r.from * endUnit;
            in.Tfin = r.to * endUnit;
        }
        if (r.type == TP && r.constant == 0) {
            in.Vin = criticalVolume(in.Tc, in.Pc, in.w);
        }
        const independent::Model model(in.Tc, in.Pc, in.w);
        const long double Tcrit = model.criticalTemperature();
        std::ostringstream diagnostics;
        const DiagramRun run = RunDiagram(in, diagnostics);
        const RunState& s = run.state;
        ASSERT_EQ(s.ErrorFlag, 0) << diagnostics.str();
        EXPECT_EQ(diagnostics.str(), "");
        if (r.type == VP && in.Tin < Tcrit) {
            const auto sat = model.saturation(in.Tin);
            ASSERT_TRUE(sat);
            EXPECT_LT(relative(s.Peq, sat->P), 1e-12);
            EXPECT_LT(relative(s.Vliq, sat->Vliq), 1e-10);
            EXPECT_LT(relative(s.Vgas, sat->Vgas), 1e-10);
        } else if (r.type == VP) {
            // One root at each end: the isotherm's own volumes there.
            EXPECT_EQ(s.Vliq, s.Vgas);
            EXPECT_LT(relative(s.Pressure.front(), in.Pfin), 1e-10);
            EXPECT_LT(relative(s.Pressure.back(), in.Pinit), 1e-10);
        } else if (r.type == VT) {
            const auto T = model.saturationTemperature(in.Pin);
            ASSERT_TRUE(T);
            // Where the search now ends well, it keeps its 1e-4 atm tolerance.
            EXPECT_LT(relative(s.Teq, *T), 1e-5);
            EXPECT_LE(std::fabs(s.P - in.Pin), 1e-4);
            // The liquid branch below Teq, the gas branch above it.
            EXPECT_LT(s.Volume.front(), s.Vliq);
            EXPECT_GT(s.Volume.back(), s.Vgas);
        } else {
            for (std::size_t i = 0; i < s.Temperature.size(); i += s.Temperature.size() / 50) {
                const double T = s.Temperature[i];
                const auto sat = T < Tcrit ? model.saturation(T) : std::nullopt;
                if (sat) {
                    EXPECT_LT(relative(s.Pressureeq[i], sat->P), 1e-3) << "T = " << T;
                } else {
                    EXPECT_EQ(s.Pressureeq[i], in.Pc) << "T = " << T;
                }
            }
        }
    }
}

// The bracketed solve that takes over where the iteration fails, over the
// library and a grid of temperatures from 0.25 Tc to 1e-7 Tc below the
// model's critical temperature.
TEST(LibraryStates, TheBracketedSolveMeetsEqualFugacities) {
    for (const Compound& c : SubstanceLibrary::builtin().substances()) {
        SCOPED_TRACE(c.name);
        const independent::Model model(c.Tc, c.Pc, c.w);
        Substance s{c.name, c.Tc, c.Pc, c.w};
        RunState scratch(0);
        SetupSubstance(s, scratch);
        const CriticalPoint critical{s.Tcrit, s.Pcrit, s.Vcrit};
        const double top = s.Tcrit * (1 - 1e-7);  // K
        const double bottom = 0.25 * c.Tc;         // K
        for (int k = 0; k <= 12; ++k) {
            // Closer together towards the top, where the phases meet.
            const double u = 1 - static_cast<double>(k) / 12;
            const double T = top - (top - bottom) * (u * u * u);
            SCOPED_TRACE(T);
            const auto sat = SaturationAt(s, critical, T);
            if (!sat) {
                // Only where the saturation pressure is no normal double.
                const auto reference = model.saturation(T);
                ASSERT_TRUE(reference);
                EXPECT_LT(reference->P, 1e-300L);
                continue;
            }
            ASSERT_LT(sat->Vliq, sat->Vgas);
            EXPECT_LE(fugacityGap(model, T, sat->P, sat->Vliq, sat->Vgas), 1e-12);
        }
    }
}

// The map of the whole library: runs, failures and false states per family,
// printed for a person to read. Slow, so not part of the suite.
TEST(LibraryStates, DISABLED_Map) {
    const auto& library = SubstanceLibrary::builtin();
    int runs[Families] = {}, failed[Families] = {}, wrong[Families] = {}, sloppy[Families] = {};
    for (const Compound& c : library.substances()) {
        const independent::Model model(c.Tc, c.Pc, c.w);
        const real Tcrit = model.criticalTemperature();
        const auto low = model.saturation(0.45L * c.Tc);
        for (int f = 0; f < Families; ++f) {
            if (f == VPLow && !low) continue;
            const RunInputs in = familyInputs(c, Family(f), 200, low ? low->P : 1);
            std::ostringstream diagnostics;
            const DiagramRun run = RunDiagram(in, diagnostics);
            std::string what;
            const Verdict v = judge(model, Tcrit, in, run, what);
            ++runs[f];
            if (v.failed) {
                ++failed[f];
            } else if (!(v.error <= 1e-3)) {
                ++wrong[f];
            } else if (v.error > 1e-7) {
                ++sloppy[f];
            }
            if (v.failed || !(v.error <= 1e-3)) {
                std::printf("%-28s %-22s %s\n", c.name.c_str(), FamilyName[f], what.c_str());
            }
        }
    }
    std::printf("\n%-22s %6s %7s %7s %16s\n", "family", "runs", "failed", "false", "off by 1e-7..1e-3");
    for (int f = 0; f < Families; ++f) {
        std::printf("%-22s %6d %7d %7d %16d\n", FamilyName[f], runs[f], failed[f], wrong[f], sloppy[f]);
    }
}

}  // namespace
