// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a saved figure is made up for a slide: its size, the size of its text
// and lines, the run's markers, a title and the legend. The defaults are the
// figure as shown, 6 x 5 in, and leave every saved file as it is without
// them. No Qt here: the command line reads these before it loads the figure
// module.

#include <optional>
#include <string>
#include <string_view>

#include "legend_choice.h"

struct FigureSettings {
    double widthIn = 6.0;      // figure width, in
    double heightIn = 5.0;     // figure height, in
    double fontScale = 1.0;    // every text size times this
    double lineWidthPt = 0.0;  // the run's curve, pt; 0: as drawn, else the other curves in proportion
    bool markers = true;       // the run's circle markers
    enum class Title { None, Run, Text };
    Title title = Title::None;  // Run: the run as the legend names it
    std::string titleText;      // UTF-8, for Title::Text
    LegendChoice legend;        // on screen as well as in the files

    bool isDefault() const {
        return widthIn == 6.0 && heightIn == 5.0 && fontScale == 1.0 && lineWidthPt == 0.0 && markers &&
               title == Title::None && legend.isDefault();
    }
};

// The run's curve as drawn without settings, pt.
inline constexpr double DefaultRunLineWidthPt = 1.5;

// Slide sizes: 16:9 and 4:3 at the height of a slide's content area, in.
inline constexpr double SlideHeightIn = 4.5;
inline constexpr double WideSlideWidthIn = 8.0;    // 16:9
inline constexpr double NarrowSlideWidthIn = 6.0;  // 4:3

// What a setting may be: a figure side large enough for its axes and small
// enough to render at 400 dpi in memory; text and lines still readable.
inline constexpr double MinSideIn = 2.0, MaxSideIn = 20.0;           // in
inline constexpr double MinFontScale = 0.5, MaxFontScale = 4.0;      // factor
inline constexpr double MinLineWidthPt = 0.25, MaxLineWidthPt = 10.0;  // pt
