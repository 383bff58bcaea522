// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The P-h or T-s chart, written to a file by the figure module for a program
// without windows. No Qt in this header.

#include <cstddef>

#include "figure_settings.h"

// How a curve is drawn.
enum EnergyCurveStyle : int {
    EnergyLine = 0,        // an isoline in its family's colour, or the dome
    EnergyMetastable = 1,  // an isoline's metastable part inside the dome, dashed
    EnergyUnstable = 2,    // ... its unstable part, dotted
    EnergyOtherDome = 3,   // the dome of another equation or run, its family's own colour and dash
    EnergyMeasured = 4,    // measured points, hollow circles
};

struct EnergyFigureCurve {
    int family;         // index into the request's families; -1 for the dome
    const char* label;  // UTF-8, drawn on the line ("300 K"); may be empty
    const double* x;
    const double* y;
    std::size_t count;
    int style = EnergyLine;
};

struct EnergyFigureRequest {
    const char* title;   // UTF-8
    const char* xLabel;  // "h (kJ/kg)"
    const char* yLabel;  // "P (bar)"
    bool logY;
    double xmin, xmax, ymin, ymax;  // the axes' ranges
    double criticalX, criticalY;
    const char* const* families;  // the legend's names: "isotherms", ...
    std::size_t familyCount;
    const EnergyFigureCurve* curves;
    std::size_t curveCount;
    const char* path;  // format by its extension
    // For a slide: its size (the defaults: 8 x 6 in), text, lines and title;
    // none: the figure as it always was.
    const FigureSettings* settings = nullptr;
};

inline constexpr const char* EnergyEntryName = "barovane_write_energy_figure";
// Writes the chart; 0 on success, else nonzero with the reason in `error`.
using EnergyEntry = int (*)(const EnergyFigureRequest* request, char* error, std::size_t errorSize);
