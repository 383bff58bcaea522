// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <array>

#include <qcustomplot.h>

#include "chart_boxes.h"
#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "lecture_runs.h"

namespace {

// The lecturer's views: every overlay on, linear and logarithmic, zoomed,
// with a family beside the run.
struct View {
    const char* name;
    int type;
    bool logs = false;
    int notches = 0;       // wheel notches in, at V = 1.5 L/mol (V-P)
    bool family = false;
    // The measured saturation adds a note and two legend entries: beside a
    // family on log-log axes they leave the readout no free place.
    bool measured = true;
    int members = 3;  // of the family, from 130 to 190 K; past eight a colour scale names them
};

// Pixels of the run's own points inside `r`.
int runPointsUnder(QCustomPlot* plot, const QRectF& r) {
    int n = 0;
    auto* run = qobject_cast<QCPCurve*>(plot->plottable(plot->plottableCount() - 1));
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (plot->plottable(i)->layer()->name() == "main") {
            run = qobject_cast<QCPCurve*>(plot->plottable(i));
            break;
        }
    for (const QCPCurveData& d : *run->data()) {
        const QPointF p(plot->xAxis->coordToPixel(d.key), plot->yAxis->coordToPixel(d.value));
        n += plot->axisRect()->rect().contains(p.toPoint()) && r.contains(p);
    }
    return n;
}

// True when some place in the frame for a box of `size` covers none of
// `others`, nor a run point unless `runToo` is false.
bool freePlaceExists(QCustomPlot* plot, QSizeF size, const std::vector<QRectF>& others, bool runToo = true) {
    for (const QRectF& c : ChartBoxes::candidates(plot->axisRect()->rect(), size)) {
        bool clear = !runToo || runPointsUnder(plot, c) == 0;
        for (const QRectF& o : others)
            clear = clear && !c.intersects(o);
        if (clear)
            return true;
    }
    return false;
}

void hover(QCustomPlot* plot, QPointF at) {
    const QPoint p = at.toPoint();
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

}  // namespace

TEST(ChartBoxes, NoBoxCoversAnotherTheRunOrThePointItReads) {
    const View views[] = {
        {"methane 152 K, linear", VP},
        {"methane 152 K, log-log", VP, true},
        {"methane 152 K, four notches in", VP, false, 4},
        {"methane 152 K, family", VP, false, 0, true},
        {"methane 152 K, family, log-log", VP, true, 0, true},
        {"methane 152 K, twelve isotherms in a scale", VP, false, 0, true, true, 12},
        {"methane 152 K, twelve isotherms in a scale, log-log", VP, true, 0, true, true, 12},
        {"ethane 10 atm", VT},
        {"CO2 0.1 L/mol", TP},
        {"CO2 0.1 L/mol, log pressure", TP, true},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        const RunInputs in = lectureInputs(v.type);
        const RunState state = lectureRun(in);
        std::vector<RunInputs> members;
        std::vector<RunState> states;
        for (int i = 0; i < v.members; ++i) {
            RunInputs m = in;
            m.Tin = v.members == 3 ? std::array{130.0, 170.0, 190.0}[i] : 130.0 + 60.0 * i / (v.members - 1);  // K
            members.push_back(m);
        }
        for (const RunInputs& m : members)
            states.push_back(lectureRun(m));
        ChartFigure fig(in, state);
        QCustomPlot* plot = fig.plot();
        if (v.family) {
            std::vector<FamilyCurve> kept;
            for (std::size_t i = 0; i < members.size(); ++i)
                kept.push_back({&members[i], &states[i]});
            fig.setKeptCurves(kept);
        }
        auto* overlays = fig.addOverlays(in, state);
        overlays->updateAvailability();
        for (QAction* a : overlays->switches())
            if (a->isEnabled() && (v.measured || a->text() != QStringLiteral("Measured saturation")))
                a->setChecked(true);
        if (v.logs) {
            fig.setLogVolume(true);
            fig.setLogPressure(true);
        }
        if (v.notches) {
            const QPoint at(qRound(plot->xAxis->coordToPixel(1.5)), qRound(plot->yAxis->coordToPixel(state.Peq)));
            for (int k = 0; k < v.notches; ++k) {
                QWheelEvent e(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
                QApplication::sendEvent(plot, &e);
            }
        }
        plot->replot();

        const QRectF frame = plot->axisRect()->rect();
        std::vector<QRectF> boxes;
        for (const QRectF& r : {fig.legend().legendRect(), fig.legend().noteRect()})
            if (!r.isEmpty()) {
                // Inside the frame, or wholly outside it on the right or below.
                EXPECT_TRUE(frame.contains(r) || r.left() >= frame.right() || r.top() >= frame.bottom());
                for (const QRectF& b : boxes)
                    EXPECT_FALSE(r.intersects(b));
                if (freePlaceExists(plot, r.size(), boxes)) {
                    EXPECT_EQ(runPointsUnder(plot, r), 0);
                }
                boxes.push_back(r);
            }
        ASSERT_FALSE(boxes.empty());

        // The readout over every visible point of every curve it reads.
        int read = 0;
        for (int i = 0; i < plot->plottableCount(); ++i) {
            const auto* curve = qobject_cast<const QCPCurve*>(plot->plottable(i));
            if (!curve || !curve->visible())
                continue;
            int k = 0;
            for (const QCPCurveData& d : *curve->data()) {
                if (k++ % 3 != 0)
                    continue;
                const QPointF p(plot->xAxis->coordToPixel(d.key), plot->yAxis->coordToPixel(d.value));
                if (!frame.adjusted(2, 2, -2, -2).contains(p))
                    continue;
                hover(plot, p);
                if (!fig.readout().isShown())
                    continue;
                ++read;
                const QRectF box = fig.readout().boxRect();
                const QPointF marked = fig.readout().markedPoint();
                ASSERT_FALSE(box.contains(marked)) << fig.readout().text().toStdString();
                const QRectF spot(marked - QPointF(6, 6), QSizeF(12, 12));
                std::vector<QRectF> others = boxes;
                others.push_back(spot);
                if (freePlaceExists(plot, box.size(), others, false)) {
                    for (const QRectF& b : boxes)
                        ASSERT_FALSE(box.intersects(b)) << fig.readout().text().toStdString();
                }
            }
        }
        EXPECT_GT(read, 10);
    }
}

// Over the run the readout names it as the legend does, and at the run's
// saturated gas, where the dome ends on it, it reads the run's own point.
TEST(ChartReadout, NamesTheRunAsTheLegendAndPrefersItsPoints) {
    for (int type : {VP, TP}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = lectureInputs(type);
        const RunState state = lectureRun(in);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        overlays->updateAvailability();
        for (QAction* a : overlays->switches())
            if (a->isEnabled())
                a->setChecked(true);
        QCustomPlot* plot = fig.plot();
        const double x = type == VP ? state.Vgas : state.Temperature[30];
        const double y = type == VP ? state.Peq : state.Pressure[30];
        hover(plot, QPointF(plot->xAxis->coordToPixel(x), plot->yAxis->coordToPixel(y)));
        const QString legendName = fig.legend().names().front();
        EXPECT_TRUE(fig.readout().text().startsWith(legendName + ":")) << fig.readout().text().toStdString();
    }
}
