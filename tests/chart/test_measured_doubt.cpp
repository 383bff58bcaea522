// SPDX-License-Identifier: GPL-3.0-or-later
// Where the library's measured data are in doubt: hollow grey points on the
// measured overlays, and a shaded band on the deviation chart.
#include <gtest/gtest.h>

#include <QAction>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "deviation_chart.h"
#include "lecture_runs.h"
#include "measured_saturation.h"
#include "substance_library.h"

namespace {

RunInputs inputsOf(const char* name, int type) {
    const Compound* c = SubstanceLibrary::builtin().find(name);
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = c->name;
    in.Tc = c->Tc;  // K
    in.Pc = c->Pc;  // atm
    in.w = c->w;
    in.Tin = 0.8 * c->Tc;                 // K
    in.Pinit = 0.05 * c->Pc;              // atm
    in.Pfin = 0.6 * c->Pc;                // atm
    in.Vin = 0.08205 * c->Tc / c->Pc;     // L/mol, about four times Vc
    in.Tinit = 0.5 * c->Tc;               // K
    in.Tfin = 0.999 * c->Tc;              // K
    in.div = 80;
    return in;
}

// n-decane's vapour pressure strays near Tc, methane's does not: the doubtful
// points stand apart, hollow and grey, beyond the doubtful temperature only,
// with a note saying why.
TEST(MeasuredDoubt, HollowGreyPointsWhereTheLibrarysDataAreInDoubt) {
    struct Case {
        const char* substance;
        int type;
        const char* overlay;
        bool doubtful;
    };
    const Case cases[] = {{"n-decane", TP, "Measured vapour pressure", true},
                          {"n-decane", VP, "Measured saturation", true},
                          {"Methane", TP, "Measured vapour pressure", false},
                          {"Methane", VP, "Measured saturation", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.substance) + " " + c.overlay);
        const RunInputs in = inputsOf(c.substance, c.type);
        const RunState state = lectureRun(in);
        ASSERT_EQ(state.ErrorFlag, 0);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        overlays->updateAvailability();
        QAction* on = overlays->action(QString::fromLatin1(c.overlay));
        ASSERT_TRUE(on && on->isEnabled());
        on->setChecked(true);
        const QCPCurve* points = nullptr;
        for (const auto& d : overlays->drawn())
            if (d.readoutName == QStringLiteral("doubtful measured data")) points = d.curve;
        EXPECT_EQ(overlays->note().contains(QStringLiteral("Measured data doubtful above")), c.doubtful)
            << overlays->note().toStdString();
        if (!c.doubtful) {
            EXPECT_EQ(points, nullptr);
            continue;
        }
        ASSERT_NE(points, nullptr);
        ASSERT_GT(points->data()->size(), 0);
        EXPECT_EQ(points->lineStyle(), QCPCurve::lsNone);
        const QCPScatterStyle style = points->scatterStyle();
        EXPECT_EQ(style.shape(), QCPScatterStyle::ssCircle);
        EXPECT_EQ(style.brush().color(), QColor(Qt::white));  // hollow
        const QColor ring = style.pen().color();
        EXPECT_TRUE(ring.red() == ring.green() && ring.green() == ring.blue()) << ring.name().toStdString();  // grey
        if (c.type == TP) {
            // T along x: every point beyond the doubtful temperature.
            const auto doubt = MeasuredVapourPressureDoubt(in.Mname);
            ASSERT_TRUE(doubt);
            for (const QCPCurveData& p : *points->data()) EXPECT_GT(p.key, doubt->above);
        }
    }
}

// The deviation chart shades from just before the first doubtful point to
// the frame's right edge, under the hollow doubtful points; nothing is shaded
// where all is trusted.
TEST(MeasuredDoubt, DeviationChartShadesTheDoubtfulRange) {
    const double x[] = {0.5, 0.6, 0.7}, y[] = {1, 2, 3};  // T/Tc, %
    const double dx[] = {0.8, 0.9}, dy[] = {-20, -40};    // T/Tc, %
    for (const bool doubtful : {false, true}) {
        SCOPED_TRACE(doubtful);
        const DeviationSeries series{"vapour pressure", x, y, 3, doubtful ? dx : nullptr, doubtful ? dy : nullptr,
                                     doubtful ? 2u : 0u};
        const DeviationRequest request{"test", &series, 1, ""};
        QCustomPlot plot;
        drawDeviationChart(&plot, request);
        const QCPItemRect* shade = nullptr;
        for (int i = 0; i < plot.itemCount(); ++i)
            if (auto* r = qobject_cast<QCPItemRect*>(plot.item(i))) shade = r;
        ASSERT_EQ(plot.plottableCount(), doubtful ? 2 : 1);
        if (!doubtful) {
            EXPECT_EQ(shade, nullptr);
            continue;
        }
        ASSERT_NE(shade, nullptr);
        // Between the last trusted point and the first doubtful one, to the frame.
        EXPECT_GT(shade->topLeft->coords().x(), 0.7);
        EXPECT_LT(shade->topLeft->coords().x(), 0.8);
        EXPECT_GE(shade->bottomRight->coords().x(), plot.xAxis->range().upper);
        EXPECT_GT(shade->brush().color().alpha(), 0);
        EXPECT_LT(shade->brush().color().alpha(), 64);  // a light shade: the points show through
        const auto* points = qobject_cast<QCPCurve*>(plot.plottable(1));
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->lineStyle(), QCPCurve::lsNone);
        EXPECT_EQ(points->scatterStyle().brush().color(), QColor(Qt::white));
        EXPECT_EQ(points->data()->size(), 2);
    }
}

}  // namespace
