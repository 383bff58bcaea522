// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --figure FILE [--draw LIST] [--log-volume] [--log-pressure]: the results
// window's chart of the run written to FILE. The code that draws it lives
// in a module loaded only then, so runs without a figure start as fast as
// ever and need no display or GUI libraries.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart_setup.h"
#include "figure_settings.h"
#include "measured_file.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

struct FigureOptions {
    std::string path;
    std::optional<std::string> draw;  // the LIST as given
    bool logVolume = false;
    bool logPressure = false;
    UnitSystem units;  // of the axes
    FigureSettings settings;  // for a slide
    // --measured FILE: the user's points for --draw measured; none: the library's.
    std::shared_ptr<const MeasuredPoints> measuredPoints;
    std::string measuredSource;
    // From a setup: runs drawn under the run's as the desktop keeps them,
    // reduced coordinates and the view as it was shown.
    std::vector<KeptSetup> kept;
    bool reduced = false;
    std::optional<SetupView> view;
};

// The figure's options from --figure's FILE, --draw's LIST and the two
// switches, as read from the command line. Nothing when no figure is asked
// for; the problem of a usage error as the text of the error.
struct FigureParse {
    std::optional<FigureOptions> figure;
    std::optional<std::string> problem;
};
FigureParse figureOptions(const std::optional<std::string>& path, const std::optional<std::string>& draw,
                          bool logVolume, bool logPressure);

// The usage problem when --figure and --output (not the standard output)
// name one file, which the data would overwrite.
std::optional<std::string> figureOutputClash(const FigureOptions& figure, const std::optional<std::string>& output);

// The overlays of the LIST that the data type has, as FigureDraw bits, or the
// problem: an unknown item, or one that does not belong to the data type; the
// same for a logarithmic axis the data type lacks.
struct FigureCheck {
    unsigned draw = 0;
    std::optional<std::string> problem;
};
FigureCheck checkFigureOptions(const FigureOptions& options, int typeSelect);

// Writes the figure of a run without error, with the runs of `keptInputs`
// and `keptStates` drawn under it as kept curves; the reason when it cannot.
// `equation` is the run's, `compare` those drawn beside it (Equation values).
// The states hold the model's own volumes, drawn as V - c under `translation`.
std::optional<std::string> writeFigure(const FigureOptions& options, unsigned draw, const RunInputs& inputs,
                                       const RunState& state, std::span<const RunInputs* const> keptInputs = {},
                                       std::span<const RunState* const> keptStates = {}, int equation = 0,
                                       std::span<const int> compare = {}, const VolumeTranslation& translation = {});

// The figure module's entry of this name, loaded on first use; the reason
// when it cannot be had.
std::variant<void*, std::string> figureModuleEntry(const char* name);
