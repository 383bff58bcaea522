// From RUN to the results window as the desktop program goes: the run, the
// window with its chart, and the window shown and painted once. Counters give
// each phase's seconds; the reference core's run stands beside the new one.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sstream>

#include "reference_run_driver.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_run_to_results";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// The T-P isochore of CO2 at 0.1 L/mol from 220 to 300 K, range(0) intervals:
// a saturation search at every point and a chart to draw.
RunInputs isochore(WholeNumber div) {
    RunInputs in;
    in.TypeSelect = TP;
    in.Mname = "CO2";
    in.outfile = "CO2(T-P)";
    in.Tc = 304.2;  // K
    in.Pc = 72.8;   // atm
    in.w = 0.225;
    in.Vin = 0.1;    // L/mol
    in.Tinit = 220;  // K
    in.Tfin = 300;   // K
    in.div = div;
    return in;
}

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <class Run>
void runToResults(benchmark::State& st, Run run) {
    app();
    const RunInputs in = isochore(st.range(0));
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
BENCHMARK(BM_RunToResults_reference)->Arg(10000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RunToResults)->Arg(10000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
