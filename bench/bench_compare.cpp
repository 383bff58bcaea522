// SPDX-License-Identifier: GPL-3.0-or-later
// --compare with four rivals to JSON against the one run alone, through the
// whole command line: the target is at most 2.5 times the one run.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_core.h"

namespace {

void line(benchmark::State& bench, bool compare) {
    std::vector<std::string_view> args = {"--type", "V-P", "--substance", "methane", "--tin", "171.5", "--pinit", "5",
                                          "--pfin", "60", "--div", "200000", "--format", "json"};
    if (compare) {
        args.push_back("--compare");
        args.push_back("srk,vdw,rk,pr78");
    }
    for (auto _ : bench) {
        std::ostringstream out, err;
        const int status = runCli(args, out, err);
        benchmark::DoNotOptimize(status);
        if (status != 0) bench.SkipWithError(err.str().c_str());
    }
}

void OneRun(benchmark::State& bench) { line(bench, false); }
void CompareFour(benchmark::State& bench) { line(bench, true); }

}  // namespace

// Wall time: the rivals run side by side.
BENCHMARK(OneRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CompareFour)->Unit(benchmark::kMillisecond)->UseRealTime();
