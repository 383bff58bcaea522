// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "chart_view.h"
#include "kept_curves.h"
#include "lecture_runs.h"

namespace {

void hover(const ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

bool inView(const ChartFigure& fig, const QCPCurve* curve) {
    const QCPRange x = fig.plot()->xAxis->range(), y = fig.plot()->yAxis->range();
    for (const QCPCurveData& d : *curve->data())
        if (!(x.contains(d.key) && y.contains(d.value)) &&
            !(fig.view().logarithmic(Qt::Horizontal) && d.key <= 0))
            return false;
    return true;
}

// Methane's isotherm at 152 K, with those at 120 K and 175 K kept beside it.
struct Comparison {
    RunInputs in = lectureInputs(VP);
    RunState state = lectureRun(in);
    RunInputs cold = withTin(120), warm = withTin(175);
    RunState coldState = lectureRun(cold), warmState = lectureRun(warm);
    std::vector<FamilyCurve> kept{{&cold, &coldState}, {&warm, &warmState}};

    RunInputs withTin(double T) const {
        RunInputs other = in;
        other.Tin = T;
        return other;
    }
};

TEST(KeptCurves, DrawnUnderTheRunNamedReadAndShownWholeThenForgotten) {
    const Comparison c;
    ChartFigure plain(c.in, c.state);
    ChartFigure fig(c.in, c.state);
    fig.setKeptCurves(c.kept);

    const auto& kept = fig.kept().curves();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(fig.plot()->plottableCount(), 3);
    const int main = fig.plot()->layer("main")->index();
    for (const KeptCurves::Curve& k : kept) {
        EXPECT_LT(k.curve->layer()->index(), main);
        EXPECT_NE(k.curve->pen().color(), QColor(Qt::black));
        EXPECT_TRUE(k.curve->scatterStyle().isNone());
        EXPECT_TRUE(inView(fig, k.curve));  // the view widened to them
    }
    EXPECT_NE(kept[0].curve->pen().color(), kept[1].curve->pen().color());
    EXPECT_EQ(fig.legend().names(), QStringList({"Methane, 120.0 K", "Methane, 175.0 K", "Methane, 152.0 K"}));

    // Each curve read by its name, with its run's equilibrium values.
    const QCPCurveData w = *(kept[1].curve->data()->begin() + 5);
    hover(fig, w.key, w.value);
    EXPECT_TRUE(fig.readout().text().startsWith("Methane, 175.0 K:   V = ")) << fig.readout().text().toStdString();
    EXPECT_TRUE(fig.readout().text().contains("\nPeq = ")) << fig.readout().text().toStdString();
    hover(fig, c.state.Volume.back(), c.state.Pressure.back());
    EXPECT_TRUE(fig.readout().text().startsWith("Methane, 152.0 K:   V = ")) << fig.readout().text().toStdString();

    // Logarithmic axes and a zoom keep them.
    fig.setLogVolume(true);
    fig.setLogPressure(true);
    for (const KeptCurves::Curve& k : kept)
        EXPECT_TRUE(inView(fig, k.curve));
    fig.setLogVolume(false);
    fig.setLogPressure(false);

    // Forgotten: the figure is the plain run's again, to the pixel.
    fig.setKeptCurves({});
    EXPECT_EQ(fig.plot()->plottableCount(), 1);
    EXPECT_TRUE(fig.legend().names().isEmpty());
    EXPECT_EQ(fig.plot()->xAxis->range(), plain.plot()->xAxis->range());
    EXPECT_EQ(fig.plot()->yAxis->range(), plain.plot()->yAxis->range());
    EXPECT_TRUE(fig.renderImage() == plain.renderImage());
    hover(fig, c.state.Volume.back(), c.state.Pressure.back());
    EXPECT_TRUE(fig.readout().text().startsWith("V = ")) << fig.readout().text().toStdString();
}

TEST(KeptCurves, StandBesideOverlaysInTheLegend) {
    const Comparison c;
    ChartFigure fig(c.in, c.state);
    fig.setKeptCurves(c.kept);
    auto* overlays = new ChartOverlays(fig, c.in, c.state);
    overlays->action("Saturation dome")->setChecked(true);
    EXPECT_EQ(fig.legend().names(), QStringList({"Methane, 120.0 K", "Methane, 175.0 K", "Methane, 152.0 K",
                                                 "saturation dome (model)"}));
    // The dome's curve lies over the kept ones, under the run.
    const QCPCurve* dome = overlays->curves("Saturation dome").front();
    EXPECT_GT(dome->layer()->index(), fig.kept().curves().front().curve->layer()->index());
    overlays->action("Saturation dome")->setChecked(false);
    EXPECT_EQ(fig.legend().names().size(), 3);
}

// A family's members darken in the order of their constants, whatever the
// order they are given in, in hues no overlay draws with.
TEST(KeptCurves, ColouredInTheOrderOfTheirConstantsApartFromTheOverlays) {
    RunInputs in = lectureInputs(VP);
    std::vector<RunInputs> members;
    for (double t : {190.0, 150.0, 170.0, 160.0, 180.0}) {
        in.Tin = t;
        members.push_back(in);
    }
    std::vector<RunState> states;
    for (const RunInputs& m : members)
        states.push_back(lectureRun(m));
    std::vector<FamilyCurve> kept;
    for (std::size_t i = 0; i < members.size(); ++i)
        kept.push_back({&members[i], &states[i]});
    const RunInputs run = lectureInputs(VP);
    const RunState runState = lectureRun(run);
    ChartFigure fig(run, runState);
    fig.setKeptCurves(kept);
    auto* overlays = new ChartOverlays(fig, run, runState);
    for (QAction* a : overlays->switches())
        a->setChecked(true);
    std::map<double, QColor> byConstant;
    for (std::size_t i = 0; i < kept.size(); ++i)
        byConstant[members[i].Tin] = fig.kept().curves()[i].curve->pen().color();
    double lightness = 256;
    for (const auto& [t, c] : byConstant) {
        EXPECT_LT(c.lightnessF() * 255, lightness) << t;
        lightness = c.lightnessF() * 255;
    }
    // No overlay's colour within 25 degrees of hue of a member's.
    const auto hueGap = [](const QColor& a, const QColor& b) {
        const int d = std::abs(a.hslHue() - b.hslHue()) % 360;
        return std::min(d, 360 - d);
    };
    for (int i = 0; i < fig.plot()->plottableCount(); ++i) {
        auto* c = qobject_cast<QCPCurve*>(fig.plot()->plottable(i));
        if (!c || c->layer()->name() == "kept")
            continue;
        for (const QColor& overlay : {c->pen().color(), c->brush().color(), c->scatterStyle().brush().color()}) {
            if (overlay.alpha() == 0 || overlay.hslSaturation() < 40)
                continue;  // no hue: black, greys, nothing drawn
            for (const auto& [t, member] : byConstant)
                EXPECT_GT(hueGap(overlay, member), 25) << c->name().toStdString() << " " << t;
        }
    }
    // Many members stay apart.
    std::set<QRgb> colours;
    for (std::size_t i = 0; i < 21; ++i)
        colours.insert(keptColour(i, 21).rgb());
    EXPECT_EQ(colours.size(), 21u);
}

}  // namespace
