// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The deviation of a model from measured data in per cent against T/Tc, one
// curve per property, drawn on a plot of its own and saved like a chart.

#include <QString>

#include "deviation_module.h"

class QCustomPlot;

// Fills an empty plot with the request's curves, legend and zero line.
void drawDeviationChart(QCustomPlot* plot, const DeviationRequest& request);

// Writes the chart of the request to its path: PDF or SVG as vectors, other
// extensions as a 400 dpi bitmap. False, with the reason in `error`, when
// nothing could be written; an earlier file stays as it was.
bool writeDeviationChart(const DeviationRequest& request, QString* error);
