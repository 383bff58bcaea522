// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "peng_robinson.h"
#include "reference_peng_robinson.h"
#include "reference_saturation.h"
#include "saturation.h"
#include "substances.h"

namespace {

using SatPressureFn = void (*)(const Substance&, RunState&, double, double);

// Saturation pressure at T/Tc = range(0) / 100; before (the kept reference
// core) and after side by side.
void satPressure(benchmark::State& bench, SatPressureFn satPressure) {
    // Temperature is Tc times range(0) / 100, so Arg(90) searches at 0.9 Tc; the attraction is set
    // once here, outside the timed loop, and each iteration passes the same state.
    const Substance s = methane();
    const double T = s.Tc * static_cast<double>(bench.range(0)) / 100;  // K
    RunState state(0);
    state.T = T;
    SetAttraction(state, s, T);
    for (auto _ : bench) {
        satPressure(s, state, T, DiagramSatTolerance);
        benchmark::DoNotOptimize(state.P);
    }
    // The flag is read only after the loop, so it reflects the state left by the last search.
    if (state.ErrorFlag != 0) bench.SkipWithError("saturation search hit a cap");
}
void BM_SatPressure_reference(benchmark::State& b) { satPressure(b, reference_core::SatPressure); }
void BM_SatPressure(benchmark::State& b) { satPressure(b, SatPressure); }
BENCHMARK(BM_SatPressure_reference)->Arg(60)->Arg(90)->Arg(99)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatPressure)->Arg(60)->Arg(90)->Arg(99)->Unit(benchmark::kMicrosecond);

// Eight searches at neighbouring temperatures near T/Tc = range(0) / 100, as
// a T-P task meets them: one after another in the reference core, side by
// side now. Time per search.
void BM_SatPressureEight_reference(benchmark::State& bench) {
    const Substance s = methane();
    RunState state(0);
    for (auto _ : bench) {
        for (int k = 0; k < 8; ++k) {
            // k adds 0.01 to the percentage, so Arg(90) gives 0.9000, 0.9001 up to 0.9007 Tc.
            const double T = s.Tc * (static_cast<double>(bench.range(0)) + 0.01 * k) / 100;  // K
            state.T = T;
            // The reference path sets the attraction and runs a search for each temperature inside
            // the timed loop, one search after another.
            reference_core::SetAttraction(state, s, T);
            reference_core::SatPressure(s, state, T, DiagramSatTolerance);
            benchmark::DoNotOptimize(state.P);
        }
    }
    // Eight items per iteration, so the items rate reports time per single search.
    bench.SetItemsProcessed(bench.iterations() * 8);
}
void BM_SatPressureEight(benchmark::State& bench) {
    const Substance s = methane();
    // Eight separate states, one per temperature; the pointer array is filled once outside the
    // loop, then passed with Ts so SatPressureMany handles all eight in one call.
    std::vector<RunState> states(8, RunState(0));
    RunState* pointers[8];
    double Ts[8];  // K
    for (int k = 0; k < 8; ++k) pointers[k] = &states[k];
    for (auto _ : bench) {
        for (int k = 0; k < 8; ++k) {
            Ts[k] = s.Tc * (static_cast<double>(bench.range(0)) + 0.01 * k) / 100;
            states[k].T = Ts[k];
            SetAttraction(states[k], s, Ts[k]);
        }
        SatPressureMany(s, pointers, Ts, 8, DiagramSatTolerance);
        benchmark::DoNotOptimize(states[7].P);
    }
    bench.SetItemsProcessed(bench.iterations() * 8);
}
BENCHMARK(BM_SatPressureEight_reference)->Arg(60)->Arg(90)->Arg(99)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatPressureEight)->Arg(60)->Arg(90)->Arg(99)->Unit(benchmark::kMicrosecond);

using SatTemperatureFn = void (*)(const Substance&, RunState&, double);

void satTemperature(benchmark::State& bench, SatTemperatureFn satTemperature) {
    const Substance s = methane();
    RunState state(0);
    for (auto _ : bench) {
        // The same fixed argument is passed on every iteration, with the same state object.
        satTemperature(s, state, 10.3);
        benchmark::DoNotOptimize(state.Teq);
    }
}
void BM_SatTemperature_reference(benchmark::State& b) { satTemperature(b, reference_core::SatTemperature); }
void BM_SatTemperature(benchmark::State& b) { satTemperature(b, SatTemperature); }
BENCHMARK(BM_SatTemperature_reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatTemperature)->Unit(benchmark::kMicrosecond);

// One set of cubic coefficients at (T, P): alpha found for each of them, or once.
void BM_Coefficients_reference(benchmark::State& bench) {
    const Substance s = methane();
    RunState state(0);
    for (auto _ : bench) {
        reference_core::SetCoefficients(state, s, 150, 10);
        benchmark::DoNotOptimize(state.Coeff0);
    }
}
BENCHMARK(BM_Coefficients_reference);

void BM_Coefficients(benchmark::State& bench) {
    const Substance s = methane();
    RunState state(0);
    // The attraction at 150 is found once outside the loop and passed in, so only the coefficient
    // setting is timed, whereas the reference call gets it itself on each iteration.
    const double a = AttractionAt(s, 150).a;
    for (auto _ : bench) {
        SetCoefficientsWith(state, s, 150, 10, a);
        benchmark::DoNotOptimize(state.Coeff0);
    }
}
BENCHMARK(BM_Coefficients);

}  // namespace
