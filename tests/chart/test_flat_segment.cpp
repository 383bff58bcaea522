// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "data_file.h"
#include "family_table.h"
#include "kept_curves.h"
#include "lecture_runs.h"

namespace {

// Methane at 190 K on 60 intervals: near Tc the band [Vliq, Vgas] holds at
// most one grid point, so the grid alone draws a chord across it.
RunInputs coarseNearCritical(int type) {
    RunInputs in = lectureInputs(type);
    in.Tin = 190;  // K
    in.Pin = 44;   // atm, for V-T: Ethane's Teq near its Tc
    in.Tinit = 250;
    in.Tfin = 320;
    return in;
}

QCPCurve* runCurve(const ChartFigure& fig) {
    for (int i = 0; i < fig.plot()->plottableCount(); ++i)
        if (auto* c = qobject_cast<QCPCurve*>(fig.plot()->plottable(i)); c && c->layer()->name() == "main")
            return c;
    return nullptr;
}

bool dark(QRgb p) { return qGray(p) < 100; }

}  // namespace

TEST(FlatSegment, DrawnThroughBothSaturatedStatesWhileTheDataStayAsTheyWere) {
    for (int type : {VP, VT}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = coarseNearCritical(type);
        const RunState state = lectureRun(in);
        ASSERT_EQ(state.ErrorFlag, 0);
        ASSERT_LT(state.Vliq, state.Vgas);
        const std::string before = dataFileText(type, state);
        const double level = type == VP ? state.Peq : state.Teq;  // atm or K
        const std::vector<double>& x = state.Volume;
        std::size_t inBand = 0;
        for (double v : x)
            inBand += v > state.Vliq && v < state.Vgas;
        EXPECT_LE(inBand, 1u) << "the fixture must show a coarse band";

        ChartFigure fig(in, state);
        QCPCurve* curve = runCurve(fig);
        ASSERT_NE(curve, nullptr);
        // In the line: grid points in order, the saturated states between
        // the grid points that enclose them.
        std::vector<std::pair<double, double>> drawn;
        for (const QCPCurveData& d : *curve->data())
            drawn.push_back({d.key, d.value});
        const auto onGrid = [&x](double v) { return std::find(x.begin(), x.end(), v) != x.end(); };
        ASSERT_EQ(drawn.size(), x.size() + !onGrid(state.Vliq) + !onGrid(state.Vgas));
        const auto liq = std::find(drawn.begin(), drawn.end(), std::make_pair(state.Vliq, level));
        const auto gas = std::find(drawn.begin(), drawn.end(), std::make_pair(state.Vgas, level));
        ASSERT_NE(liq, drawn.end());
        ASSERT_NE(gas, drawn.end());
        EXPECT_LT(liq, gas);
        EXPECT_LT(std::prev(liq)->first, state.Vliq);  // the liquid branch leads to it
        EXPECT_GT(std::next(gas)->first, state.Vgas);

        // Read back from the drawn chart: ink along the flat line across the band.
        const QImage img = fig.plot()->toPixmap(600, 500, 1.0).toImage();
        const double y = fig.plot()->yAxis->coordToPixel(level);
        for (double f : {0.25, 0.5, 0.75}) {
            const double px = fig.plot()->xAxis->coordToPixel(state.Vliq + f * (state.Vgas - state.Vliq));
            const QRgb p = img.pixel(qRound(px), qRound(y));
            EXPECT_TRUE(dark(p)) << "no line at " << f << " of the band";
        }
        EXPECT_EQ(dataFileText(type, state), before);
        EXPECT_EQ(dataFileText(type, lectureRun(in)), before);
    }
}

TEST(FlatSegment, KeptCurvesToo) {
    const RunInputs in = coarseNearCritical(VP), base = lectureInputs(VP);
    const RunState state = lectureRun(in), baseState = lectureRun(base);
    ChartFigure fig(base, baseState);
    const FamilyCurve kept[] = {{&in, &state}};
    fig.setKeptCurves(kept);
    const QCPCurve* curve = fig.kept().curves().front().curve;
    EXPECT_GT(curve->dataCount(), static_cast<int>(state.Volume.size()));
}

TEST(FlatSegment, NothingAddedWithoutTwoPhases) {
    RunInputs in = lectureInputs(VP);
    in.Tin = 250;  // K, above Tc
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    EXPECT_EQ(runCurve(fig)->dataCount(), static_cast<int>(state.Volume.size()));
    const RunInputs tp = lectureInputs(TP);
    const RunState tpState = lectureRun(tp);
    ChartFigure tpFig(tp, tpState);
    EXPECT_EQ(runCurve(tpFig)->dataCount(), static_cast<int>(tpState.Temperature.size()));
}
