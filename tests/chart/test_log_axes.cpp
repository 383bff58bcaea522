// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "lecture_runs.h"
#include "number_text.h"

namespace {

// Saves the figure through its own export and returns the SHA-256 of the file's bytes in hex, so
// two saved figures can be compared byte for byte.
QByteArray savedHash(const ChartFigure& fig, const QString& path) {
    QString error;
    EXPECT_TRUE(fig.saveImage(path, &error)) << error.toStdString();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// True when log10(v) lies within 1e-9 of a whole number, as for 0.1, 1 or 100.
bool isDecade(double v) { return std::fabs(std::log10(v) - std::round(std::log10(v))) < 1e-9; }

TEST(LogAxes, DecadesOnTheAxisHoverZoomAndFilesFollowAndOffIsAsBefore) {
    QTemporaryDir dir;
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(VP, state);
    auto* overlays = fig.addOverlays(in, state);
    QCustomPlot* plot = fig.plot();
    // The hash and both ranges are taken before any change; they are what switching everything off
    // must give back.
    const QByteArray plain = savedHash(fig, dir.filePath("plain.png"));
    const QCPRange x0 = plot->xAxis->range(), y0 = plot->yAxis->range();
    // Screen width of the liquid branch, from the first grid volume to Vliq.
    const auto liquidPx = [&] {
        return plot->xAxis->coordToPixel(state.Vliq) - plot->xAxis->coordToPixel(state.Volume.front());
    };
    const double linearLiquid = liquidPx();

    ASSERT_TRUE(fig.setLogVolume(true));
    EXPECT_EQ(plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(plot->xAxis2->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_TRUE(plot->xAxis->subTicks());
    // Replot so that the tick vector comes from the logarithmic ticker.
    plot->replot();
    // Labelled at 1, 2 and 5 of a decade, at least three of them.
    const QVector<double> ticks = plot->xAxis->tickVector();
    ASSERT_GE(ticks.size(), 3);
    for (double t : ticks) {
        // Mantissa of a tick: 0.05 gives log10 = −1.301, floor −2, and 0.05 / 0.01 = 5; the 1e-9
        // keeps a tick exactly at a decade from falling one decade low.
        const double mantissa = t / std::pow(10.0, std::floor(std::log10(t) + 1e-9));
        EXPECT_TRUE(isDecade(t) || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9) << t;
    }
    // Liquid and gas both in view, the liquid branch no longer squeezed.
    const QCPRange x = plot->xAxis->range();
    EXPECT_LT(x.lower, state.Volume.front());
    EXPECT_GT(x.upper, state.Volume.back());
    // On the log scale the liquid branch must span more than five times its linear width.
    EXPECT_GT(liquidPx(), 5 * linearLiquid);

    // The readout finds a liquid point by its place on the log scale, and
    // shows its values, not their logarithms.
    const std::size_t i = 1;
    // Index 1 is a liquid point near the small-volume end, where the linear scale crowds the
    // points together.
    const QPoint at(qRound(plot->xAxis->coordToPixel(state.Volume[i])), qRound(plot->yAxis->coordToPixel(state.Pressure[i])));
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    // Volume and pressure are shown as plain values with five decimals, not as logarithms.
    EXPECT_EQ(fig.readout().text().toStdString(),
              "V = " + fixedText(state.Volume[i], 5) + " L/mol   P = " + fixedText(state.Pressure[i], 5) + " atm");

    // Overlays on: log pressure shows the positive pressures only.
    for (QAction* a : overlays->switches())
        a->setChecked(true);
    ASSERT_TRUE(fig.setLogPressure(true));
    // The lower bound stays above zero yet below the run's last pressure, so the run's lowest
    // point is still drawn.
    EXPECT_GT(plot->yAxis->range().lower, 0);
    EXPECT_LT(plot->yAxis->range().lower, state.Pressure.back());
    const QByteArray logged = savedHash(fig, dir.filePath("log.png"));
    EXPECT_NE(logged, plain);
    QString error;
    // SVG and PDF exports must succeed on log axes; only success is checked.
    EXPECT_TRUE(fig.saveImage(dir.filePath("log.svg"), &error));
    EXPECT_TRUE(fig.saveImage(dir.filePath("log.pdf"), &error));

    // Everything off again: the plain figure, byte for byte.
    for (QAction* a : overlays->switches())
        a->setChecked(false);
    // Undone in the reverse order of switching on; the ranges must return exactly and the PNG must
    // match byte for byte.
    fig.setLogPressure(false);
    fig.setLogVolume(false);
    EXPECT_EQ(plot->xAxis->range(), x0);
    EXPECT_EQ(plot->yAxis->range(), y0);
    EXPECT_EQ(savedHash(fig, dir.filePath("again.png")), plain);
}

TEST(LogAxes, OfferedForTheAxesTheDataTypeHas) {
    struct Case {
        int type;
        bool volume, pressure;
        QStringList menu;
    };
    // V-P offers both axes, V-T only volume and T-P only pressure; setLogVolume and setLogPressure
    // return false for an axis the type lacks.
    const Case cases[] = {
        {VP, true, true, {"Logarithmic volume axis", "Logarithmic pressure axis"}},
        {VT, true, false, {"Logarithmic volume axis"}},
        {TP, false, true, {"Logarithmic pressure axis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dataTypeLabel(c.type));
        const RunState state = lectureRun(lectureInputs(c.type));
        ChartFigure fig(c.type, state);
        fig.addAxisSwitches();
        // The axes submenu is taken to be the last action of the context menu.
        QMenu* axes = fig.contextMenu()->actions().back()->menu();
        ASSERT_NE(axes, nullptr);
        QStringList texts;
        for (QAction* a : axes->actions())
            texts << a->text();
        EXPECT_EQ(texts, c.menu);
        EXPECT_EQ(fig.setLogVolume(true), c.volume);
        EXPECT_EQ(fig.setLogPressure(true), c.pressure);
        // From the menu as well.
        axes->actions().front()->setChecked(true);
        axes->actions().front()->setChecked(false);
        // For T-P the first entry is pressure, on the y axis; for the others it is volume, on the
        // x axis.
        const QCPAxis* axis = c.type == TP ? fig.plot()->yAxis : fig.plot()->xAxis;
        EXPECT_EQ(axis->scaleType(), QCPAxis::stLinear);
    }
}

}  // namespace
