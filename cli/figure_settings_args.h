// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --figure-size 16:9|4:3|WxH, --font-scale X, --line-width X, --no-markers,
// --title [TEXT] and --legend auto|inside|right|below|none: the saved figure
// made up for a slide. They are taken
// out of the command line before the other options are read, as the
// switches are, since --title may stand with or without its text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figure_settings.h"

struct FigureSettingsArgs {
    FigureSettings settings;
    std::string first;                   // the first of them given; empty when none
    std::optional<std::string> problem;  // the usage error's text
};

// Takes the options out of `args` (the arguments left stay in order).
FigureSettingsArgs takeFigureSettings(std::vector<std::string_view>& args);

struct FigureSize {
    double widthIn, heightIn;  // in
};
// "16:9", "4:3" or "WxH" in inches ("8x4.5"); nothing when not one of these
// or a side is out of range.
std::optional<FigureSize> readFigureSize(std::string_view text);
