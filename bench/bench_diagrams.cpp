#include <benchmark/benchmark.h>

#include "diagrams.h"
#include "peng_robinson.h"
#include "substances.h"

namespace {

constexpr WholeNumber Div = 1000;  // intervals of every benchmarked diagram

// Runs one diagram per iteration on a state reset from a fresh template; the
// reset copies into arrays of the same size, so no iteration allocates.
template <void (*Compute)(const RunInputs&, const Substance&, RunState&)>
void runDiagram(benchmark::State& bench, const RunInputs& in) {
    const Substance s = methane();
    const RunState fresh(in.div);
    RunState state(in.div);
    for (auto _ : bench) {
        bench.PauseTiming();
        state = fresh;
        bench.ResumeTiming();
        Compute(in, s, state);
        benchmark::DoNotOptimize(state.Volume.data());
        benchmark::DoNotOptimize(state.Pressure.data());
    }
    if (state.ErrorFlag != 0) bench.SkipWithError("a cap was reached");
}

void BM_IsothermBelowTc(benchmark::State& bench) {
    RunInputs in;
    in.Tin = 150;   // K
    in.Pinit = 1;   // atm
    in.Pfin = 40;   // atm
    in.div = Div;
    runDiagram<ComputeIsotherm>(bench, in);
}
BENCHMARK(BM_IsothermBelowTc)->Unit(benchmark::kMicrosecond);

void BM_IsobarBelowPc(benchmark::State& bench) {
    RunInputs in;
    in.Pin = 10;     // atm
    in.Tinit = 100;  // K
    in.Tfin = 250;   // K
    in.div = Div;
    runDiagram<ComputeIsobar>(bench, in);
}
BENCHMARK(BM_IsobarBelowPc)->Unit(benchmark::kMicrosecond);

void BM_IsochoreAcrossTc(benchmark::State& bench) {
    RunInputs in;
    in.Vin = 0.3;    // L/mol
    in.Tinit = 100;  // K
    in.Tfin = 250;   // K
    in.div = Div;
    runDiagram<ComputeIsochore>(bench, in);
}
BENCHMARK(BM_IsochoreAcrossTc)->Unit(benchmark::kMillisecond);

}  // namespace
