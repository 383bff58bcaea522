// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "kept_curves.h"
#include "lecture_runs.h"

namespace {

std::vector<QCPCurveData> pointsOf(const QCPCurve* curve) {
    return std::vector<QCPCurveData>(curve->data()->constBegin(), curve->data()->constEnd());
}

bool samePoints(const std::vector<QCPCurveData>& a, const std::vector<QCPCurveData>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].key, &b[i].key, sizeof(double)) != 0 ||
            std::memcmp(&a[i].value, &b[i].value, sizeof(double)) != 0)
            return false;
    return true;
}

// The model's critical point shows at (1, 1) on the axes of every data
// type: V and P, V and T, T and P.
TEST(ReducedCoordinates, TheModelsCriticalPointIsOneOneOne) {
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = lectureInputs(type);
        const RunState state = lectureRun(in);
        ChartFigure plain(in, state);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        overlays->action("Critical point")->setChecked(true);
        auto* plainOverlays = plain.addOverlays(in, state);
        plainOverlays->action("Critical point")->setChecked(true);
        const std::vector<QCPCurveData> run = pointsOf(qobject_cast<QCPCurve*>(fig.plot()->plottable(0)));

        ASSERT_TRUE(fig.setReduced(true));
        const QCPCurveData c = *overlays->curves("Critical point").front()->data()->begin();
        EXPECT_NEAR(c.key, 1, 1e-4);
        EXPECT_NEAR(c.value, 1, 1e-4);
        EXPECT_TRUE(fig.plot()->xAxis->label().startsWith("Reduced "));
        EXPECT_TRUE(fig.plot()->yAxis->label().startsWith("Reduced "));

        // Read in both: the ratios, then the values in the model's units.
        QCustomPlot* plot = fig.plot();
        const QPoint p(qRound(plot->xAxis->coordToPixel(c.key)), qRound(plot->yAxis->coordToPixel(c.value)));
        QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &e);
        const QString text = fig.readout().text();
        EXPECT_TRUE(text.contains(type == TP ? ":   T/Tc = " : ":   V/Vc = ")) << text.toStdString();
        EXPECT_TRUE(text.contains(type == TP ? "\nT = " : "\nV = ")) << text.toStdString();

        // Back: the same points, bit for bit, and the same picture.
        fig.setReduced(false);
        EXPECT_TRUE(samePoints(pointsOf(qobject_cast<QCPCurve*>(fig.plot()->plottable(0))), run));
        EXPECT_TRUE(fig.renderImage() == plain.renderImage());
    }
}

// Against the model's own critical point, not the substance's rounded Tc
// and Pc (P/Pc was 0.99992 there): (1, 1) to the last bits.
TEST(ReducedCoordinates, TheCriticalPointIsExactlyOne) {
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = lectureInputs(type);
        const RunState state = lectureRun(in);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        overlays->action("Critical point")->setChecked(true);
        ASSERT_TRUE(fig.setReduced(true));
        const QCPCurveData c = *overlays->curves("Critical point").front()->data()->begin();
        EXPECT_NEAR(c.key, 1, 1e-12);
        EXPECT_NEAR(c.value, 1, 1e-12);
    }
}

// Peng and Robinson's model obeys corresponding states for one acentric
// factor: at one reduced temperature and reduced pressures two such
// substances draw one curve, and a third with another factor does not.
TEST(ReducedCoordinates, EqualAcentricFactorsGiveOneReducedIsotherm) {
    const auto isotherm = [](const char* name, double Tc, double Pc, double w) {
        RunInputs in;
        in.TypeSelect = VP;
        in.Mname = name;
        in.Tc = Tc;  // K
        in.Pc = Pc;  // atm
        in.w = w;
        in.Tin = 0.8 * Tc;
        in.Pinit = 0.1 * Pc;
        in.Pfin = 2 * Pc;
        in.div = 200;
        return in;
    };
    const RunInputs a = isotherm("A", 190.6, 45.4, 0.1), b = isotherm("B", 305.3, 48.2, 0.1),
                    other = isotherm("C", 305.3, 48.2, 0.3);
    const RunState sa = lectureRun(a), sb = lectureRun(b), sc = lectureRun(other);
    ChartFigure fig(a, sa);
    const std::vector<FamilyCurve> kept{{&b, &sb}, {&other, &sc}};
    fig.setKeptCurves(kept);
    fig.setReduced(true);

    const std::vector<QCPCurveData> ra = pointsOf(qobject_cast<QCPCurve*>(fig.plot()->plottable(0)));
    const std::vector<QCPCurveData> rb = pointsOf(fig.kept().curves()[0].curve);
    const std::vector<QCPCurveData> rc = pointsOf(fig.kept().curves()[1].curve);
    ASSERT_EQ(ra.size(), rb.size());
    double same = 0, apart = 0;  // largest relative differences
    for (std::size_t i = 0; i < ra.size(); ++i) {
        same = std::max({same, std::fabs(rb[i].key / ra[i].key - 1), std::fabs(rb[i].value / ra[i].value - 1)});
        apart = std::max({apart, std::fabs(rc[i].key / ra[i].key - 1), std::fabs(rc[i].value / ra[i].value - 1)});
    }
    EXPECT_LT(same, 1e-6);
    EXPECT_GT(apart, 0.05);
}

}  // namespace
