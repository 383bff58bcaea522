// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart setup: what makes a chart, kept in one versioned JSON file so that
// the desktop and the command line draw it again the same: the run's inputs
// (with the list of its constant), the equation and those compared, the
// volume translation, the units, the overlays, the axes and the view, the
// saved figure's settings and the kept curves. No Qt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubic_equation.h"
#include "figure_settings.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

// The version this program writes, and the only one it reads.
inline constexpr int SetupVersion = 1;

// A curve kept beside the run: its inputs (with the equation in `eos`) and
// the translation it was kept with, computed again when the setup is opened.
struct KeptSetup {
    RunInputs inputs;
    TranslationMethod translation = TranslationMethod::None;
};

// The axes' ranges as shown, in the units (or reduced coordinates) shown.
struct SetupView {
    double xLo, xHi, yLo, yHi;
};

struct ChartSetup {
    // TypeSelect, Mname, Tc, Pc, w, the data type's own values, div and eos.
    RunInputs inputs;
    std::vector<double> family;  // the constant's list, its last the run's; empty for one run
    std::vector<Equation> compare;
    TranslationMethod translation = TranslationMethod::None;
    UnitSystem units;
    unsigned overlays = 0;  // FigureDraw bits
    bool logVolume = false, logPressure = false, reduced = false;
    std::optional<SetupView> view;  // none: fitted to what is drawn
    FigureSettings figure;
    std::vector<KeptSetup> kept;
};

// The setup as the file holds it.
std::string setupText(const ChartSetup& setup);

// The setup in `text`, or one line that names the key at fault
// ("figure.fontScale: 9 is not a number from 0.5 to 4").
struct SetupRead {
    std::optional<ChartSetup> setup;
    std::string problem;
};
SetupRead readSetup(std::string_view text);

// The same from a file; the problem then names the file first.
SetupRead readSetupFile(const std::string& path);

// Written through the one all-or-nothing writer; the reason when it could not be.
std::optional<std::string> writeSetupFile(const std::string& path, const ChartSetup& setup);

// The overlays' names, as --draw takes them, in their order.
std::vector<std::string_view> overlayNames(unsigned overlays);
