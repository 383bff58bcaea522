// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a figure needs to draw in the units chosen for output: its curves'
// points, its view's extents, its axis titles and its readout's units. The
// model's values stay in the run's records; only what is drawn is converted.

#include <QSharedPointer>
#include <QString>

#include "chart_view.h"

#include "units.h"

class ChartFigure;
class QCPCurveData;
template <class DataType>
class QCPDataContainer;
using QCPCurveDataContainer = QCPDataContainer<QCPCurveData>;

// The axis title of a quantity in a unit: "Pressure (bar)".
QString axisTitle(Quantity q, const Unit& unit);

// The quantities on the axes of a data type.
Quantity axisQuantity(int typeSelect, Qt::Orientation axis);

// The figure's axis titles and readout units in `units`.
void showUnitTitles(ChartFigure& figure, const UnitSystem& units);

// Points of a curve of the data type in the model's units, in `units`.
QSharedPointer<QCPCurveDataContainer> unitPoints(const QCPCurveDataContainer& model, int typeSelect,
                                                 const UnitSystem& units);

// An extent along an axis in the model's units, in `units`.
DataExtent unitExtent(const DataExtent& model, int typeSelect, Qt::Orientation axis, const UnitSystem& units);
