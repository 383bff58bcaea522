// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A V-P isotherm of a propane-like substance at 300 K over molar volumes
// from near the co-volume out to 30 L/mol, as a long run would export it.
RunState isotherm(WholeNumber div)
{
    RunState state(div);
    const double R = 0.082057366, T = 300.0, a = 9.6, b = 0.0563;
    const double vMin = 1.2 * b, vMax = 30.0;
    for (std::size_t i = 0; i < state.Volume.size(); ++i) {
        const double v = vMin * std::pow(vMax / vMin, static_cast<double>(i) / static_cast<double>(div));
        state.Volume[i] = v;
        state.Pressure[i] = R * T / (v - b) - a / (v * v + 2 * b * v - b * b);
    }
    return state;
}

void BM_DataFileVolumePressure(benchmark::State& bench)
{
    const RunState state = isotherm(999'999);
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const std::string text = dataFileText(VP, state);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(state.Volume.size()));
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DataFileVolumePressure)->Unit(benchmark::kMillisecond);

}  // namespace
