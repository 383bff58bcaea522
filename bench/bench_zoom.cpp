// SPDX-License-Identifier: GPL-3.0-or-later
// A wheel notch on the chart of a million-point isotherm: the zoom and the
// repaint it causes, as the canvas on screen draws it. Arg 0 draws every
// point as saved files do, arg 1 at most four vertices a pixel column found
// point by point, arg 2 the same found by blocks of points (as the screen
// draws now). BM_WheelNotch replots once more after the notch's own replot;
// BM_WheelNotchPainted paints what the notch's replot drew, as the screen
// does.

#include <QApplication>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_figure.h"
#include "offscreen_app.h"
#include "run_driver.h"

namespace {

struct MillionRun {
    RunInputs in;
    RunState state{0};
    MillionRun() {
        in.TypeSelect = VP;
        in.Mname = "methane";
        in.Tc = 190.6;  // K
        in.Pc = 45.4;   // atm
        in.w = 0.011;
        in.Tin = 152;   // K
        in.Pinit = 5;   // atm
        in.Pfin = 60;   // atm
        in.div = 1'000'000;
        in.outfile = "methane(V-P)";
        std::ostringstream quiet;
        state = RunDiagram(in, quiet).state;
    }
};

const MillionRun& millionRun() {
    static const MillionRun run;
    return run;
}

void drawAs(QCustomPlot* plot, std::int64_t mode) {
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (auto* c = dynamic_cast<FastCurve*>(plot->plottable(i))) {
            c->setDecimated(mode != 0);
            c->setSummarised(mode == 2);
        }
}

void BM_WheelNotch(benchmark::State& st) {
    offscreenApp();
    const MillionRun& run = millionRun();
    ChartFigure fig(run.in, run.state);
    QCustomPlot* plot = fig.plot();
    drawAs(plot, st.range(0));
    plot->show();
    plot->replot();
    QApplication::processEvents();
    const QPoint centre = plot->axisRect()->rect().center();
    int notch = 0;
    for (auto _ : st) {
        // In and out again, so that every notch shows about the same view.
        const int delta = (notch++ % 2 == 0) ? 120 : -120;
        QWheelEvent e(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &e);
        plot->replot(QCustomPlot::rpImmediateRefresh);
    }
}

void BM_WheelNotchPainted(benchmark::State& st) {
    offscreenApp();
    const MillionRun& run = millionRun();
    ChartFigure fig(run.in, run.state);
    QCustomPlot* plot = fig.plot();
    drawAs(plot, st.range(0));
    plot->show();
    plot->replot();
    QApplication::processEvents();
    const QPoint centre = plot->axisRect()->rect().center();
    int notch = 0;
    for (auto _ : st) {
        const int delta = (notch++ % 2 == 0) ? 120 : -120;
        QWheelEvent e(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &e);
        plot->repaint();
    }
}

}  // namespace

BENCHMARK(BM_WheelNotch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WheelNotchPainted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
