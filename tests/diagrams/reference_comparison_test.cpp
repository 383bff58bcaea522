// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "independent_pr.h"
#include "reference_run_driver.h"
#include "run_driver.h"

namespace {

// The same double, NaN payloads and the sign of zero included.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void expectSameBits(const char* name, const std::vector<double>& fast, const std::vector<double>& ref) {
    ASSERT_EQ(fast.size(), ref.size()) << name;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        if (!sameBits(fast[i], ref[i])) {
            ADD_FAILURE() << name << "[" << i << "]: " << fast[i] << " instead of " << ref[i];
            return;
        }
    }
}

struct Named {
    const char* name;
    double Tc, Pc, w;  // K, atm, dimensionless
};

// Real substances from light to heavy, then random ones.
std::vector<Named> substances(std::mt19937_64& rng) {
    std::vector<Named> list = {
        {"methane", 190.6, 45.4, 0.011}, {"ethane", 305.3, 48.2, 0.099},
        {"CO2", 304.2, 72.8, 0.225},      {"water", 647.1, 217.7, 0.344},
        {"helium", 5.2, 2.24, -0.39},     {"decane", 617.7, 20.8, 0.49},
    };
    std::uniform_real_distribution<double> Tc(20, 800), Pc(2, 300), w(-0.4, 1.6);
    for (int k = 0; k < 6; ++k) list.push_back({"random", Tc(rng), Pc(rng), w(rng)});
    return list;
}

// A few hundred runs over the three diagrams: rising, falling and constant
// grids, points near and at the critical point, and inputs that end capped
// or outside the doubles.
std::vector<RunInputs> generatedRuns() {
    std::mt19937_64 rng(20261217);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    std::vector<RunInputs> runs;
    for (const Named& s : substances(rng)) {
        RunInputs base;
        base.Mname = s.name;
        base.Tc = s.Tc;
        base.Pc = s.Pc;
        base.w = s.w;
        // Reduced temperatures and pressures to try, near-critical ones included.
        const double nearCritical[] = {1.0, 0.999999, 0.9999, 1.000001};
        for (int k = 0; k < 8; ++k) {
            RunInputs in = base;
            in.TypeSelect = VP;
            in.Tin = s.Tc * (k < 4 ? nearCritical[k] : between(0.35, 1.3));
            in.Pinit = s.Pc * between(0.01, 1.6);
            in.Pfin = k % 3 == 0 ? in.Pinit : s.Pc * between(0.01, 1.6);
            in.div = 1 + static_cast<WholeNumber>(between(0, 300));
            runs.push_back(in);
        }
        for (int k = 0; k < 8; ++k) {
            RunInputs in = base;
            in.TypeSelect = VT;
            in.Pin = s.Pc * (k < 4 ? nearCritical[k] : between(0.005, 1.5));
            in.Tinit = s.Tc * between(0.3, 1.5);
            in.Tfin = k % 4 == 1 ? in.Tinit : s.Tc * between(0.3, 1.5);
            in.div = 1 + static_cast<WholeNumber>(between(0, 300));
            runs.push_back(in);
        }
        for (int k = 0; k < 6; ++k) {
            RunInputs in = base;
            in.TypeSelect = TP;
            const double b = 0.0778 * 0.08205 * s.Tc / s.Pc;  // L/mol
            in.Vin = b * (k == 0 ? 1.000001 : between(1.05, 60));
            in.Tinit = s.Tc * between(0.3, 1.2);
            in.Tfin = k == 1 ? s.Tc : s.Tc * between(0.3, 1.2);
            in.div = 1 + static_cast<WholeNumber>(between(0, 60));
            runs.push_back(in);
        }
    }
    // Runs that end capped, failed or with values outside the doubles.
    RunInputs m;
    m.Mname = "methane";
    m.Tc = 190.6;
    m.Pc = 45.4;
    m.w = 0.011;
    const auto vp = [&](double w, double Tin, double Pinit, double Pfin, WholeNumber div) {
        RunInputs in = m;
        in.TypeSelect = VP;
        in.w = w;
        in.Tin = Tin;
        in.Pinit = Pinit;
        in.Pfin = Pfin;
        in.div = div;
        runs.push_back(in);
    };
    const auto vt = [&](double w, double Pin, double Tinit, double Tfin, WholeNumber div) {
        RunInputs in = m;
        in.TypeSelect = VT;
        in.w = w;
        in.Pin = Pin;
        in.Tinit = Tinit;
        in.Tfin = Tfin;
        in.div = div;
        runs.push_back(in);
    };
    const auto tp = [&](double w, double Vin, double Tinit, double Tfin, WholeNumber div) {
        RunInputs in = m;
        in.TypeSelect = TP;
        in.w = w;
        in.Vin = Vin;
        in.Tinit = Tinit;
        in.Tfin = Tfin;
        in.div = div;
        runs.push_back(in);
    };
    vp(0.011, 150, 1e-310, 60, 4);
    vp(100, 150, 5, 60, 50);
    vp(0.011, 1e-5, 5, 60, 50);
    vp(0.011, 150, 1e300, 1e-300, 20);
    vp(-50, 150, 5, 60, 10);
    vt(0.011, 1e-300, 100, 200, 10);
    vt(0.011, 45.3999999, 100, 200, 10);
    vt(30, 10, 100, 200, 10);
    vt(0.011, 10, 1e-300, 1e300, 10);
    tp(0.011, 1e300, 100, 200, 10);
    tp(40, 0.1, 20, 200, 20);
    tp(0.011, 0.05, 1e-6, 190.6, 10);
    // Long enough for the grids to be split over threads; they come last.
    vp(0.011, 150, 5, 60, 300000);
    vp(0.011, 150, 60, 5, 300000);
    vt(0.099, 10, 150, 350, 100000);
    return runs;
}

std::string describe(const RunInputs& in) {
    std::ostringstream text;
    text << dataTypeLabel(in.TypeSelect) << " " << in.Mname << " Tc " << in.Tc << " Pc " << in.Pc << " w " << in.w
         << " Tin " << in.Tin << " Pinit " << in.Pinit << " Pfin " << in.Pfin << " Pin " << in.Pin << " Vin "
         << in.Vin << " Tinit " << in.Tinit << " Tfin " << in.Tfin << " div " << in.div;
    return text.str();
}

template <class Run>
void expectSameRun(const DiagramRun& fast, const std::string& fastLines, const Run& ref, const std::string& refLines) {
    EXPECT_EQ(fast.state.ErrorFlag, ref.state.ErrorFlag);
    EXPECT_EQ(fastLines, refLines);
    EXPECT_EQ(fast.state.ErrorWhere, ref.state.ErrorWhere);
    for (const auto& [name, a, b] :
         {std::tuple{"Peq", fast.state.Peq, ref.state.Peq}, std::tuple{"Teq", fast.state.Teq, ref.state.Teq},
          std::tuple{"Vliq", fast.state.Vliq, ref.state.Vliq}, std::tuple{"Vgas", fast.state.Vgas, ref.state.Vgas},
          std::tuple{"P", fast.state.P, ref.state.P}, std::tuple{"T", fast.state.T, ref.state.T},
          std::tuple{"Vc", fast.substance.Vc, ref.substance.Vc}}) {
        EXPECT_TRUE(sameBits(a, b)) << name << ": " << a << " instead of " << b;
    }
    expectSameBits("Volume", fast.state.Volume, ref.state.Volume);
    expectSameBits("Pressure", fast.state.Pressure, ref.state.Pressure);
    expectSameBits("Temperature", fast.state.Temperature, ref.state.Temperature);
    expectSameBits("Pressureeq", fast.state.Pressureeq, ref.state.Pressureeq);
    expectSameBits("Temperatureeq", fast.state.Temperatureeq, ref.state.Temperatureeq);
}

double relative(long double x, long double ref) { return static_cast<double>(std::fabs(x / ref - 1)); }

// Two saturated volumes that are not one root found twice.
bool distinct(const RunState& s) { return s.Vgas - s.Vliq > 1e-6 * s.Vgas; }

// Within the tolerance of the saturation iterations.
constexpr double Loose = 1e-3;

// Whether the reference's run ended on the model's own states: no failure,
// two phases only where the model has them, and those within the
// iteration's tolerance of the independent solution. Runs that do not are
// found another way now, and are held against that solution instead.
bool referenceIsTheModels(const RunInputs& in, const reference_core::DiagramRun& ref) {
    if (ref.state.ErrorFlag != 0) return false;
    const independent::Model model(in.Tc, in.Pc, in.w);
    const long double Tcrit = model.criticalTemperature();
    const RunState& s = ref.state;
    if (in.TypeSelect == VP) {
        if (!(in.Tin < in.Tc)) return true;
        const auto sat = in.Tin < Tcrit ? model.saturation(in.Tin) : std::nullopt;
        return sat && distinct(s) && relative(s.Peq, sat->P) <= 1e-3;
    }
    if (in.TypeSelect == VT) {
        if (!(in.Pin < in.Pc)) return true;
        const auto T = model.saturationTemperature(in.Pin);
        return T && distinct(s) && relative(s.Teq, *T) <= 1e-3;
    }
    for (std::size_t i = 0; i < s.Temperature.size(); ++i) {
        const double T = s.Temperature[i];
        if (!(T < in.Tc)) continue;
        const auto sat = T < Tcrit ? model.saturation(T) : std::nullopt;
        // A point's volumes are not kept: near the critical point only a
        // tight match tells a state from one root found twice.
        if (!sat || !(relative(s.Pressureeq[i], sat->P) <= 1e-6)) return false;
    }
    return true;
}

// A run found another way: the model's states, or a failure only where the
// model has none that a double holds. Points of a T-P run that the iteration
// still gets keep its tolerance.
void expectTheModels(const RunInputs& in, const DiagramRun& fast, const reference_core::DiagramRun& ref) {
    const independent::Model model(in.Tc, in.Pc, in.w);
    const long double Tcrit = model.criticalTemperature();
    const RunState& s = fast.state;
    if (s.ErrorFlag != 0) {
        // Inputs whose values leave the doubles.
        EXPECT_NE(ref.state.ErrorFlag, 0) << s.ErrorWhere;
        return;
    }
    if (in.TypeSelect == VP) {
        const auto sat = in.Tin < Tcrit ? model.saturation(in.Tin) : std::nullopt;
        if (!sat) {
            EXPECT_EQ(s.Vliq, s.Vgas);
        } else {
            EXPECT_TRUE(distinct(s));
            EXPECT_LT(relative(s.Peq, sat->P), Loose);
        }
    } else if (in.TypeSelect == VT) {
        const auto T = model.saturationTemperature(in.Pin);
        if (!T) {
            EXPECT_EQ(s.Vliq, s.Vgas);
        } else {
            EXPECT_TRUE(distinct(s));
            EXPECT_LT(relative(s.Teq, *T), Loose);
        }
    } else {
        for (std::size_t i = 0; i < s.Temperature.size(); ++i) {
            const double T = s.Temperature[i];
            const auto sat = T < Tcrit ? model.saturation(T) : std::nullopt;
            if (sat) {
                EXPECT_LT(relative(s.Pressureeq[i], sat->P), Loose) << "T = " << T;
            } else {
                EXPECT_EQ(s.Pressureeq[i], in.Pc) << "T = " << T;
            }
        }
    }
}

TEST(ReferenceCore, EveryRunGivesTheReferenceBits) {
    int kept = 0, mended = 0;
    for (const RunInputs& in : generatedRuns()) {
        SCOPED_TRACE(describe(in));
        std::ostringstream fastLines, refLines;
        const DiagramRun fast = RunDiagram(in, fastLines);
        const reference_core::DiagramRun ref = reference_core::RunDiagram(in, refLines);
        if (referenceIsTheModels(in, ref)) {
            expectSameRun(fast, fastLines.str(), ref, refLines.str());
            ++kept;
        } else {
            expectTheModels(in, fast, ref);

            ++mended;
        }
    }
    RecordProperty("kept", kept);
    RecordProperty("mended", mended);
}

TEST(ReferenceCore, OneThreadAndManyGiveTheSameBits) {
    // More threads than cores as well, so that points land in every order.
    const tbb::global_control allow(tbb::global_control::max_allowed_parallelism, 8);
    tbb::task_arena one(1), many(8);
    const std::vector<RunInputs> runs = generatedRuns();
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k % 3 != 0 && k + 3 < runs.size()) continue;  // every third, and the long runs
        const RunInputs& in = runs[k];
        SCOPED_TRACE(describe(in));
        std::ostringstream oneLines, manyLines;
        const DiagramRun single = one.execute([&] { return RunDiagram(in, oneLines); });
        const DiagramRun spread = many.execute([&] { return RunDiagram(in, manyLines); });
        expectSameRun(spread, manyLines.str(), single, oneLines.str());
    }
}

}  // namespace
