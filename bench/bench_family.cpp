// SPDX-License-Identifier: GPL-3.0-or-later
// A family of isotherms from RUN to the results window, as the desktop
// program goes: the runs, the window with every curve on its chart, the
// window shown and painted once; then the hover readout following the mouse
// over all of them. A family of one is the single run it replaces.

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "offscreen_app.h"
#include "results_window.h"
#include "run_driver.h"

namespace {


// Methane from 5 to 60 atm at `count` temperatures from 100 K up to 250 K,
// below and above Tc, with `div` intervals each.
Family methaneFamily(WholeNumber count, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "methane";
    in.Tc = 190.6;  // K
    in.Pc = 45.4;   // atm
    in.w = 0.011;
    in.Pinit = 5;   // atm
    in.Pfin = 60;   // atm
    in.div = div;
    in.outfile = "methane(V-P)";
    std::vector<double> T;
    for (WholeNumber k = 0; k < count; ++k)
        T.push_back(count == 1 ? 150 : 100 + 150.0 * static_cast<double>(k) / static_cast<double>(count - 1));  // K
    return FamilyOf(in, T);
}

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The runs of the family and its results window, not yet shown.
struct Shown {
    KeptRuns kept;
    ResultsWindow* window = nullptr;
};

Shown openFamily(const Family& family, double& compute, double& build) {
    std::ostringstream diagnostics;
    auto t = std::chrono::steady_clock::now();
    KeptRuns runs;
    for (const RunInputs& member : family.members) {
        auto run = std::make_shared<const DiagramRun>(RunDiagram(member, diagnostics));
        runs.push_back({std::make_shared<const RunInputs>(member), std::shared_ptr<const RunState>(run, &run->state), {}});
    }
    compute += since(t);
    t = std::chrono::steady_clock::now();
    Shown shown;
    const KeptRun last = runs.back();
    runs.pop_back();
    shown.window = new ResultsWindow(last, runs, &shown.kept);
    build += since(t);
    return shown;
}

void BM_FamilyToResults(benchmark::State& st) {
    const Family family = methaneFamily(st.range(0), st.range(1));
    double compute = 0, build = 0, show = 0, firstHover = 0;
    for (auto _ : st) {
        Shown s = openFamily(family, compute, build);
        const auto t = std::chrono::steady_clock::now();
        s.window->show();
        s.window->repaint();
        QApplication::processEvents();
        show += since(t);
        // The first move builds each curve's point index.
        QCustomPlot* plot = s.window->figure()->plot();
        const QPoint at = plot->axisRect()->rect().center();
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        const auto h = std::chrono::steady_clock::now();
        QApplication::sendEvent(plot, &move);
        plot->repaint();
        firstHover += since(h);
        delete s.window;
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["compute_s"] = compute / n;
    st.counters["window_s"] = build / n;
    st.counters["show_s"] = show / n;
    st.counters["total_s"] = (compute + build + show) / n;
    st.counters["first_hover_s"] = firstHover / n;
}

// One mouse move over the chart and the readout's repaint, along a sweep
// across the frame.
void BM_FamilyHover(benchmark::State& st) {
    const Family family = methaneFamily(st.range(0), st.range(1));
    double compute = 0, build = 0;
    Shown s = openFamily(family, compute, build);
    s.window->show();
    s.window->repaint();
    QApplication::processEvents();
    QCustomPlot* plot = s.window->figure()->plot();
    const QRect frame = plot->axisRect()->rect();
    int step = 0;
    for (auto _ : st) {
        const QPoint at(frame.left() + 1 + (step * 7) % (frame.width() - 2),
                        frame.top() + 1 + (step * 5) % (frame.height() - 2));
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        plot->repaint();
    }
    delete s.window;
}

BENCHMARK(BM_FamilyToResults)->Args({1, 10000})->Args({20, 10000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FamilyHover)->Args({1, 10000})->Args({20, 10000})->Unit(benchmark::kMicrosecond);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
