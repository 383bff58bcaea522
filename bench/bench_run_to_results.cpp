// SPDX-License-Identifier: GPL-3.0-or-later
// From RUN to the results window as the desktop program goes, for each data
// type: the run, the window with its chart, and the window shown and painted
// once. Counters give each phase's seconds; the reference core's run stands
// beside the new one.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sstream>

#include "offscreen_app.h"
#include "reference_run_driver.h"
#include "reference_runs.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// The run of data type range(1) with range(0) intervals:
// V-P: methane at 150 K from 5 to 60 atm; V-T: ethane at 10 atm from 150 to
// 350 K; T-P: CO2 at 0.1 L/mol from 220 to 300 K, a saturation search at every
// point and a chart to draw.
RunInputs runInputs(WholeNumber div, int type) {
    if (type == VP) return methaneInputs(VP, div);
    RunInputs in;
    in.TypeSelect = type;
    in.div = div;
    if (type == VT) {
        in.Mname = "ethane";
        in.Tc = 305.3;   // K
        in.Pc = 48.2;    // atm
        in.w = 0.099;
        in.Pin = 10;     // atm
        in.Tinit = 150;  // K
        in.Tfin = 350;   // K
    } else {
        in.Mname = "CO2";
        in.Tc = 304.2;   // K
        in.Pc = 72.8;    // atm
        in.w = 0.225;
        in.Vin = 0.1;    // L/mol
        in.Tinit = 220;  // K
        in.Tfin = 300;   // K
    }
    in.outfile = in.Mname + "(" + dataTypeLabel(type) + ")";
    return in;
}

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <class Run>
void runToResults(benchmark::State& st, Run run) {
    const RunInputs in = runInputs(st.range(0), static_cast<int>(st.range(1)));
    double compute = 0, build = 0, shown = 0;
    for (auto _ : st) {
        std::ostringstream diagnostics;
        auto t = std::chrono::steady_clock::now();
        const RunState state = run(in, diagnostics);
        compute += since(t);
        t = std::chrono::steady_clock::now();
        auto* window = new ResultsWindow(in, state);
        build += since(t);
        t = std::chrono::steady_clock::now();
        window->show();
        window->repaint();
        QApplication::processEvents();
        shown += since(t);
        delete window;
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["compute_s"] = compute / n;
    st.counters["window_s"] = build / n;
    st.counters["show_s"] = shown / n;
}

void BM_RunToResults_reference(benchmark::State& st) {
    runToResults(st, [](const RunInputs& in, std::ostream& d) { return reference_core::RunDiagram(in, d).state; });
}
void BM_RunToResults(benchmark::State& st) {
    runToResults(st, [](const RunInputs& in, std::ostream& d) { return RunDiagram(in, d).state; });
}
BENCHMARK(BM_RunToResults_reference)
    ->Args({10000, TP})->Args({1000000, TP})->Args({1000000, VT})->Args({1000000, VP})
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RunToResults)
    ->Args({10000, TP})->Args({1000000, TP})->Args({1000000, VT})->Args({1000000, VP})
    ->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
