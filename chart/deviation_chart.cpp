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
constexpr int WidthPx = 600, HeightPx = 450;  // at 100 dpi

}  // namespace

void drawDeviationChart(QCustomPlot* plot, const DeviationRequest& request) {
    plot->setBackground(Qt::white);
    plot->xAxis->setLabel(QStringLiteral("T/Tc"));
    plot->yAxis->setLabel(QStringLiteral("deviation from measured (%)"));
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, QString::fromUtf8(request.title)));
    double xlo = INFINITY, xhi = -INFINITY, ylo = 0, yhi = 0;
    for (std::size_t k = 0; k < request.seriesCount; ++k) {
        const DeviationSeries& s = request.series[k];
        auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
        styleSeries(curve, seriesColours[k % seriesColours.size()]);
        curve->setName(QString::fromUtf8(s.name));
        const std::vector<double> x(s.x, s.x + s.count), y(s.y, s.y + s.count);
        setSeriesData(curve, x, y);
        for (std::size_t i = 0; i < s.count; ++i) {
            xlo = std::min(xlo, x[i]);
            xhi = std::max(xhi, x[i]);
            ylo = std::min(ylo, y[i]);
            yhi = std::max(yhi, y[i]);
        }
    }
    if (!(xlo < xhi)) {
        xlo = 0.4;
        xhi = 0.95;
    }
    const double xpad = (xhi - xlo) * 0.03, ypad = std::max(yhi - ylo, 1.0) * 0.05;
    plot->xAxis->setRange(xlo - xpad, xhi + xpad);
    plot->yAxis->setRange(ylo - ypad, yhi + ypad);
    // The measured data itself: zero deviation.
    auto* zero = new QCPItemStraightLine(plot);
    zero->point1->setCoords(0, 0);
    zero->point2->setCoords(1, 0);
    zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    // Below the frame, where it hides no point.
    plot->legend->setVisible(request.seriesCount > 0);
    plot->legend->setWrap(2);
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
}

bool writeDeviationChart(const DeviationRequest& request, QString* error) {
    QCustomPlot plot;
    plot.resize(WidthPx, HeightPx);
    drawDeviationChart(&plot, request);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return writePlotFile(plot, WidthPx, HeightPx, QString::fromLocal8Bit(request.path), error);
}
