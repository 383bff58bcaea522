// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look shared by the chart's boxes: the readout, the legend's and the notes'.

class QCPItemText;
class QCustomPlot;

// Gives a text item of the plot the readout box's look: 9 pt text on
// translucent white in a grey frame, positioned in axis-rectangle ratios.
void styleChartBox(QCPItemText* box, QCustomPlot* plot);

// Distance from a box to the axis frame, px.
double chartBoxInset();
