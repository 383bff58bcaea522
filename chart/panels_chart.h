// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Several panels in one figure: axes aligned with one another, each drawing
// only the curves it is given.

#include <QSize>
#include <QString>

#include "panels_module.h"

class QCustomPlot;

// The figure's size in pixels at 100 dpi for `count` panels.
QSize panelsFigureSize(std::size_t count);
void drawPanels(QCustomPlot* plot, const PanelsFigureRequest& request);
// Writes the figure of the request to its path; false, with the reason.
bool writePanelsFigure(const PanelsFigureRequest& request, QString* error);
