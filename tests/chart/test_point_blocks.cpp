// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <cstring>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_figure.h"
#include "lecture_runs.h"

namespace {

// Byte-wise comparison is stricter than ==: it tells -0.0 from +0.0 and treats NaNs with equal
// bits as equal. Empty vectors skip memcmp entirely.
bool sameBits(const QVector<QPointF>& a, const QVector<QPointF>& b) {
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), a.size() * sizeof(QPointF)) == 0);
}

// This returns the first plottable on layer "main", cast to FastCurve. It gives nullptr when there
// is none or the cast fails.
FastCurve* runCurve(QCustomPlot* plot) {
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (plot->plottable(i)->layer()->name() == "main")
            return dynamic_cast<FastCurve*>(plot->plottable(i));
    return nullptr;
}

}  // namespace

// Taking blocks of points whole leaves the very polyline and markers that
// the points give one by one: in the first view, zoomed in, on log axes,
// panned until most points are off the frame, on screen and at 400 dpi, and
// after the curve's points change in place.
TEST(PointBlocks, TheSamePolylineAndMarkersAsPointByPoint) {
    RunInputs in = lectureInputs(VP);
    // 200,000 divisions put many points under each pixel, so the decimation has real work to do.
    in.div = 200'000;
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    QCustomPlot* plot = fig.plot();
    FastCurve* curve = runCurve(plot);
    ASSERT_NE(curve, nullptr);
    RunInputs other = in;
    // A second run at 170 K supplies new points for the in-place change step.
    other.Tin = 170;  // K
    const RunState otherState = lectureRun(other);

    // Each wheel event carries an angle delta of 120, one standard notch, aimed at the pixel of
    // data point (v, p).
    const auto notch = [plot](double v, double p, int notches) {
        const QPoint at(qRound(plot->xAxis->coordToPixel(v)), qRound(plot->yAxis->coordToPixel(p)));
        for (int k = 0; k < notches; ++k) {
            QWheelEvent e(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(plot, &e);
        }
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"first view", [] {}},
        {"eight notches in at V = 1.5", [&] { notch(1.5, state.Peq, 8); }},
        {"panned to the far right", [&] { plot->xAxis->setRange(2.2, 2.4); }},
        {"log-log", [&] { fig.setLogVolume(true), fig.setLogPressure(true); }},
        {"log-log, notches in on the gas branch", [&] { notch(state.Volume[150'000], state.Pressure[150'000], 6); }},
        {"the points changed in place", [&] {
             fig.setLogVolume(false), fig.setLogPressure(false);
             setSeriesData(curve, otherState.Volume, otherState.Pressure);
         }},
    };
    // One PointBlocks object is kept across every step and scale. It must therefore follow view
    // and data changes, not just the state it was first built for.
    PointBlocks blocks;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        plot->replot();
        const QRectF frame = plot->axisRect()->rect();
        // A scale of 4 stands for roughly 400 dpi against the screen's own resolution.
        for (const double scale : {1.0, 4.0}) {
            const QTransform toDevice = QTransform::fromScale(scale, scale);
            QVector<QPointF> markersEach, markersWhole;
            const QVector<QPointF> each = decimatedLine(curve, frame, toDevice, &markersEach, 4);
            // This is the same call as the one above, taking points block by block through the
            // shared PointBlocks.
            const QVector<QPointF> whole = decimatedLine(curve, frame, toDevice, &markersWhole, 4, &blocks);
            EXPECT_TRUE(sameBits(each, whole)) << each.size() << " vertices point by point, " << whole.size() << " by blocks";
            EXPECT_TRUE(sameBits(markersEach, markersWhole)) << markersEach.size() << " markers point by point, "
                                                            << markersWhole.size() << " by blocks";
            // This keeps both results from passing merely because they are empty or trivially
            // short.
            EXPECT_GT(each.size(), 10);
        }
    }
}
