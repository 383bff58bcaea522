// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <limits>

#include "phase_envelope.h"
#include "substances.h"

namespace {

const Species kSpecies[] = {kMethane, {"water", 647.1, 217.7, 0.345}, {"eicosane", 768.0, 11.6, 0.907}};

// Dome and spinodal of 400 points each, as an overlay first switched on
// computes them: range(0) picks the substance; range(1) is the chart's
// largest volume in L/mol, 0 for none.
void BM_PhaseEnvelope(benchmark::State& bench) {
    const Species& sp = kSpecies[bench.range(0)];
    const Substance s = setUp(sp);
    const double Vmax = bench.range(1) > 0 ? static_cast<double>(bench.range(1))
                                           : std::numeric_limits<double>::infinity();  // L/mol
    for (auto _ : bench) {
        const auto envelope = TracePhaseEnvelope(s, 400, Vmax);
        benchmark::DoNotOptimize(envelope);
        if (!envelope) bench.SkipWithError("no envelope");
    }
    bench.SetLabel(sp.name);
}
BENCHMARK(BM_PhaseEnvelope)
    ->Args({0, 0})
    ->Args({0, 5})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

// The loop and its areas of methane at 0.8 Tc.
void BM_IsothermLoop(benchmark::State& bench) {
    const Substance s = methane();
    const auto critical = ModelCriticalPoint(s);
    const double T = 0.8 * s.Tc;  // K
    const auto sat = SaturationAt(s, *critical, T);
    for (auto _ : bench) {
        const auto loop = TraceIsothermLoop(s, *critical, T, sat->P, sat->Vliq, sat->Vgas, 400);
        benchmark::DoNotOptimize(loop);
    }
}
BENCHMARK(BM_IsothermLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
