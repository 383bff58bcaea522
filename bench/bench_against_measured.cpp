// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <string_view>

#include "cli_core.h"
#include "measured_comparison.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"

// The whole library's map as the command line writes it, on every core.
static void BM_AgainstMeasuredAll(benchmark::State& state) {
    SubstanceLibrary::builtin();
    const std::array<std::string_view, 4> args{"--against-measured", "all", "--format", "csv"};
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(runCli(args, out, err));
    }
}
BENCHMARK(BM_AgainstMeasuredAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// One compound's comparison, translated, on one thread.
static void BM_AgainstMeasuredOne(benchmark::State& state) {
    const Compound& decane = *SubstanceLibrary::builtin().byName("n-decane");
    const PengRobinsonSaturation model(decane.Tc, decane.Pc, decane.w);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompareWithMeasured(decane, model, {TranslationMethod::Peneloux, 0.0149}));
    }
}
BENCHMARK(BM_AgainstMeasuredOne)->Unit(benchmark::kMicrosecond);
