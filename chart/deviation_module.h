// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The deviation chart of a model against measured data, written to a file by
// the figure module for a program without windows. No Qt in this header.

#include <cstddef>

struct DeviationSeries {
    const char* name;  // UTF-8, as the legend shows it
    const double* x;   // T/Tc
    const double* y;   // deviation, per cent
    std::size_t count;
    // Points where the measured data are in doubt, drawn apart and hollow.
    const double* doubtfulX = nullptr;  // T/Tc
    const double* doubtfulY = nullptr;  // per cent
    std::size_t doubtfulCount = 0;
};

struct DeviationRequest {
    const char* title;  // UTF-8
    const DeviationSeries* series;
    std::size_t seriesCount;
    const char* path;  // format by its extension
};

// The module's entry for it, by this name.
inline constexpr const char* DeviationEntryName = "barovane_write_deviation_figure";
// Writes the chart; 0 on success, else nonzero with the reason in `error`.
using DeviationEntry = int (*)(const DeviationRequest* request, char* error, std::size_t errorSize);
