// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "chart_view.h"
#include "lecture_runs.h"
#include "switch_menu.h"

namespace {

// Checks every switch the overlays offer, so a test sees all overlays drawn at once.
void allOn(ChartOverlays& overlays) {
    for (QAction* a : overlays.switches())
        a->setChecked(true);
}

// Takes plot coordinates rather than pixels, maps them through both axes and rounds to the nearest
// widget pixel, then sends a buttonless mouse move there, as a pointer passing over the plot
// would.
void hover(const ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

// Sends `steps` wheel notches at `pos`, at 120 eighths of a degree each as Qt counts them, so 3
// steps give a vertical delta of 360; positive steps zoom in here, as the legend test below relies
// on.
void wheel(QWidget* w, QPoint pos, int steps) {
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// True only when both the x and the y value lie inside the axes' current ranges, ends included.
bool inView(const ChartFigure& fig, double x, double y) {
    return fig.plot()->xAxis->range().contains(x) && fig.plot()->yAxis->range().contains(y);
}

// Overlays added but all off must leave the legend empty and hidden; all on, it names them; all
// off again, it empties and hides once more.
TEST(ChartLegend, NamesEveryDrawnSeriesOnlyWhileAnOverlayIsOn) {
    struct Case {
        int type;
        QStringList names;
    };
    // Compared index by index, so the order is part of what is checked; entries ending in ", " are
    // prefixes whose remainder is the figures each run supplies.
    const Case cases[] = {
        {VP,
         {"Methane, 152.0 K", "model isotherm, metastable", "model isotherm, unstable", "area below Peq, ",
          "area above Peq, ", "saturation dome (model)", "spinodal (model)", "critical point (model)",
          "measured saturated liquid (ChemSep)", "measured saturation (ChemSep)"}},
        {VT,
         {"Ethane, 10.0 atm", "saturation dome (model)", "spinodal (model)", "critical point (model)",
          "measured saturated liquid (ChemSep)", "measured saturation (ChemSep)"}},
        {TP,
         {"Carbon dioxide, 0.1 L/mol", "model vapour pressure", "critical point (model)",
          "measured vapour pressure (ChemSep)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dataTypeLabel(c.type));
        const RunInputs in = lectureInputs(c.type);
        const RunState state = lectureRun(in);
        // The figure is built from the run's state, so a failed run would make every check below
        // meaningless.
        ASSERT_EQ(state.ErrorFlag, 0);
        ChartFigure fig(c.type, state);
        auto* overlays = fig.addOverlays(in, state);
        // addOverlays by itself switches nothing on.
        EXPECT_TRUE(fig.legend().names().isEmpty());
        EXPECT_FALSE(fig.plot()->legend->visible());
        allOn(*overlays);
        const QStringList names = fig.legend().names();
        // Sizes are checked first so the index loop below stays in range; on failure the joined
        // list shows every name.
        ASSERT_EQ(names.size(), c.names.size()) << names.join(" | ").toStdString();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_TRUE(names[i].startsWith(c.names[i])) << names[i].toStdString();
        // Every series on the plot is named, the second metastable part by the first.
        EXPECT_EQ(fig.plot()->plottableCount(), names.size() + (c.type == VP ? 1 : 0));
        for (QAction* a : overlays->switches())
            a->setChecked(false);
        EXPECT_TRUE(fig.legend().names().isEmpty());
        EXPECT_FALSE(fig.plot()->legend->visible());
    }
}

// How many points of the visible curves lie under a rectangle, widget px.
int pointsUnder(const ChartFigure& fig, const QRectF& r) {
    // Counts every data point of each visible QCPCurve whose pixel position falls in `r`; other
    // plottable types are skipped, and a point shared by two curves counts twice, since each bool
    // adds 0 or 1.
    QCustomPlot* plot = fig.plot();
    int n = 0;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        const auto* curve = qobject_cast<const QCPCurve*>(plot->plottable(i));
        if (!curve || !curve->visible())
            continue;
        for (const QCPCurveData& d : *curve->data())
            n += r.contains(QPointF(plot->xAxis->coordToPixel(d.key), plot->yAxis->coordToPixel(d.value)));
    }
    return n;
}

TEST(ChartLegend, SitsInsideTheFrameClearOfTheCurvesAndMovesWithTheView) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    allOn(*overlays);
    // Widget pixels, the same space as the legend's and note's rectangles.
    const QRectF frame = fig.plot()->axisRect()->rect();
    const QRectF legend = fig.legend().legendRect(), note = fig.legend().noteRect();
    EXPECT_TRUE(frame.contains(legend));
    EXPECT_TRUE(frame.contains(note));
    EXPECT_FALSE(legend.intersects(note));
    // Zero means the placement found a spot where no visible curve point lies under the legend.
    EXPECT_EQ(pointsUnder(fig, legend), 0);
    // Drawn where it was placed, to the pixel.
    fig.plot()->replot();
    // Read after the replot, so this is where the layout actually drew it; the 1 px tolerance
    // covers rounding between the placed QRectF and the drawn rectangle.
    const QRectF drawn = fig.plot()->legend->outerRect().toRectF();
    EXPECT_NEAR(drawn.left(), legend.left(), 1.0);
    EXPECT_NEAR(drawn.top(), legend.top(), 1.0);
    EXPECT_EQ(drawn.size(), legend.size());

    // Zoomed into the lower left, where the loop and the dome's liquid side
    // run, the legend moves off them again.
    const QPoint lowerLeft(qRound(frame.left() + frame.width() * 0.1), qRound(frame.bottom() - frame.height() * 0.1));
    // A tenth of the frame in from its left and bottom, three notches in.
    wheel(fig.canvas(), lowerLeft, 3);
    EXPECT_EQ(pointsUnder(fig, fig.legend().legendRect()), 0);
    EXPECT_FALSE(fig.legend().legendRect().intersects(fig.legend().noteRect()));
}

TEST(ChartView, SwitchingOnWidensToTheOverlayUnlessTheUserMovedTheView) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    // Never given overlays: its view is what the run alone would show, a reference for the
    // widening.
    ChartFigure plain(VP, state);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    // The view before any switch, which switching everything off must restore exactly.
    const QCPRange x0 = fig.plot()->xAxis->range(), y0 = fig.plot()->yAxis->range();

    overlays->action("Equal areas")->setChecked(true);
    const QCPCurve* below = overlays->curves("Equal areas").front();
    double lowest = 1e300;
    for (const QCPCurveData& d : *below->data())
        lowest = std::min(lowest, d.value);
    EXPECT_LT(lowest, y0.lower);  // the loop's minimum lies below the run's pressures
    // The view widened to take in the loop's lowest point at the curve's first key.
    EXPECT_TRUE(inView(fig, below->data()->begin()->key, lowest));

    overlays->action("Critical point")->setChecked(true);
    const QCPCurveData c = *overlays->curves("Critical point").front()->data()->begin();
    EXPECT_TRUE(inView(fig, c.key, c.value));
    // The plain figure does not show that region, so the widening came from the overlays.
    EXPECT_FALSE(inView(plain, c.key, lowest));

    // Moved by the user: switching keeps the view; a reset takes in all that is on.
    wheel(fig.canvas(), QPoint(300, 250), 2);
    const QCPRange xz = fig.plot()->xAxis->range(), yz = fig.plot()->yAxis->range();
    // Off then on again, so the switch fires both ways while the moved view must stay as it is.
    overlays->action("Critical point")->setChecked(false);
    overlays->action("Critical point")->setChecked(true);
    EXPECT_EQ(fig.plot()->xAxis->range(), xz);
    EXPECT_EQ(fig.plot()->yAxis->range(), yz);
    EXPECT_TRUE(fig.view().moved());
    // A reset ignores the user's move and takes in every overlay that is on.
    fig.resetView();
    EXPECT_TRUE(inView(fig, c.key, c.value));
    EXPECT_TRUE(inView(fig, below->data()->begin()->key, lowest));

    // All off again: the plain run's view exactly.
    for (QAction* a : overlays->switches())
        a->setChecked(false);
    // Exact equality: the ranges must return to the stored values, not only near them.
    EXPECT_EQ(fig.plot()->xAxis->range(), x0);
    EXPECT_EQ(fig.plot()->yAxis->range(), y0);

    // T-P: the critical point of CO2 lies above the run's temperatures.
    const RunInputs tpIn = lectureInputs(TP);
    const RunState tp = lectureRun(tpIn);
    ChartFigure tpFig(TP, tp);
    auto* tpOverlays = tpFig.addOverlays(tpIn, tp);
    tpOverlays->action("Critical point")->setChecked(true);
    const QCPCurveData tc = *tpOverlays->curves("Critical point").front()->data()->begin();
    EXPECT_TRUE(inView(tpFig, tc.key, tc.value));
}

TEST(ChartReadout, PointMarkerWinsOverCurvesThroughIt) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    allOn(*overlays);
    const QCPCurveData c = *overlays->curves("Critical point").front()->data()->begin();
    const QPointF at(fig.plot()->xAxis->coordToPixel(c.key), fig.plot()->yAxis->coordToPixel(c.value));
    // The pointer is put on the marker and two or three pixels off it, where other curves also
    // pass; each time the critical point must be what is read.
    for (const QPointF off : {QPointF(0, 0), QPointF(3, -2), QPointF(-2, 3)}) {
        hover(fig, fig.plot()->xAxis->pixelToCoord(at.x() + off.x()), fig.plot()->yAxis->pixelToCoord(at.y() + off.y()));
        EXPECT_TRUE(fig.readout().text().startsWith("critical point (T = ")) << fig.readout().text().toStdString();
    }
    // Far from it the curves are read as before.
    hover(fig, c.key, c.value - 0.3 * fig.plot()->yAxis->range().size());
    EXPECT_FALSE(fig.readout().text().startsWith("critical point")) << fig.readout().text().toStdString();
}

TEST(ChartReadout, FollowsTheViewAtOnceAfterAMenuAction) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    // `fresh` never has Equal areas switched on, so its view is the one the final switch alone
    // gives.
    ChartFigure fig(VP, state), fresh(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    // The mouse stays at this widget point for the whole test; no further move is sent to `fig`.
    const QPoint at(300, 200);
    QMouseEvent move(QEvent::MouseMove, at, fig.plot()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(fig.plot(), &move);
    const QString before = fig.readout().text();
    overlays->action("Equal areas")->setChecked(true);  // the view widens under the still mouse
    overlays->action("Equal areas")->setChecked(false);
    overlays->action("Critical point")->setChecked(true);
    // What a fresh hover at the same place in the same view reads.
    auto* freshOverlays = fresh.addOverlays(in, state);
    freshOverlays->action("Critical point")->setChecked(true);
    QApplication::sendEvent(fresh.plot(), &move);
    // The readout must follow the view change without a new mouse move, matching what a hover in
    // that view reads.
    EXPECT_EQ(fig.readout().text(), fresh.readout().text());
    // The view changed under the still pointer, so the reading must differ from the first one.
    EXPECT_NE(fig.readout().text(), before);
}

TEST(ChartReadout, MeasuredCurveGivesTheModelPressureAndItsDeviation) {
    const RunInputs in = lectureInputs(TP);
    const RunState state = lectureRun(in);
    ChartFigure fig(TP, state);
    auto* overlays = fig.addOverlays(in, state);
    overlays->action("Measured vapour pressure")->setChecked(true);
    const QCPCurve* measured = overlays->curves("Measured vapour pressure").front();
    // Drawn apart from the model's red curve: another colour, open circles, above it.
    EXPECT_NE(measured->pen().color(), QColor(Qt::red));
    EXPECT_EQ(measured->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    // A positive skip means not every data point gets a circle.
    EXPECT_GT(measured->scatterSkip(), 0);
    // A higher layer index draws later, so the measured points sit over the model curve.
    EXPECT_GT(measured->layer()->index(), fig.plot()->layer("main")->index());

    // The middle data point, away from either end of the measured range.
    const QCPCurveData d = *(measured->data()->begin() + measured->dataCount() / 2);
    hover(fig, d.key, d.value);
    const QString text = fig.readout().text();
    ASSERT_TRUE(text.startsWith("measured vapour pressure:")) << text.toStdString();
    // The text must end with the model line, and the percentage must carry an explicit sign.
    const QRegularExpression model(QStringLiteral("P = ([0-9.]+) atm\nmodel P = ([0-9.]+) atm \\(([-+][0-9.]+) %\\)$"));
    const QRegularExpressionMatch m = model.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const double measuredP = m.captured(1).toDouble(), modelP = m.captured(2).toDouble();
    // Deviation is 100 × (model − measured) / measured: measured 10.00 atm and model 10.25 atm
    // give +2.5 %; the 0.01 tolerance allows for rounding of the printed values.
    EXPECT_NEAR(m.captured(3).toDouble(), 100 * (modelP - measuredP) / measuredP, 0.01);
    // The model may lie at most 5 % from the measurement at this point.
    EXPECT_LT(std::fabs(m.captured(3).toDouble()), 5);
}

TEST(SwitchMenu, TogglingASwitchLeavesTheMenuOpenOtherEntriesCloseIt) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    QMenu* menu = fig.contextMenu();
    ASSERT_NE(qobject_cast<SwitchMenu*>(menu), nullptr);
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(menu->isVisible());
    // Hovers the action, makes it active, then presses and releases at its centre, as a real click
    // on a menu entry arrives.
    const auto click = [menu](QAction* a) {
        const QPoint at = menu->actionGeometry(a).center();
        QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &move);
        menu->setActiveAction(a);
        QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
    };
    // Three switches in a row: the menu must stay open after each so several can be toggled in one
    // visit.
    for (const char* text : {"Saturation dome", "Spinodal", "Critical point"}) {
        click(overlays->action(text));
        EXPECT_TRUE(overlays->action(text)->isChecked()) << text;
        EXPECT_TRUE(menu->isVisible()) << text;
    }
    // A non-switch entry, unlike the switches above, closes the menu once it is released.
    click(menu->actions()[1]);  // Reset view
    EXPECT_FALSE(menu->isVisible());
}

}  // namespace
