// The 400 dpi PNG save and the on-screen render of the chart, and the CSV
// export, measured through the same calls the results window makes.

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "file_actions.h"
#include "reference_runs.h"

namespace {


QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_save";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

void answerWith(const QString& path) {
    setSaveDialog([path](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(path); });
}

void BM_SavePng(benchmark::State& st) {
    app();
    QTemporaryDir dir;
    ChartFigure fig(VP, referenceIsotherm(static_cast<int>(st.range(0))));
    answerWith(dir.filePath("chart.png"));
    for (auto _ : st)
        save(nullptr, fig, "chart");
    st.counters["bytes"] = static_cast<double>(QFileInfo(dir.filePath("chart.png")).size());
    setSaveDialog({});
}
BENCHMARK(BM_SavePng)->Arg(50)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScreenRender(benchmark::State& st) {
    app();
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
    app();
    QTemporaryDir dir;
    const RunState s = referenceIsotherm(static_cast<int>(st.range(0)) - 1);
    answerWith(dir.filePath("data.csv"));
    for (auto _ : st)
        exportData(nullptr, VP, s, "data");
    setSaveDialog({});
}
BENCHMARK(BM_ExportCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
