#include <benchmark/benchmark.h>

#include "peng_robinson.h"
#include "saturation.h"
#include "substances.h"

namespace {

// Saturation pressure at T/Tc = range(0) / 100.
void BM_SatPressure(benchmark::State& bench) {
    const Substance s = methane();
    const double T = s.Tc * static_cast<double>(bench.range(0)) / 100;  // K
    RunState state(0);
    state.T = T;
    SetAttraction(state, s, T);
    for (auto _ : bench) {
        SatPressure(s, state, T, DiagramSatTolerance);
        benchmark::DoNotOptimize(state.P);
    }
    if (state.ErrorFlag != 0) bench.SkipWithError("saturation search hit a cap");
}
BENCHMARK(BM_SatPressure)->Arg(60)->Arg(90)->Arg(99)->Unit(benchmark::kMicrosecond);

void BM_SatTemperature(benchmark::State& bench) {
    const Substance s = methane();
    RunState state(0);
    for (auto _ : bench) {
        SatTemperature(s, state, 10.3);
        benchmark::DoNotOptimize(state.Teq);
    }
}
BENCHMARK(BM_SatTemperature)->Unit(benchmark::kMicrosecond);

}  // namespace
