// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "substance_library.h"

// What the first use costs a program: read the built-in file, build the
// index and find one compound.
static void BM_LoadAndFirstLookUp(benchmark::State& state) {
    for (auto _ : state) {
        const SubstanceLibrary library = SubstanceLibrary::parse(builtinSubstanceData());
        benchmark::DoNotOptimize(library.byName("methane"));
    }
}
BENCHMARK(BM_LoadAndFirstLookUp)->Unit(benchmark::kMillisecond);

// One keystroke of completion.
static void BM_Search(benchmark::State& state) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    for (auto _ : state) benchmark::DoNotOptimize(library.search("meth", 12));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);
