// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What is drawn in the units chosen for output: curves' points, extents,
// axis titles and values in texts. The model's values stay in the run's
// records; only what is drawn is converted.

#include <QSharedPointer>
#include <QString>

#include "chart_view.h"

#include "units.h"

class QCPCurveData;
template <class DataType>
class QCPDataContainer;
using QCPCurveDataContainer = QCPDataContainer<QCPCurveData>;

// The axis title of a quantity in a unit: "Pressure (bar)".
QString axisTitle(Quantity q, const Unit& unit);

// The quantities on the axes of a data type.
Quantity axisQuantity(int typeSelect, Qt::Orientation axis);

// Points of a curve of the data type in the model's units, in `units`.
QSharedPointer<QCPCurveDataContainer> unitPoints(const QCPCurveDataContainer& model, int typeSelect,
                                                 const UnitSystem& units);

// A value of a quantity in the model's unit written in `units` with the
// decimals it has in the model's ("123.15000 K" stays as it was; in m³/mol
// three more), its unit after it, a negative number with the true minus.
QString shownValue(double model, Quantity q, int modelDecimals, const UnitSystem& units);

// The true minus sign, U+2212, for a number's hyphen: the chart's texts in
// units other than the model's (the model's keep their bytes).
QString trueMinus(QString number);

// The unit of an area under a V-P curve ("L·atm/mol", "bar·L/mol") and an
// area in it; both conversions are proportional.
QString areaUnit(const UnitSystem& units);
double shownArea(double model, const UnitSystem& units);

// An extent along an axis in the model's units, in `units`.
DataExtent unitExtent(const DataExtent& model, int typeSelect, Qt::Orientation axis, const UnitSystem& units);
