// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_units.h"

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_readout.h"
#include "run_records.h"

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString axisTitle(Quantity q, const Unit& unit) {
    const QString name = q == Quantity::Temperature ? QStringLiteral("Temperature")
                         : q == Quantity::Pressure  ? QStringLiteral("Pressure")
                                                    : QStringLiteral("Volume");
    return name + QStringLiteral(" (") + text(unit.name) + QLatin1Char(')');
}

void showInUnits(ChartFigure& figure, int typeSelect, const UnitSystem& units) {
    if (units.classic() || figure.reduced())
        return;
    const Quantity x = typeSelect == TP ? Quantity::Temperature : Quantity::Volume;
    const Quantity y = typeSelect == VT ? Quantity::Temperature : Quantity::Pressure;
    QCustomPlot* plot = figure.plot();
    for (int i = 0; i < plot->plottableCount(); ++i) {
        auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
        if (!curve)
            continue;
        QVector<QCPCurveData> points;
        points.reserve(curve->data()->size());
        for (const QCPCurveData& d : *curve->data())
            points.append(QCPCurveData(d.t, units.show(d.key, x), units.show(d.value, y)));
        curve->data()->set(points, true);
        figure.readoutCurveChanged(curve);
    }
    // Every conversion rises with its value, so the view keeps its ends.
    const QCPRange rx = plot->xAxis->range(), ry = plot->yAxis->range();
    plot->xAxis->setRange(units.show(rx.lower, x), units.show(rx.upper, x));
    plot->yAxis->setRange(units.show(ry.lower, y), units.show(ry.upper, y));
    plot->xAxis->setLabel(axisTitle(x, units.of(x)));
    plot->yAxis->setLabel(axisTitle(y, units.of(y)));
    if (auto* readout = plot->findChild<ChartReadout*>())
        readout->setUnits(text(units.of(x).name), text(units.of(y).name));
    plot->replot();
}
