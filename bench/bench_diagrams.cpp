// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "diagrams.h"
#include "peng_robinson.h"
#include "reference_diagrams.h"
#include "substances.h"

namespace {

constexpr WholeNumber Div = 1000;  // intervals of every benchmarked diagram

using Compute = void (*)(const RunInputs&, const Substance&, RunState&);

// Runs one diagram per iteration on a state reset from a fresh template; the
// reset copies into arrays of the same size, so no iteration allocates.
// Threads: range(0), in an arena of its own; the reference core uses one.
void runDiagram(benchmark::State& bench, const RunInputs& in, Compute compute) {
    const Substance s = methane();
    const RunState fresh(in.div);
    RunState state(in.div);
    const tbb::global_control allow(tbb::global_control::max_allowed_parallelism, 64);
    tbb::task_arena arena(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        bench.PauseTiming();
        state = fresh;
        bench.ResumeTiming();
        arena.execute([&] { compute(in, s, state); });
        benchmark::DoNotOptimize(state.Volume.data());
        benchmark::DoNotOptimize(state.Pressure.data());
    }
    if (state.ErrorFlag != 0) bench.SkipWithError("a cap was reached");
}

RunInputs isotherm() {
    RunInputs in;
    in.Tin = 150;   // K
    in.Pinit = 1;   // atm
    in.Pfin = 40;   // atm
    in.div = Div;
    return in;
}

RunInputs isobar() {
    RunInputs in;
    in.Pin = 10;     // atm
    in.Tinit = 100;  // K
    in.Tfin = 250;   // K
    in.div = Div;
    return in;
}

RunInputs isochore() {
    RunInputs in;
    in.Vin = 0.3;    // L/mol
    in.Tinit = 100;  // K
    in.Tfin = 250;   // K
    in.div = Div;
    return in;
}

// Before (the kept reference core) and after, side by side; after with 1 and 2 threads.
void BM_IsothermBelowTc_reference(benchmark::State& b) { runDiagram(b, isotherm(), reference_core::ComputeIsotherm); }
void BM_IsothermBelowTc(benchmark::State& b) { runDiagram(b, isotherm(), ComputeIsotherm); }
void BM_IsobarBelowPc_reference(benchmark::State& b) { runDiagram(b, isobar(), reference_core::ComputeIsobar); }
void BM_IsobarBelowPc(benchmark::State& b) { runDiagram(b, isobar(), ComputeIsobar); }
void BM_IsochoreAcrossTc_reference(benchmark::State& b) { runDiagram(b, isochore(), reference_core::ComputeIsochore); }
void BM_IsochoreAcrossTc(benchmark::State& b) { runDiagram(b, isochore(), ComputeIsochore); }

// A million-interval isochore at the critical volume: CO2 over 0.5-1.5 Tc,
// where the iteration finds every state, against n-eicosane over
// 0.35-0.7 Tc, where it gives up on most and the bracketed solve takes over.
void millionPointIsochore(benchmark::State& bench, const Species& species, double from, double to) {
    const Substance s = setUp(species);
    RunInputs in;
    in.Vin = s.Vc;             // L/mol
    in.Tinit = from * s.Tc;    // K
    in.Tfin = to * s.Tc;       // K
    in.div = 1000000;
    const tbb::global_control allow(tbb::global_control::max_allowed_parallelism, 64);
    tbb::task_arena arena(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        RunState state(in.div);
        arena.execute([&] { ComputeIsochore(in, s, state); });
        benchmark::DoNotOptimize(state.Pressureeq.data());
        if (state.ErrorFlag != 0) bench.SkipWithError(state.ErrorWhere.c_str());
    }
}
constexpr Species kCarbonDioxide = {"carbon dioxide", 304.2, 72.8, 0.225};
constexpr Species kEicosane = {"n-eicosane", 767, 11.4483, 0.9065};
void BM_MillionIsochoreCO2(benchmark::State& b) { millionPointIsochore(b, kCarbonDioxide, 0.5, 1.5); }
void BM_MillionIsochoreEicosaneFallback(benchmark::State& b) { millionPointIsochore(b, kEicosane, 0.35, 0.7); }

BENCHMARK(BM_IsothermBelowTc_reference)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsothermBelowTc)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsobarBelowPc_reference)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsobarBelowPc)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IsochoreAcrossTc_reference)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsochoreAcrossTc)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionIsochoreCO2)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MillionIsochoreEicosaneFallback)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
