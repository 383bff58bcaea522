// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <variant>

namespace {

// A million rows of each kind of file, as a long measurement or a fine data
// book table would hold them; the target is under a second for either.
constexpr int Rows = 1'000'000;

// Builds the header and then Rows comma-separated rows in memory, each with four numbers and a
// trailing text column; for example i = Rows / 2 gives t = 25, Psat = 0.01 + 625e-4 = 0.0725, rhoL
// = 975 and Hvap = 44.25.
std::string csv() {
    std::string text = "T(degC),Psat(bar),rhoL(kg/m3),Hvap(kJ/mol),note\n";
    char row[128];
    for (int i = 0; i < Rows; ++i) {
        // Temperature steps by 150 / Rows, from -50 at i = 0 to just under 100 at the last row.
        const double t = -50 + 150.0 * i / Rows;
        std::snprintf(row, sizeof row, "%.6f,%.7g,%.6g,%.6g,ok\n", t, 0.01 + t * t * 1e-4, 1000 - t, 45 - t * 0.03);
        text += row;
    }
    return text;
}

// Builds a tab-separated table whose ten columns line up with the ten header fields, with T
// running from 100 up to just under 190.
std::string dataBook() {
    std::string text = "Temperature (K)\tPressure (MPa)\tDensity (l, mol/l)\tVolume (l, l/mol)\tInternal Energy (l, kJ/mol)\t"
                       "Enthalpy (l, kJ/mol)\tEntropy (l, J/mol*K)\tDensity (v, mol/l)\tVolume (v, l/mol)\t"
                       "Enthalpy (v, kJ/mol)\n";
    char row[256];
    for (int i = 0; i < Rows; ++i) {
        const double T = 100 + 90.0 * i / Rows;
        std::snprintf(row, sizeof row, "%.6f\t%.6g\t%.6g\t%.6g\t%.5g\t%.5g\t%.5g\t%.6g\t%.6g\t%.5g\n", T, T * 1e-3, 25 - T * 0.05,
                      1 / (25 - T * 0.05), T * 0.01, T * 0.011, T * 0.1, T * 0.002, 500 / T, 8 + T * 0.001);
        text += row;
    }
    return text;
}

// Parses the whole text on every iteration with 18.015 as the second argument; any result other
// than MeasuredPoints marks the run as failed.
void read(benchmark::State& bench, const std::string& text) {
    for (auto _ : bench) {
        auto points = readMeasuredPoints(text, 18.015);
        if (!std::holds_alternative<MeasuredPoints>(points)) bench.SkipWithError("refused");
        benchmark::DoNotOptimize(points);
    }
    // Bytes per iteration are the full text size, so the reported rate is parse throughput.
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(text.size()));
    bench.counters["rows"] = Rows;
}

void BM_MeasuredCsvMillionRows(benchmark::State& bench) {
    // The static string is built on the first call only, so the million-row text is generated once
    // and outside the timed loop.
    static const std::string text = csv();
    read(bench, text);
}
BENCHMARK(BM_MeasuredCsvMillionRows)->Unit(benchmark::kMillisecond);

void BM_MeasuredDataBookMillionRows(benchmark::State& bench) {
    static const std::string text = dataBook();
    read(bench, text);
}
BENCHMARK(BM_MeasuredDataBookMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
