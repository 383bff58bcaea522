// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart written to a file by a program without windows: the command
// line loads the module that holds it only when a figure is asked for, so
// its runs without one never load the GUI libraries. No Qt in this header.

#include <cstddef>
#include <string_view>
#include <utility>

#include "figure_settings.h"
#include "measured_file.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

// Overlays to switch on, as bits.
enum FigureDraw : unsigned {
    DrawLoop = 1u << 0,
    DrawAreas = 1u << 1,
    DrawDome = 1u << 2,
    DrawSpinodal = 1u << 3,
    DrawCritical = 1u << 4,
    DrawMeasured = 1u << 5,
};

// The overlays by the names --draw and a setup give them, in their order.
inline constexpr std::pair<std::string_view, unsigned> FigureDrawNames[] = {
    {"loop", DrawLoop}, {"areas", DrawAreas},       {"dome", DrawDome},
    {"spinodal", DrawSpinodal}, {"critical", DrawCritical}, {"measured", DrawMeasured},
};

// The overlays each data type offers: measured is the measured vapour
// pressure of T-P, the measured saturated liquid and state of V-P and V-T.
constexpr unsigned FigureDrawOffered(int typeSelect) {
    switch (typeSelect) {
    case VP: return DrawLoop | DrawAreas | DrawDome | DrawSpinodal | DrawCritical | DrawMeasured;
    case VT: return DrawDome | DrawSpinodal | DrawCritical | DrawMeasured;
    case TP: return DrawCritical | DrawMeasured;
    default: return 0;
    }
}

struct FigureRequest {
    const RunInputs* inputs;
    const RunState* state;  // of a run without error
    const char* path;       // format by its extension, as Save Fig
    unsigned draw;          // FigureDraw bits; those the data type lacks are left out
    bool logVolume;
    bool logPressure;
    // Runs of the same data type drawn under this one as the results window
    // draws the curves it keeps: keptInputs[i] with keptStates[i], in order,
    // for i below keptCount.
    const RunInputs* const* keptInputs = nullptr;
    const RunState* const* keptStates = nullptr;
    std::size_t keptCount = 0;
    bool reduced = false;  // T/Tc, P/Pc, V/Vc, as the window's "Reduced coordinates"
    // The run's equation and those drawn beside it, as Equation values
    // (0: Peng-Robinson, the model's own).
    int equation = 0;
    const int* compare = nullptr;
    std::size_t compareCount = 0;
    const UnitSystem* units = nullptr;  // of the axes; null for K, atm, L/mol
    const FigureSettings* settings = nullptr;  // for a slide; none: the figure as Save Fig writes it
    // The volume translation of the run and of every kept run, a value of
    // TranslationMethod (0: none), and its c (L/mol). The states hold the
    // model's own volumes; the figure draws them as V - c.
    int translation = 0;
    double translationShift = 0;
    // The user's own measured points for DrawMeasured, and the name its legend
    // gives them; none: the library's correlations.
    const MeasuredPoints* measuredPoints = nullptr;
    const char* measuredSource = nullptr;  // UTF-8
    // Each kept run's own translation, keptTranslations[i] for run i; null:
    // each the run's.
    const VolumeTranslation* keptTranslations = nullptr;
    // The axes' ranges as shown (x low, x high, y low, y high); null: fitted.
    const double* view = nullptr;
};

// The module's one entry, by this name.
inline constexpr const char* FigureEntryName = "barovane_write_figure";
// Writes the figure; 0 on success, else nonzero with the reason in `error`.
using FigureEntry = int (*)(const FigureRequest* request, char* error, std::size_t errorSize);
