// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The P-h and T-s charts: the dome, the critical point and families of
// isolines, each line labelled on itself with its value and unit.

#include <QString>

#include "energy_module.h"

class QCustomPlot;

void drawEnergyChart(QCustomPlot* plot, const EnergyFigureRequest& request);

// Writes the chart of the request to its path; false, with the reason.
bool writeEnergyChart(const EnergyFigureRequest& request, QString* error);
