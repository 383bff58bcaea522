// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A figure's titles and readout names in the units chosen for output.

#include "units.h"

class ChartReadout;
class EquationCurves;
class QCPCurve;
class QCustomPlot;
struct RunInputs;
struct RunState;

// The axis titles of a plot of the data type, and its readout's units, in `units`.
void showUnitTitles(QCustomPlot* plot, int typeSelect, const UnitSystem& units);

// The readout's names in `units`: the run's curve named as the legend names
// it, with its equilibrium line once kept curves stand beside it, and each
// rival equation's curve with its own equilibrium line. Needs the run's
// inputs and state; without them nothing changes.
void nameInUnits(ChartReadout* readout, QCPCurve* run, const RunInputs* inputs, const RunState* state,
                 const EquationCurves* equations, const UnitSystem& units, bool beside);
