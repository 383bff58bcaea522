// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart_curve.h"
#include "plot_file.h"

namespace {

// One colour per family, told apart in print and by colour-blind readers.
const std::array<QColor, 6> familyColours{QColor(213, 94, 0), QColor(0, 114, 178), QColor(0, 158, 115),
                                          QColor(204, 121, 167), QColor(86, 180, 233), QColor(120, 120, 120)};
constexpr int WidthPx = 800, HeightPx = 600;  // at 100 dpi
constexpr double LabelPointSize = 6.5;

bool inside(const EnergyFigureRequest& r, double x, double y) {
    return x >= r.xmin && x <= r.xmax && y >= r.ymin && y <= r.ymax;
}

}  // namespace

void drawEnergyChart(QCustomPlot* plot, const EnergyFigureRequest& request) {
    plot->setBackground(Qt::white);
    plot->xAxis->setLabel(QString::fromUtf8(request.xLabel));
    plot->yAxis->setLabel(QString::fromUtf8(request.yLabel));
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, QString::fromUtf8(request.title)));
    if (request.logY) {
        plot->yAxis->setScaleType(QCPAxis::stLogarithmic);
        plot->yAxis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    }
    plot->xAxis->setRange(request.xmin, request.xmax);
    plot->yAxis->setRange(request.ymin, request.ymax);
    // Pixels are known once the axes have their place.
    plot->replot(QCustomPlot::rpImmediateRefresh);

    std::vector<bool> named(request.familyCount, false);
    bool domeNamed = false;
    // The isolines first, then the dome over them, whole.
    std::vector<std::size_t> order;
    for (const bool domePass : {false, true})
        for (std::size_t k = 0; k < request.curveCount; ++k)
            if ((request.curves[k].family < 0) == domePass) order.push_back(k);
    for (const std::size_t k : order) {
        const EnergyFigureCurve& c = request.curves[k];
        const bool dome = c.family < 0;
        const QColor colour = dome ? QColor(Qt::black) : familyColours[static_cast<std::size_t>(c.family) % familyColours.size()];
        auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
        curve->setPen(QPen(colour, dome ? 2.0 : 0.8));
        curve->setScatterStyle(QCPScatterStyle::ssNone);
        setSeriesData(curve, std::vector<double>(c.x, c.x + c.count), std::vector<double>(c.y, c.y + c.count));
        const std::size_t family = static_cast<std::size_t>(c.family);
        if (dome && !domeNamed) {
            curve->setName(QStringLiteral("saturation"));
            domeNamed = true;
        } else if (!dome && family < request.familyCount && !named[family]) {
            curve->setName(QString::fromUtf8(request.families[family]));
            named[family] = true;
        } else {
            curve->removeFromLegend();
        }
        if (dome || !c.label || !*c.label) continue;
        // On the line, at a place that differs from family to family so that
        // labels of crossing families do not meet.
        std::vector<std::size_t> visible;
        for (std::size_t i = 0; i < c.count; ++i)
            if (inside(request, c.x[i], c.y[i])) visible.push_back(i);
        if (visible.size() < 2) continue;
        // Quality lines meet at the critical point: their labels low down.
        const bool quality = c.label[0] == 'x';
        const double share = quality ? 0.12 : 0.3 + 0.12 * static_cast<double>(family % 4);
        const std::size_t at = visible[std::min(visible.size() - 2, static_cast<std::size_t>(share * static_cast<double>(visible.size())))];
        const std::size_t next = at + 1 < c.count ? at + 1 : at;
        const double dx = plot->xAxis->coordToPixel(c.x[next]) - plot->xAxis->coordToPixel(c.x[at]);
        const double dy = plot->yAxis->coordToPixel(c.y[next]) - plot->yAxis->coordToPixel(c.y[at]);
        double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
        if (angle > 90) angle -= 180;
        if (angle < -90) angle += 180;
        auto* text = new QCPItemText(plot);
        text->position->setCoords(c.x[at], c.y[at]);
        text->setText(QString::fromUtf8(c.label));
        text->setColor(colour);
        QFont font = plot->font();
        font.setPointSizeF(LabelPointSize);
        text->setFont(font);
        text->setRotation(std::isfinite(angle) ? angle : 0);
        text->setBrush(QBrush(Qt::white));
        text->setPadding(QMargins(1, 0, 1, 0));
        text->setClipToAxisRect(true);
    }
    auto* critical = new QCPCurve(plot->xAxis, plot->yAxis);
    critical->setPen(Qt::NoPen);
    critical->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::black, Qt::black, 7));
    setSeriesData(critical, {request.criticalX}, {request.criticalY});
    critical->setName(QStringLiteral("critical point"));
    plot->legend->setVisible(true);
    plot->legend->setWrap(4);
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
}

bool writeEnergyChart(const EnergyFigureRequest& request, QString* error) {
    QCustomPlot plot;
    plot.resize(WidthPx, HeightPx);
    drawEnergyChart(&plot, request);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return writePlotFile(plot, WidthPx, HeightPx, QString::fromLocal8Bit(request.path), error);
}
