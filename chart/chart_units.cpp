// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_units.h"

#include <qcustomplot.h>

#include <cmath>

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

Quantity axisQuantity(int typeSelect, Qt::Orientation axis) {
    if (axis == Qt::Horizontal)
        return typeSelect == TP ? Quantity::Temperature : Quantity::Volume;
    return typeSelect == VT ? Quantity::Temperature : Quantity::Pressure;
}

void showUnitTitles(ChartFigure& figure, const UnitSystem& units) {
    QCustomPlot* plot = figure.plot();
    const Quantity x = axisQuantity(figure.typeSelect(), Qt::Horizontal);
    const Quantity y = axisQuantity(figure.typeSelect(), Qt::Vertical);
    plot->xAxis->setLabel(axisTitle(x, units.of(x)));
    plot->yAxis->setLabel(axisTitle(y, units.of(y)));
    if (auto* readout = plot->findChild<ChartReadout*>())
        readout->setUnits(text(units.of(x).name), text(units.of(y).name));
}

QSharedPointer<QCPCurveDataContainer> unitPoints(const QCPCurveDataContainer& model, int typeSelect,
                                                 const UnitSystem& units) {
    const Quantity x = axisQuantity(typeSelect, Qt::Horizontal);
    const Quantity y = axisQuantity(typeSelect, Qt::Vertical);
    QVector<QCPCurveData> points;
    points.reserve(model.size());
    for (auto d = model.constBegin(); d != model.constEnd(); ++d)
        points.append(QCPCurveData(d->t, units.show(d->key, x), units.show(d->value, y)));
    auto shown = QSharedPointer<QCPCurveDataContainer>::create();
    shown->set(points, true);
    return shown;
}

DataExtent unitExtent(const DataExtent& model, int typeSelect, Qt::Orientation axis, const UnitSystem& units) {
    if (units.classic())
        return model;
    const Quantity q = axisQuantity(typeSelect, axis);
    // Every conversion rises with its value: the ends stay ends.
    DataExtent out;
    if (!model.empty()) {
        out.add(units.show(model.lo, q));
        out.add(units.show(model.hi, q));
    }
    if (std::isfinite(model.positiveLo))
        out.add(units.show(model.positiveLo, q));
    return out;
}
