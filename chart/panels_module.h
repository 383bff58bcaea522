// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Several views of one run side by side in one figure, written by the figure
// module for a program without windows. No Qt in this header.

#include <cstddef>

#include "isotherm_views.h"

struct PanelCurve {
    CurveRole role;
    const double* x;
    const double* y;
    std::size_t count;
};

struct PanelRequest {
    const char* xLabel;  // UTF-8, "Pressure (atm)"
    const char* yLabel;
    bool logX, logY;
    const PanelCurve* curves;
    std::size_t curveCount;
    bool marked;  // a state marked at (markX, markY)
    double markX, markY;
};

struct PanelsFigureRequest {
    const char* title;  // UTF-8
    const PanelRequest* panels;
    std::size_t panelCount;
    const char* path;  // format by its extension
};

inline constexpr const char* PanelsEntryName = "barovane_write_panels_figure";
// Writes the figure; 0 on success, else nonzero with the reason in `error`.
using PanelsEntry = int (*)(const PanelsFigureRequest* request, char* error, std::size_t errorSize);
