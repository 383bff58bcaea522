// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviation_chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chart_curve.h"
#include "plot_file.h"

namespace {

// Colours told apart in print and by colour-blind readers.
const std::array<QColor, 5> seriesColours{QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115),
                                           QColor(204, 121, 167), QColor(86, 180, 233)};
// The canvas size in pixels.
constexpr int WidthPx = 600, HeightPx = 450;  // at 100 dpi
// One curve this many times further off than another flattens it to a line:
// from there the scale is signed-logarithmic.
constexpr double FlatteningRatio = 50;
// Black at alpha 18 of 255: a faint translucent shade.
const QColor DoubtShade(0, 0, 0, 18);
const QColor DoubtGrey(120, 120, 120);

// sign(y) log10(1 + |y|): zero stays zero, and 1 %, 10 % and 100 000 % all show.
double signedLog(double y) { return std::copysign(std::log10(1 + std::fabs(y)), y); }

// Ticks at 0, ±1, ±10, ±100 ... over [lo, hi] of the signed-log axis.
QSharedPointer<QCPAxisTickerText> signedLogTicker(double lo, double hi) {
    // Tries v = 1, 10, 100 … and stops once signedLog(v) passes the larger magnitude of the
    // bounds. Example: over −0.5..2.1 it adds 0, 1 at 0.30, 10 at 1.04, 100 at 2.004 and −1 at
    // −0.30, then stops at 1000 (3.0004). Labels from 1e6 up use one significant digit in 'g'
    // form.
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    ticker->addTick(0, QStringLiteral("0"));
    for (double v = 1; v < 1e300; v *= 10) {
        const double t = signedLog(v);
        if (t > std::max(std::fabs(lo), std::fabs(hi))) break;
        const QString label = v < 1e6 ? QString::number(v, 'f', 0) : QString::number(v, 'g', 1);
        if (t <= hi) ticker->addTick(t, label);
        if (-t >= lo) ticker->addTick(-t, QStringLiteral("−") + label);
    }
    return ticker;
}

}  // namespace

void drawDeviationChart(QCustomPlot* plot, const DeviationRequest& request) {
    plot->setBackground(Qt::white);
    plot->xAxis->setLabel(QStringLiteral("T/Tc"));
    plot->yAxis->setLabel(QStringLiteral("deviation from measured (%)"));
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, QString::fromUtf8(request.title)));
    // The largest |y| of each curve, to tell whether one flattens the rest.
    double smallest = INFINITY, largest = 0;
    // Series with no points are skipped so they cannot pull `smallest` down to zero.
    for (std::size_t k = 0; k < request.seriesCount; ++k) {
        const DeviationSeries& s = request.series[k];
        double m = 0;
        for (std::size_t i = 0; i < s.count; ++i)
            if (std::isfinite(s.y[i])) m = std::max(m, std::fabs(s.y[i]));
        if (s.count == 0) continue;
        smallest = std::min(smallest, m);
        largest = std::max(largest, m);
    }
    // Example: maxima of 5000 and 20 switch to signed log, since 5000 > 100 and 5000 > 50·20. A
    // smallest maximum below 1 counts as 1, so the threshold is then 50.
    const bool logScale = largest > 100 && largest > FlatteningRatio * std::max(smallest, 1.0);
    const auto shown = [&](double y) { return logScale ? signedLog(y) : y; };
    // The y bounds start at zero, so the zero line is always in range.
    double xlo = INFINITY, xhi = -INFINITY, ylo = 0, yhi = 0;
    double doubtFrom = INFINITY;  // T/Tc
    const auto extend = [&](double x, double y) {
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    };
    // One curve per series; colours repeat after five series.
    for (std::size_t k = 0; k < request.seriesCount; ++k) {
        const DeviationSeries& s = request.series[k];
        auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
        styleSeries(curve, seriesColours[k % seriesColours.size()]);
        curve->setName(QString::fromUtf8(s.name));
        std::vector<double> x(s.x, s.x + s.count), y(s.count);
        for (std::size_t i = 0; i < s.count; ++i) {
            y[i] = shown(s.y[i]);
            extend(x[i], y[i]);
        }
        setSeriesData(curve, x, y);
    }
    // The doubtful points after every curve, so that the curves keep their places.
    bool doubtNamed = false;
    // Only the first doubtful set keeps its legend entry, so the legend shows one entry however
    // many sets there are. doubtFrom ends as the smallest doubtful x.
    for (std::size_t k = 0; k < request.seriesCount; ++k) {
        const DeviationSeries& s = request.series[k];
        if (s.doubtfulCount == 0) continue;
        auto* points = new QCPCurve(plot->xAxis, plot->yAxis);
        points->setLineStyle(QCPCurve::lsNone);
        points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, seriesColours[k % seriesColours.size()],
                                                Qt::white, 6));
        points->setName(QStringLiteral("doubtful measured data (shaded)"));
        std::vector<double> x(s.doubtfulX, s.doubtfulX + s.doubtfulCount), y(s.doubtfulCount);
        for (std::size_t i = 0; i < s.doubtfulCount; ++i) {
            y[i] = shown(s.doubtfulY[i]);
            extend(x[i], y[i]);
            doubtFrom = std::min(doubtFrom, x[i]);
        }
        setSeriesData(points, x, y);
        if (doubtNamed) points->removeFromLegend();
        doubtNamed = true;
    }
    // With no points, or all at one x, the x range falls back to 0.4..0.95.
    if (!(xlo < xhi)) {
        xlo = 0.4;
        xhi = 0.95;
    }
    // 3 % of the x span on each side; 5 % of the y span, which counts as at least 1 (or 0.2 on the
    // log scale) so flat data keep a margin. Example: all deviations zero on a linear axis gives a
    // y range of −0.05..0.05.
    const double xpad = (xhi - xlo) * 0.03, ypad = std::max(yhi - ylo, logScale ? 0.2 : 1.0) * 0.05;
    plot->xAxis->setRange(xlo - xpad, xhi + xpad);
    plot->yAxis->setRange(ylo - ypad, yhi + ypad);
    if (logScale) {
        // The ticker is built for the padded range, the one the axis shows.
        plot->yAxis->setTicker(signedLogTicker(ylo - ypad, yhi + ypad));
        plot->yAxis->setLabel(QStringLiteral("deviation from measured (%, signed log scale)"));
    }
    if (std::isfinite(doubtFrom)) {
        // Shaded from half a step before the first doubtful point to the frame.
        auto* shade = new QCPItemRect(plot);
        // On the grid layer, beneath the curves.
        shade->setLayer(QStringLiteral("grid"));
        // Its y runs over the whole axis rect as ratios 0..1, whatever the y range; its right edge
        // lies past the visible range so the shade reaches the frame.
        shade->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        shade->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
        shade->topLeft->setCoords(doubtFrom - xpad / 2, 0);
        shade->bottomRight->setCoords(xhi + 2 * xpad, 1);
        shade->setPen(Qt::NoPen);
        shade->setBrush(DoubtShade);
        auto* note = new QCPItemText(plot);
        note->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        note->position->setCoords(doubtFrom - xpad / 2, 0.02);
        note->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setText(QStringLiteral(" measured data doubtful"));
        note->setColor(DoubtGrey);
    }
    // The measured data itself: zero deviation.
    auto* zero = new QCPItemStraightLine(plot);
    // An unbounded line through (0, 0) and (1, 0); signedLog(0) is 0, so it also marks zero on the
    // signed-log scale.
    zero->point1->setCoords(0, 0);
    zero->point2->setCoords(1, 0);
    zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    // Below the frame, where it hides no point.
    plot->legend->setVisible(request.seriesCount > 0);
    plot->legend->setWrap(2);
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // The legend leaves the axis rect's inset and goes into a row below the axis rect, the title
    // being row 0; the tiny stretch factor keeps that row near its minimum height.
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
}

// Draws off screen at the fixed size and replots at once so the layout is complete before the file
// is written.
bool writeDeviationChart(const DeviationRequest& request, QString* error) {
    QCustomPlot plot;
    plot.resize(WidthPx, HeightPx);
    drawDeviationChart(&plot, request);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return writePlotFile(plot, WidthPx, HeightPx, QString::fromLocal8Bit(request.path), error);
}
