// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The results window's figure of a run written to a file, with chosen
// overlays and logarithmic axes, as Save Fig writes it.

#include <QString>

#include <vector>

#include "chart_overlays.h"
#include "figure_module.h"

// False, with the reason in `error`, when nothing could be written.
bool writeFigureFile(const FigureRequest& request, QString* error);

// The overlay kinds of FigureDraw bits (measured: the data type's own
// measured kind), and back: the bits of the switches that are on.
std::vector<ChartOverlays::Kind> overlayKindsOf(unsigned draw);
unsigned drawnOverlays(const ChartOverlays& overlays);
