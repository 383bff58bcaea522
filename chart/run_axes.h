// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a run puts on the chart's axes, in the model's units or reduced by
// the substance's critical constants.

#include <utility>
#include <vector>

#include "chart_view.h"
#include "run_records.h"

// The arrays of the run's curve: (Volume, Pressure) for V-P, (Volume,
// Temperature) for V-T, (Temperature, Pressure) for T-P.
std::pair<const std::vector<double>*, const std::vector<double>*> runArrays(int typeSelect, const RunState& state);

// What the x and y values of a run are divided by in reduced coordinates:
// the model's own critical point from its set-up, Tcrit (K), Pcrit (atm) and
// Vcrit (L/mol), so that it lies at (1, 1, 1); the substance's Tc, Pc and
// the model's Vc where the model has no critical point.
struct AxisScale {
    double x = 1;
    double y = 1;
};
AxisScale reducedScale(const RunInputs& inputs);

// The extent of the values divided by `by` (> 0).
DataExtent dividedExtent(const DataExtent& e, double by);
