// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_figure.h"
#include "run_driver.h"
#include "reference_runs.h"

namespace {


QCustomPlot* plotOf(const ChartFigure& fig) { return qobject_cast<QCustomPlot*>(fig.canvas()); }

QCPCurve* curveOf(const ChartFigure& fig, int i) {
    return qobject_cast<QCPCurve*>(plotOf(fig)->plottable(i));
}

struct LookCase {
    int type;
    const char* xLabel;
    const char* yLabel;
    int series;
};

// Printed by name: the struct's padding bytes would differ from run to run.
void PrintTo(const LookCase& c, std::ostream* os) { *os << dataTypeLabel(c.type); }

std::string lookName(const ::testing::TestParamInfo<LookCase>& info) {
    std::string name = dataTypeLabel(info.param.type);
    std::erase(name, '-');
    return name;
}

class ChartLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ChartLook, AxesSeriesAndFonts) {
    const LookCase& c = GetParam();
    RunState s(4);
    for (int i = 0; i <= 4; ++i) {
        s.Volume[i] = 0.1 * (i + 1);
        s.Pressure[i] = 10.0 + i;
        s.Temperature[i] = 200.0 + 10 * i;
        s.Temperatureeq[i] = 150.0 + 10 * i;
        s.Pressureeq[i] = 5.0 + i;
    }
    ChartFigure fig(c.type, s);
    QCustomPlot* plot = plotOf(fig);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->size(), QSize(600, 500));
    EXPECT_EQ(plot->interactions(), QCP::iRangeDrag | QCP::iRangeZoom);  // zoom and pan, nothing selectable
    EXPECT_EQ(plot->xAxis->label(), c.xLabel);
    EXPECT_EQ(plot->yAxis->label(), c.yLabel);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        const QFont f = axis->labelFont();
        EXPECT_TRUE(f.bold());
        EXPECT_EQ(f.family(), "Times New Roman");
        EXPECT_EQ(axis->labelColor(), QColor(Qt::black));
        // 14 pt at the figure's 100 dpi, on a device of the canvas's DPI.
        EXPECT_NEAR(f.pointSizeF() * plot->logicalDpiY() / 72.0, 19.44, 0.01);
    }
    // Frame all round, ticks only bottom and left.
    EXPECT_TRUE(plot->xAxis2->visible() && plot->yAxis2->visible());
    EXPECT_FALSE(plot->xAxis2->ticks() || plot->yAxis2->ticks());
    EXPECT_TRUE(plot->xAxis->ticks() && plot->yAxis->ticks());
    EXPECT_FALSE(plot->legend->visible());

    ASSERT_EQ(plot->plottableCount(), c.series);
    const QColor colours[] = {Qt::black, Qt::red};
    for (int i = 0; i < c.series; ++i) {
        QCPCurve* curve = curveOf(fig, i);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->pen().color(), colours[i]);
        EXPECT_NEAR(curve->pen().widthF(), 2.083, 0.001);
        EXPECT_EQ(curve->scatterStyle().shape(), QCPScatterStyle::ssCircle);
        EXPECT_EQ(curve->scatterStyle().brush().color(), colours[i]);
        EXPECT_NEAR(curve->scatterStyle().size(), 5.556, 0.001);
        EXPECT_EQ(curve->data()->size(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ChartLook,
                         ::testing::Values(LookCase{VP, "Volume (L/mol)", "Pressure (atm)", 1},
                                           LookCase{VT, "Volume (L/mol)", "Temperature (K)", 1},
                                           LookCase{TP, "Temperature (K)", "Pressure (atm)", 2}),
                         lookName);

TEST(ChartRange, DataKeepsAFivePercentMarginFromTheFrame) {
    RunState s = referenceIsotherm(50);
    ChartFigure fig(VP, s);
    QCustomPlot* plot = plotOf(fig);
    const QCPRange x = plot->xAxis->range(), y = plot->yAxis->range();
    const double xs = x.size() / 1.1;  // data span, L/mol
    EXPECT_NEAR(x.lower, 0.06 - 0.05 * xs, 1e-9);
    EXPECT_NEAR(x.upper, 2.0 + 0.05 * xs, 1e-9);
    EXPECT_LT(y.lower, y.upper);
    // A series of one repeated value still gets a range of its own.
    RunState flat(3);
    for (int i = 0; i <= 3; ++i) {
        flat.Volume[i] = 1.0;
        flat.Pressure[i] = 2.0;
    }
    ChartFigure flatFig(VP, flat);
    EXPECT_TRUE(plotOf(flatFig)->xAxis->range().contains(1.0));
    EXPECT_GT(plotOf(flatFig)->xAxis->range().size(), 0);
    EXPECT_TRUE(plotOf(flatFig)->yAxis->range().contains(2.0));
}

TEST(ChartSeries, KeepsIndexOrderThroughTheFlatSegment) {
    // A V-P run below Tc: points moved onto the saturation line repeat.
    const RunInputs in = ethaneIsothermInputs(40);
    std::ostringstream diag;
    DiagramRun run = RunDiagram(in, diag);
    ASSERT_EQ(run.state.ErrorFlag, 0);
    const RunState& s = run.state;
    int onLine = 0;
    for (double p : s.Pressure)
        onLine += p == s.Peq;
    ASSERT_GT(onLine, 2) << "the run should have a flat segment";

    ChartFigure fig(VP, s);
    QCPCurve* curve = curveOf(fig, 0);
    ASSERT_EQ(curve->data()->size(), static_cast<int>(s.Volume.size()));
    for (int i = 0; i < curve->data()->size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(curve->data()->at(i)->t, i);
        EXPECT_EQ(curve->data()->at(i)->key, s.Volume[i]);
        EXPECT_EQ(curve->data()->at(i)->value, s.Pressure[i]);
    }
}

TEST(ChartSeries, LineJoinsPointsInIndexOrderNotByX) {
    // (0,0) -> (2,0) -> (1,1): the bottom edge is drawn only in index order.
    RunState s(2);
    s.Volume = {0.0, 2.0, 1.0};
    s.Pressure = {0.0, 0.0, 1.0};
    ChartFigure fig(VP, s);
    QCustomPlot* plot = plotOf(fig);
    const QImage img = plot->toPixmap(600, 500, 1.0).toImage();
    const auto px = [&](double x, double y) {
        return img.pixelColor(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    };
    EXPECT_LT(px(0.5, 0.0).lightness(), 64);
    EXPECT_LT(px(1.5, 0.5).lightness(), 64);
    EXPECT_GT(px(0.5, 0.5).lightness(), 192);  // where a sorted line would pass
}

// Two identical plots, one series each: a plain QCPCurve and the fast curve.
struct CurvePair {
    std::unique_ptr<QCustomPlot> plain = std::make_unique<QCustomPlot>();
    std::unique_ptr<QCustomPlot> fast = std::make_unique<QCustomPlot>();

    explicit CurvePair(const RunState& s) {
        for (QCustomPlot* p : {plain.get(), fast.get()}) {
            p->resize(600, 500);
            QCPCurve* c = p == plain.get() ? new QCPCurve(p->xAxis, p->yAxis)
                                           : new FastCurve(p->xAxis, p->yAxis);
            styleSeries(c, Qt::black);
            setSeriesData(c, s.Volume, s.Pressure);
            p->rescaleAxes();
            p->xAxis->scaleRange(1.1);
            p->yAxis->scaleRange(1.1);
        }
    }
};

// Dark pixels of `a` that have no dark pixel of `b` within `reach` pixels.
long unmatchedInk(const QImage& a, const QImage& b, int reach) {
    EXPECT_EQ(a.size(), b.size());
    const auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    long unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a, x, y))
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && dark(b, u, v);
                }
            unmatched += !found;
        }
    return unmatched;
}

TEST(FastCurve, DrawsWhatAPlainCurveDraws) {
    // Sparse points are drawn exactly as a plain curve draws them.
    for (double scale : {1.0, 4.0}) {
        SCOPED_TRACE(scale);
        CurvePair pair(referenceIsotherm(20));
        EXPECT_EQ(pair.plain->toPixmap(600, 500, scale).toImage(), pair.fast->toPixmap(600, 500, scale).toImage());
    }
    // Dense points: the plain curve's thousandfold blending of marker edges
    // widens it by up to two pixels at 100 dpi; beyond that, the same ink.
    for (double scale : {1.0, 4.0}) {
        SCOPED_TRACE(scale);
        CurvePair pair(referenceIsotherm(20000));
        const QImage plain = pair.plain->toPixmap(600, 500, scale).toImage();
        const QImage fast = pair.fast->toPixmap(600, 500, scale).toImage();
        const int reach = static_cast<int>(2 * scale);
        EXPECT_EQ(unmatchedInk(fast, plain, 1), 0);   // nothing drawn that should not be
        EXPECT_EQ(unmatchedInk(plain, fast, reach), 0);  // nothing missing
    }
}

}  // namespace
