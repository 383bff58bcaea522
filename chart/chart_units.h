// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A figure shown in the units chosen for output: its curves' points, its
// axes' ranges and titles and its readout. The model's values stay in the
// run's records; only what the figure draws is converted.

#include <QString>

#include "units.h"

class ChartFigure;

// Converts the figure as it stands now, its view included. Once only, after
// its layers and axes are set: a figure written to a file. Nothing happens
// for K, atm and L/mol or in reduced coordinates, which have no unit.
void showInUnits(ChartFigure& figure, int typeSelect, const UnitSystem& units);

// The axis title of a quantity in a unit: "Pressure (bar)".
QString axisTitle(Quantity q, const Unit& unit);
