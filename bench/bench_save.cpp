// SPDX-License-Identifier: GPL-3.0-or-later
// Save Fig in every format, the on-screen render, the hover readout and the
// build of the chart, and the CSV export, measured through the same calls
// the results window makes.

#include <QApplication>
#include <QMouseEvent>
#include <chrono>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "offscreen_app.h"
#include "chart_readout.h"
#include "file_actions.h"
#include "reference_runs.h"

namespace {



void answerWith(const QString& path) {
    setSaveDialog([path](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(path); });
}

const char* const Formats[] = {"png", "jpg", "tif", "pdf", "svg"};

// Save Fig in each format: range(0) picks the format, range(1) the intervals.
void BM_Save(benchmark::State& st) {
    QTemporaryDir dir;
    const QString format = QString::fromLatin1(Formats[st.range(0)]);
    st.SetLabel(format.toStdString());
    ChartFigure fig(VP, referenceIsotherm(static_cast<int>(st.range(1))));
    const QString path = dir.filePath("chart." + format);
    answerWith(path);
    // The first save of a process loads plugins and fonts: run one format
    // per process to see it.
    const auto first = std::chrono::steady_clock::now();
    save(nullptr, fig, "chart");
    st.counters["first_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : st)
        save(nullptr, fig, "chart");
    st.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    setSaveDialog({});
}
BENCHMARK(BM_Save)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {50, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// From a mouse move over the chart to the repainted readout, on a million
// intervals; the first move also builds the point index, timed on its own.
void BM_HoverReadout(benchmark::State& st) {
    ChartFigure fig(VP, referenceIsotherm(static_cast<int>(st.range(0))));
    auto* plot = qobject_cast<QCustomPlot*>(fig.canvas());
    plot->show();
    plot->repaint();
    const auto move = [&](QPoint pos) {
        QMouseEvent e(QEvent::MouseMove, pos, plot->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &e);
        plot->repaint();
    };
    const auto first = std::chrono::steady_clock::now();
    move(QPoint(300, 250));
    st.counters["first_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    int i = 0;
    for (auto _ : st) {
        move(QPoint(80 + (i * 37) % 480, 40 + (i * 53) % 380));
        ++i;
    }
    if (!fig.readout().isShown())
        st.SkipWithError("the readout did not show");
}
BENCHMARK(BM_HoverReadout)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Building the chart of a million intervals, as the results window does.
void BM_BuildChart(benchmark::State& st) {
    const RunState s = referenceIsotherm(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        ChartFigure fig(VP, s);
        benchmark::DoNotOptimize(fig.canvas());
    }
}
BENCHMARK(BM_BuildChart)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScreenRender(benchmark::State& st) {
    ChartFigure fig(VP, referenceIsotherm(static_cast<int>(st.range(0))));
    auto* plot = qobject_cast<QCustomPlot*>(fig.canvas());
    plot->show();
    for (auto _ : st) {
        plot->replot();
        benchmark::DoNotOptimize(plot->grab());
    }
}
BENCHMARK(BM_ScreenRender)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExportCsv(benchmark::State& st) {
    QTemporaryDir dir;
    const RunState s = referenceIsotherm(static_cast<int>(st.range(0)) - 1);
    answerWith(dir.filePath("data.csv"));
    for (auto _ : st)
        exportData(nullptr, VP, s, "data");
    setSaveDialog({});
}
BENCHMARK(BM_ExportCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
