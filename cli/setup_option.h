// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --setup FILE and --save-setup FILE: a chart setup opened as the run's
// options, those given beside it taking their place, and the run's own
// setup saved. What the command line has no option for (kept curves,
// reduced coordinates, the view) reaches the figure directly.

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart_setup.h"
#include "equation_runs.h"
#include "figure_output.h"
#include "figure_settings_args.h"
#include "run_request.h"

struct SetupLine {
    std::vector<std::string_view> args;  // the line to run
    std::optional<ChartSetup> opened;    // by --setup
    std::optional<std::string> savePath;  // --save-setup's FILE
    std::optional<std::string> problem;   // a usage error's text; nothing is run
    std::deque<std::string> storage;      // the texts of the setup's options, which `args` views
};

// Takes the two options out of `line` and opens the setup: its values as
// options before those of the line, less the ones the line gives itself.
SetupLine takeSetupOptions(std::span<const std::string_view> line);

// The figure's settings of the opened setup, each replaced by the line's own
// where the line gives its option (`user` read from `line`).
FigureSettings mergedFigureSettings(const FigureSettings& opened, const FigureSettingsArgs& user,
                                    std::span<const std::string_view> line);

// The setup of a run as read from its line. `draw` as FigureDraw bits.
ChartSetup setupOfRun(const Request& request, std::optional<TranslationMethod> translation, unsigned draw, bool logVolume,
                      bool logPressure, const FigureSettings& figure, bool hasFigure, const ChartSetup* opened);

// Gives the figure what the command line has no option for: the setup's
// kept curves, reduced coordinates and view.
void takeOpenedChart(FigureOptions& figure, const ChartSetup& opened);

// The setup's kept runs of the data type computed again, each with the
// translation it was kept with, as the desktop computes them; in order.
struct KeptFigureRuns {
    std::vector<std::unique_ptr<RunInputs>> own;
    std::vector<std::shared_ptr<const DiagramRun>> runs;
    std::vector<const RunInputs*> inputs;
    std::vector<const RunState*> states;
    std::vector<VolumeTranslation> translations;
};
KeptFigureRuns keptFigureRuns(const std::vector<KeptSetup>& kept, int typeSelect);

// The problem when --save-setup names the file of --figure or --output.
std::optional<std::string> savePathClash(const std::string& savePath, const FigureOptions* figure,
                                         const std::optional<std::string>& output);
