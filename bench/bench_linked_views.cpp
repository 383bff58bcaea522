// SPDX-License-Identifier: GPL-3.0-or-later
// A cursor move over the linked views of methane's isotherm at 150 K: the
// model's state solved from the cursor, a marker moved in each of the five
// panels, the readout written and the window painted, as one frame of the
// screen. Arg: the panel the cursor is over (0 P-v, 1 G-P, 2 Z-P, 3 P-T,
// 4 T-s). The panels draw the model's own curves, whatever the run's div.

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include "linked_views.h"
#include "offscreen_app.h"
#include "reference_runs.h"

namespace {

void BM_CursorMove(benchmark::State& st) {
    offscreenApp();
    RunInputs in = methaneInputs(VP, 100'000);
    in.Tin = 150;
    in.Pinit = 5;
    in.Pfin = 60;
    LinkedViewsWindow w(in, 0);
    w.resize(1260, 820);
    w.show();
    QApplication::processEvents();
    const QRect rect = w.plot()->axisRects()[static_cast<int>(st.range(0))]->rect();
    int step = 0;
    for (auto _ : st) {
        // Across the panel and back, a pixel column at a time.
        const int x = rect.left() + 1 + (step++ % (rect.width() - 2));
        w.hover({x, rect.center().y()});
        w.plot()->repaint();
    }
}
BENCHMARK(BM_CursorMove)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
