// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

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

// An unknown name as long as a command line allows: the close matches named
// in its usage error.
static void BM_CloseMatchesOfAHugeName(benchmark::State& state) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const std::string text(126000, 'a');  // bytes, near the 128 KiB limit of one argument
    for (auto _ : state) benchmark::DoNotOptimize(library.closeMatches(text));
}
BENCHMARK(BM_CloseMatchesOfAHugeName)->Unit(benchmark::kMillisecond);
