// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "lecture_runs.h"

namespace {

QString readAt(ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
    return fig.readout().text();
}

// The critical point's name carries the quantity off the axes: in reduced
// coordinates as a ratio with its value beside it, and back as before, also
// when the overlay is switched on while reduced.
TEST(CriticalReadout, NamesTheThirdQuantityReducedInReducedCoordinates) {
    struct Case {
        int type;
        const char* reduced;  // the name's start in reduced coordinates
        const char* plain;
    };
    for (const Case& c : {Case{VP, "critical point (T/Tc = 1.00000, T = ", "critical point (T = "},
                          Case{VT, "critical point (P/Pc = 1.00000, P = ", "critical point (P = "},
                          Case{TP, "critical point (V/Vc = 1.00000, V = ", "critical point (V = "}}) {
        SCOPED_TRACE(dataTypeLabel(c.type));
        const RunInputs in = lectureInputs(c.type);
        const RunState state = lectureRun(in);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        ASSERT_TRUE(fig.setReduced(true));
        overlays->action("Critical point")->setChecked(true);
        const auto point = [&] { return *overlays->curves("Critical point").front()->data()->begin(); };
        QString text = readAt(fig, point().key, point().value);
        EXPECT_TRUE(text.startsWith(c.reduced)) << text.toStdString();

        fig.setReduced(false);
        text = readAt(fig, point().key, point().value);
        EXPECT_TRUE(text.startsWith(c.plain)) << text.toStdString();
        EXPECT_FALSE(text.contains("c = ")) << text.toStdString();

        fig.setReduced(true);
        text = readAt(fig, point().key, point().value);
        EXPECT_TRUE(text.startsWith(c.reduced)) << text.toStdString();
    }
}

}  // namespace
