// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The P-h and T-s charts: the dome, the critical point and families of
// isolines, each line labelled on itself with its value and unit.

#include <QSize>
#include <QString>
#include <vector>

#include "energy_module.h"

class QCPCurve;
class QCustomPlot;

// Draws the request on an empty plot; its settings' text, lines and title
// are applied, the size is the caller's. The curves, in the request's
// order, then the critical point.
std::vector<QCPCurve*> drawEnergyChart(QCustomPlot* plot, const EnergyFigureRequest& request);

// The figure's size in the plot's pixels: 8 x 6 in unless the settings
// choose another.
QSize energyFigureSizePx(const FigureSettings* settings);

// Writes the chart of the request to its path; false, with the reason.
bool writeEnergyChart(const EnergyFigureRequest& request, QString* error);
