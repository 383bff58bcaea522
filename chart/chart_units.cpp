// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_units.h"

#include <qcustomplot.h>

#include <cmath>

#include "number_text.h"
#include "run_records.h"

namespace {

// Uses the view's explicit length, so the bytes need no terminating null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString axisTitle(Quantity q, const Unit& unit) {
    // Any quantity other than temperature and pressure is titled "Volume".
    const QString name = q == Quantity::Temperature ? QStringLiteral("Temperature")
                         : q == Quantity::Pressure  ? QStringLiteral("Pressure")
                                                    : QStringLiteral("Volume");
    return name + QStringLiteral(" (") + text(unit.name) + QLatin1Char(')');
}

// TP puts T across and P up, and VT puts V across and T up. Any other type puts V across and P up.
Quantity axisQuantity(int typeSelect, Qt::Orientation axis) {
    if (axis == Qt::Horizontal)
        return typeSelect == TP ? Quantity::Temperature : Quantity::Volume;
    return typeSelect == VT ? Quantity::Temperature : Quantity::Pressure;
}

QString trueMinus(QString number) {
    return number.startsWith(QLatin1Char('-')) ? QChar(0x2212) + number.mid(1) : number;
}

QString shownValue(double model, Quantity q, int modelDecimals, const UnitSystem& units) {
    const Unit& unit = units.of(q);
    const QString name = QLatin1Char(' ') + text(unit.name);
    // In the classic units the model's own text is kept byte for byte, hyphen included.
    if (units.classic())
        return QString::fromStdString(fixedText(model, modelDecimals)) + name;
    const int decimals = decimalsIn(modelDecimals, unit, units.molarMass);
    return trueMinus(QString::fromStdString(fixedText(units.show(model, q), decimals))) + name;
}

QString areaUnit(const UnitSystem& units) {
    if (units.classic())
        return QStringLiteral("L·atm/mol");
    return text(units.P->name) + QStringLiteral("·") + text(units.V->name);
}

double shownArea(double model, const UnitSystem& units) {
    if (units.classic())
        return model;
    // Both conversions are proportional, so one unit of each gives the factor. For example, L·atm
    // to bar·L scales by the bar value of 1 atm.
    return model * units.show(1, Quantity::Pressure) * units.show(1, Quantity::Volume);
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
    // positiveLo is converted apart from lo and hi because it sets the lower end on a log axis.
    if (std::isfinite(model.positiveLo))
        out.add(units.show(model.positiveLo, q));
    return out;
}
