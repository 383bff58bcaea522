// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "equation_curves.h"
#include "equation_runs.h"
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
        if (!(x.contains(d.key) && y.contains(d.value)))
            return false;
    return true;
}

QStringList menuTexts(const ChartFigure& fig) {
    QStringList texts;
    for (const QAction* a : fig.contextMenu()->actions())
        texts << a->text();
    return texts;
}

TEST(EquationCurves, EachRivalDrawnNamedReadAndShownThenTakenAway) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure plain(in, state);
    ChartFigure fig(in, state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    // The switches of the four rivals under their heading.
    const QStringList texts = menuTexts(fig);
    const int heading = texts.indexOf("Compare with");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(texts.mid(heading + 1, 4),
              QStringList({"Peng-Robinson 1978", "Soave-Redlich-Kwong", "Redlich-Kwong", "van der Waals"}));
    // Adopted with nothing on, the figure is as it was.
    EXPECT_EQ(fig.renderImage(), plain.renderImage());

    equations->action(Equation::SoaveRedlichKwong)->setChecked(true);
    equations->action(Equation::VanDerWaals)->setChecked(true);
    EXPECT_EQ(fig.legend().names(),
              QStringList({"Methane, 152.0 K, Peng-Robinson", "Soave-Redlich-Kwong", "van der Waals"}));
    const auto drawn = equations->drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // Each the rival's own run of the same range, with its own flat segment.
    std::ostringstream quiet;
    const DiagramRun vdw = RunEquationDiagram(Equation::VanDerWaals, in, quiet);
    const QCPCurve* curve = drawn[1].curve;
    ASSERT_EQ(curve->data()->size(), static_cast<int>(vdw.state.Volume.size()));
    for (int i = 0; i < curve->data()->size(); ++i) {
        EXPECT_EQ((curve->data()->begin() + i)->key, vdw.state.Volume[i]);
        EXPECT_EQ((curve->data()->begin() + i)->value, vdw.state.Pressure[i]);
    }
    EXPECT_NE(vdw.state.Peq, state.Peq);
    for (const auto& d : drawn) EXPECT_TRUE(inView(fig, d.curve));
    // The readout names the equation and its equilibrium.
    const QCPCurveData p = *(curve->data()->begin() + 40);
    hover(fig, p.key, p.value);
    EXPECT_TRUE(fig.readout().text().startsWith("van der Waals:   V = ")) << fig.readout().text().toStdString();
    EXPECT_TRUE(fig.readout().text().contains("\nPeq = ")) << fig.readout().text().toStdString();

    // With the dome and critical point on, each rival's own as well.
    auto* overlays = new ChartOverlays(fig, in, state);
    overlays->switchOn({ChartOverlays::Kind::Dome, ChartOverlays::Kind::Critical});
    ASSERT_EQ(equations->drawn().size(), 6u);
    const QCPCurve* critical = equations->drawn()[5].curve;
    const auto own = CubicCriticalPoint(EquationModel(Equation::VanDerWaals, in));
    ASSERT_TRUE(own);
    EXPECT_EQ(critical->data()->begin()->key, own->V);
    EXPECT_EQ(critical->data()->begin()->value, own->P);
    EXPECT_TRUE(fig.legend().names().contains("saturation dome (Peng-Robinson)"));
    overlays->action("Saturation dome")->setChecked(false);
    overlays->action("Critical point")->setChecked(false);
    EXPECT_EQ(equations->drawn().size(), 2u);

    equations->action(Equation::SoaveRedlichKwong)->setChecked(false);
    equations->action(Equation::VanDerWaals)->setChecked(false);
    EXPECT_TRUE(fig.legend().names().isEmpty());
    EXPECT_EQ(fig.plot()->plottableCount(), plain.plot()->plottableCount());
}

// A run of another equation names it, and offers Peng-Robinson beside it.
TEST(EquationCurves, ARivalRunNamesItsEquation) {
    const RunInputs in = lectureInputs(TP);
    std::ostringstream quiet;
    const DiagramRun run = RunEquationDiagram(Equation::SoaveRedlichKwong, in, quiet);
    ChartFigure fig(in, run.state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::SoaveRedlichKwong);
    fig.adoptEquations(equations);
    EXPECT_FALSE(equations->action(Equation::SoaveRedlichKwong));
    auto* overlays = new ChartOverlays(fig, in, run.state);
    overlays->setEquation(Equation::SoaveRedlichKwong);
    overlays->switchOn({ChartOverlays::Kind::Critical});
    EXPECT_TRUE(fig.legend().names().contains("critical point (Soave-Redlich-Kwong)")) << fig.legend().names().join("|").toStdString();
    EXPECT_TRUE(fig.legend().names().front().endsWith(", Soave-Redlich-Kwong"));
    equations->switchOn({Equation::PengRobinson});
    EXPECT_TRUE(fig.legend().names().contains("Peng-Robinson"));
    // Its isochore and its vapour-pressure curve.
    ASSERT_EQ(equations->drawn().size(), 3u);
    EXPECT_EQ(equations->drawn()[0].curve->data()->size(), static_cast<int>(run.state.Temperature.size()));
}

}  // namespace
