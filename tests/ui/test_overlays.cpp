// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// Methane as the library has it, at 0.8 Tc for V-P.
RunInputs methaneInputs(int type) {
    // Fills the fields of all three diagram types at once, so one helper serves V-P, V-T and T-P.
    // Only the output name depends on the type.
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "Methane";
    in.Tc = 190.56;   // K
    in.Pc = 45.3886;  // atm
    in.w = 0.011;
    in.outfile = std::string("Methane(") + dataTypeLabel(type) + ")";
    // 0.8 × 190.56 = 152.448 K, below Tc, so the V-P isotherm crosses a two-phase range. The test
    // of switches with nothing to draw moves it to 200 K to lose that range.
    in.Tin = 0.8 * in.Tc;  // K
    in.Pinit = 5;          // atm
    in.Pfin = 50;          // atm
    in.Pin = 10;           // atm
    in.Vin = 0.1;          // L/mol
    in.Tinit = 100;        // K
    in.Tfin = 250;         // K
    in.div = 50;
    return in;
}

// Discards the run's diagnostics and keeps only the state that the figures are built from.
RunState runOf(const RunInputs& in) {
    std::ostringstream quiet;
    return RunDiagram(in, quiet).state;
}

// Saves the figure and returns the SHA-256 hex of the file's bytes, so two images compare equal
// only when they are byte for byte the same. A failed save is reported with its error text.
QByteArray pngHash(const ChartFigure& fig, const QString& path) {
    QString error;
    EXPECT_TRUE(fig.saveImage(path, &error)) << error.toStdString();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

void hover(const ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    // Data coordinates are turned into rounded widget pixels, so the move lands on the pixel where
    // the point is drawn.
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so the readout has already changed when hover returns.
    QApplication::sendEvent(plot, &e);
}

// Compares each listed vector of the two states element by element with operator==. Used to show
// that switching overlays never writes into the run's state.
bool sameArrays(const RunState& a, const RunState& b) {
    return a.Volume == b.Volume && a.Pressure == b.Pressure && a.Temperature == b.Temperature &&
           a.Pressureeq == b.Pressureeq && a.Temperatureeq == b.Temperatureeq && a.Peq == b.Peq &&
           a.Vliq == b.Vliq && a.Vgas == b.Vgas && a.Teq == b.Teq && a.T == b.T && a.P == b.P;
}

// The checkable menu texts expected for one diagram type, in menu order.
struct TypeCase {
    int type;
    std::vector<QString> switches;
};

TEST(ChartOverlays, EachSwitchAddsItsCurvesAndTakesThemOffAgain) {
    const TypeCase cases[] = {
        {VP, {"Model isotherm", "Equal areas", "Saturation dome", "Spinodal", "Critical point", "Measured saturation"}},
        {VT, {"Saturation dome", "Spinodal", "Critical point", "Measured saturation"}},
        {TP, {"Critical point", "Measured vapour pressure"}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(dataTypeLabel(c.type));
        const RunInputs in = methaneInputs(c.type);
        const RunState state = runOf(in);
        ASSERT_EQ(state.ErrorFlag, 0);
        const RunState before = state;
        ChartFigure fig(c.type, state);
        auto* overlays = fig.addOverlays(in, state);
        QCustomPlot* plot = fig.plot();
        // Baseline number of plottables before any overlay, so each switch can be measured against
        // it.
        const int plain = plot->plottableCount();

        // The menu's own actions, then one switch each, all off.
        std::vector<QString> checkable;
        for (QAction* a : fig.contextMenu()->actions()) {
            if (a->isCheckable()) {
                checkable.push_back(a->text());
                EXPECT_FALSE(a->isChecked());
            }
        }
        // The vectors are compared in order, so this also checks the order of the switches in the
        // menu.
        EXPECT_EQ(checkable, c.switches);
        // Emitting aboutToShow does what opening the menu does, letting the overlays set which
        // switches are enabled. For these inputs every switch is expected to be enabled.
        emit fig.contextMenu()->aboutToShow();

        for (const QString& text : c.switches) {
            SCOPED_TRACE(text.toStdString());
            QAction* a = overlays->action(text);
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->isEnabled());
            a->setChecked(true);
            const std::vector<QCPCurve*> curves = overlays->curves(text);
            ASSERT_FALSE(curves.empty());
            // Each switch adds exactly its own curves to the plot and nothing else.
            EXPECT_EQ(plot->plottableCount(), plain + static_cast<int>(curves.size()));
            for (QCPCurve* curve : curves) {
                EXPECT_TRUE(plot->hasPlottable(curve));
                EXPECT_GT(curve->dataCount(), 0);
            }
            a->setChecked(false);
            // Switching off removes the curves from the overlay's list and, in the next check,
            // from the plot.
            EXPECT_TRUE(overlays->curves(text).empty());
            EXPECT_EQ(plot->plottableCount(), plain);
            // A switch turned off leaves no note behind.
            EXPECT_TRUE(overlays->note().isEmpty());
        }
        // All at once, then all off.
        for (const QString& text : c.switches) overlays->action(text)->setChecked(true);
        // All on, the count is at least plain plus one curve per switch; the "- 1" turns the
        // strict test into "at least".
        EXPECT_GT(plot->plottableCount(), plain + static_cast<int>(c.switches.size()) - 1);
        for (const QString& text : c.switches) overlays->action(text)->setChecked(false);
        EXPECT_EQ(plot->plottableCount(), plain);
        // Drawing and removing every overlay left the run's arrays as they were.
        EXPECT_TRUE(sameArrays(state, before));
    }
}

TEST(ChartOverlays, HoverReadsTheOverlayCurves) {
    const RunInputs in = methaneInputs(VP);
    const RunState state = runOf(in);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    // A range of -20 to 55 atm keeps the negative part of the loop and the critical point inside
    // the axis rect. A pixel outside it would not be read.
    fig.plot()->yAxis->setRange(-20, 55);  // the whole loop and the critical point in view

    overlays->action("Critical point")->setChecked(true);
    // The critical-point overlay is a one-point curve; its first point is the point itself.
    const QCPCurveData c = *overlays->curves("Critical point").front()->data()->begin();
    hover(fig, c.key, c.value);
    // "190.5" is a prefix of Tc = 190.56 printed to any number of decimals past one.
    EXPECT_TRUE(fig.readout().text().startsWith("critical point (T = 190.5")) << fig.readout().text().toStdString();

    // The top of the unstable part, far from the run's flat segment.
    overlays->action("Model isotherm")->setChecked(true);
    // Index 1 of the model isotherm's curves is the one the readout calls unstable.
    const QCPCurve* unstable = overlays->curves("Model isotherm")[1];
    QCPCurveData top = *unstable->data()->begin();
    // The highest pressure on that branch, away from the run's flat equilibrium segment, so the
    // readout cannot pick the run's curve instead.
    for (const QCPCurveData& d : *unstable->data()) {
        if (d.value > top.value) top = d;
    }
    hover(fig, top.key, top.value);
    EXPECT_TRUE(fig.readout().text().startsWith("model isotherm, unstable:")) << fig.readout().text().toStdString();

    // Switched off, its curves are not read any more.
    overlays->action("Model isotherm")->setChecked(false);
    hover(fig, top.key, top.value);
    // The same pixel no longer reads as the isotherm once its curves are gone.
    EXPECT_FALSE(fig.readout().text().startsWith("model isotherm")) << fig.readout().text().toStdString();
}

TEST(ChartOverlays, BoxHoldsTheAreasAndTheDifferenceFromMeasuredVapourPressure) {
    const RunInputs vpIn = methaneInputs(VP);
    const RunState vp = runOf(vpIn);
    ChartFigure vpFig(VP, vp);
    auto* vpOverlays = vpFig.addOverlays(vpIn, vp);
    vpOverlays->action("Equal areas")->setChecked(true);
    const QStringList lines = vpOverlays->note().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // section(' ', 3, 3) takes the fourth space-separated word: "Area above Peq: 12.3 L·atm/mol"
    // gives "12.3".
    const double above = lines[0].section(' ', 3, 3).toDouble();
    const double below = lines[1].section(' ', 3, 3).toDouble();
    EXPECT_TRUE(lines[0].startsWith("Area above Peq: ") && lines[0].endsWith(" L·atm/mol"));
    EXPECT_TRUE(lines[1].startsWith("Area below Peq: "));
    EXPECT_TRUE(lines[2].startsWith("Difference: "));
    EXPECT_GT(above, 1);
    // Equal to the five decimals shown: the run's Peq is that good.
    EXPECT_NEAR(above, below, 1e-5);
    EXPECT_EQ(vpOverlays->curves("Equal areas").size(), 2u);
    vpOverlays->action("Equal areas")->setChecked(false);
    EXPECT_TRUE(vpOverlays->note().isEmpty());

    const RunInputs tpIn = methaneInputs(TP);
    const RunState tp = runOf(tpIn);
    ChartFigure tpFig(TP, tp);
    auto* tpOverlays = tpFig.addOverlays(tpIn, tp);
    tpOverlays->action("Measured vapour pressure")->setChecked(true);
    const QString note = tpOverlays->note();
    EXPECT_TRUE(note.startsWith("Model against measured vapour pressure:\nlargest difference ")) << note.toStdString();
    // The newline is not a space, so "pressure:\nlargest" counts as one word and "0.88" in "...
    // largest difference 0.88 % at" is word 6.
    const double percent = note.section(' ', 6, 6).toDouble();  // "... difference 0.88 % at ..."
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 5);
    // Within the chart's temperatures and the correlation's range.
    const QCPCurve* measured = tpOverlays->curves("Measured vapour pressure").front();
    // The measured points start no lower than the chart's Tinit of 100 K.
    EXPECT_GE(measured->data()->begin()->key, 100);
    EXPECT_LE((measured->data()->end() - 1)->key, 191.03);
}

TEST(ChartOverlays, SwitchesWithNothingToDrawAreOffered) {
    RunInputs vpIn = methaneInputs(VP);
    // 200 K is above Tc = 190.56 K, so the isotherm has no two-phase range and the two switches
    // that need one are disabled.
    vpIn.Tin = 200;  // K, above Tc: no two-phase range
    const RunState vp = runOf(vpIn);
    ChartFigure vpFig(VP, vp);
    auto* vpOverlays = vpFig.addOverlays(vpIn, vp);
    // The enabled states are set when the menu is about to show, so the checks come after this.
    emit vpFig.contextMenu()->aboutToShow();
    EXPECT_FALSE(vpOverlays->action("Model isotherm")->isEnabled());
    EXPECT_FALSE(vpOverlays->action("Equal areas")->isEnabled());
    EXPECT_TRUE(vpOverlays->action("Saturation dome")->isEnabled());

    RunInputs tpIn = methaneInputs(TP);
    // Only the name changes, so the disabled measured switch is due to the name alone, while the
    // critical point stays available.
    tpIn.Mname = "my gas";
    const RunState tp = runOf(tpIn);
    ChartFigure tpFig(TP, tp);
    auto* tpOverlays = tpFig.addOverlays(tpIn, tp);
    emit tpFig.contextMenu()->aboutToShow();
    EXPECT_FALSE(tpOverlays->action("Measured vapour pressure")->isEnabled());
    EXPECT_TRUE(tpOverlays->action("Critical point")->isEnabled());
}

TEST(ChartOverlays, UntouchedOrSwitchedOffTheSavedImageIsAsWithout) {
    QTemporaryDir dir;
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = methaneInputs(type);
        const RunState state = runOf(in);
        ChartFigure without(type, state);
        // Baseline image from a figure that never had overlays added.
        const QByteArray expected = pngHash(without, dir.filePath("without.png"));

        ChartFigure fig(type, state);
        auto* overlays = fig.addOverlays(in, state);
        // Adding the overlays without switching any on leaves the saved image byte for byte the
        // same.
        EXPECT_EQ(pngHash(fig, dir.filePath("untouched.png")), expected);
        std::vector<QAction*> all;
        for (QAction* a : fig.contextMenu()->actions()) {
            if (a->isCheckable()) all.push_back(a);
        }
        for (QAction* a : all) a->setChecked(true);
        EXPECT_NE(pngHash(fig, dir.filePath("on.png")), expected);
        for (QAction* a : all) a->setChecked(false);
        // Switching everything off again gives back the exact image.
        EXPECT_EQ(pngHash(fig, dir.filePath("off.png")), expected);
        (void)overlays;
    }
}

TEST(ChartOverlays, ResultsWindowOffersThemAllOff) {
    const RunInputs in = methaneInputs(VP);
    const RunState state = runOf(in);
    auto* window = new ResultsWindow(in, state);
    ASSERT_NE(window->figure(), nullptr);
    int switches = 0;
    for (QAction* a : window->figure()->contextMenu()->actions()) {
        if (a->isCheckable()) {
            ++switches;
            EXPECT_FALSE(a->isChecked());
        }
    }
    // Six overlay switches for V-P plus one switch for each of the four rival equations.
    EXPECT_EQ(switches, 6 + 4);  // the overlays' and the four rival equations'
    delete window;
}

}  // namespace
