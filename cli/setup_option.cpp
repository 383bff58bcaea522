// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup_option.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

#include "kept_setup_run.h"
#include "utf8_text.h"

namespace {

// Handles --setup and --save-setup. takeSetupOptions removes both from the line and reads an
// opened setup file. It turns the setup's values into options placed before the user's own,
// skipping any option the line already gives. setupOfRun builds the setup to save from the parsed
// Request, keeping an opened setup's chart parts where the line says nothing of them.
// mergedFigureSettings likewise takes figure settings from the line only for options it names.
// keptFigureRuns reruns kept setups of the current type, and savePathClash stops the save path
// from naming the figure or output file.
constexpr std::string_view openOption = "--setup";
constexpr std::string_view saveOption = "--save-setup";

bool gives(std::span<const std::string_view> line, std::string_view option) {
    return std::find(line.begin(), line.end(), option) != line.end();
}

std::optional<std::string_view> valueGiven(std::span<const std::string_view> line, std::string_view option) {
    const auto at = std::find(line.begin(), line.end(), option);
    // Gives nullopt when the option is absent or is the last argument.
    if (at == line.end() || at + 1 == line.end()) return std::nullopt;
    return *(at + 1);
}

// The fewest digits that read back as the same double, as the file holds it.
std::string exact(double x) {
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back exactly, e.g. 0.1 as
    // "0.1"; 32 chars hold any double.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x).ptr;
    return std::string(buffer.data(), end);
}

// The data type's own values, each with its option.
struct Field {
    std::string_view option;
    double RunInputs::*field;
    unsigned types;  // bits 1 << TypeSelect
};
constexpr std::array<Field, 7> typeFields{{
    {"--tin", &RunInputs::Tin, 1u << VP},
    {"--pinit", &RunInputs::Pinit, 1u << VP},
    {"--pfin", &RunInputs::Pfin, 1u << VP},
    {"--pin", &RunInputs::Pin, 1u << VT},
    {"--vin", &RunInputs::Vin, 1u << TP},
    {"--tinit", &RunInputs::Tinit, (1u << VT) | (1u << TP)},
    {"--tfin", &RunInputs::Tfin, (1u << VT) | (1u << TP)},
}};

// The setup's values as options, leaving out those the line gives itself
// and those that mean nothing without the line's own (the overlays and log
// axes go with --figure).
std::optional<std::string> setupOptions(const ChartSetup& s, std::span<const std::string_view> line,
                                        std::deque<std::string>& out) {
    // An option the line gives is skipped; an empty value adds a switch alone.
    const auto add = [&](std::string_view option, std::string value = {}) {
        if (gives(line, option)) return;
        out.emplace_back(option);
        if (!value.empty()) out.push_back(std::move(value));
    };
    const RunInputs& in = s.inputs;
    add("--type", dataTypeLabel(in.TypeSelect));
    if (!gives(line, "--substance")) {
        // A value may not start with "--" on the command line.
        if (in.Mname.starts_with("--")) return "run.name: " + quotedText(in.Mname) + " cannot be given on the command line";
        if (!in.Mname.empty()) add("--name", in.Mname);
        add("--tc", exact(in.Tc));
        add("--pc", exact(in.Pc));
        add("--w", exact(in.w));
    }
    // Another data type has other values.
    if (!gives(line, "--type")) {
        for (const Field& f : typeFields) {
            // Only the fields of the setup's own type are written.
            if ((f.types & (1u << in.TypeSelect)) == 0) continue;
            std::string value = exact(in.*f.field);
            // For V-P, --tin is the constant; a family {300,310} writes "300,310" instead of Tin
            // alone.
            const bool constant = f.types == (1u << in.TypeSelect) && f.option != "--pinit" && f.option != "--pfin";
            if (constant && !s.family.empty()) {
                value.clear();
                for (double x : s.family) value += (value.empty() ? "" : ",") + exact(x);
            }
            add(f.option, std::move(value));
        }
    }
    add("--div", std::to_string(in.div));
    const bool ownEquations = gives(line, "--eos") || gives(line, "--compare");
    if (!ownEquations) {
        if (in.eos != 0) add("--eos", EquationKey(static_cast<Equation>(in.eos)));
        std::string list;
        for (Equation e : s.compare) list += (list.empty() ? "" : ",") + std::string(EquationKey(e));
        // The data file has no room for the rivals: they go with JSON or a figure alone.
        const bool roomForRivals = valueGiven(line, "--format") == "json" || (gives(line, "--figure") && !gives(line, "--output"));
        if (!list.empty() && roomForRivals) add("--compare", list);
    }
    if (s.translation != TranslationMethod::None) add("--translation", std::string(translationName(s.translation)));
    if (!gives(line, "--units")) {
        const std::array<std::pair<std::string_view, const Unit*>, 3> units{
            {{"--temperature-unit", s.units.T}, {"--pressure-unit", s.units.P}, {"--volume-unit", s.units.V}}};
        // Only a unit that differs from the model unit for its quantity is written.
        for (const auto& [option, unit] : units)
            if (unit != &modelUnit(unit->quantity)) add(option, std::string(unit->fileName));
    }
    if (s.units.molarMass > 0) add("--molar-mass", exact(s.units.molarMass));
    // Chart options come only with --figure and the setup's own type.
    if (gives(line, "--figure") && !gives(line, "--type")) {
        std::string draw;
        for (std::string_view name : overlayNames(s.overlays)) draw += (draw.empty() ? "" : ",") + std::string(name);
        if (!draw.empty()) add("--draw", draw);
        if (s.logVolume) add("--log-volume");
        if (s.logPressure) add("--log-pressure");
    }
    return std::nullopt;
}

}  // namespace

SetupLine takeSetupOptions(std::span<const std::string_view> line) {
    SetupLine out;
    std::optional<std::string> openPath;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view arg = line[i];
        if (arg != openOption && arg != saveOption) {
            rest.push_back(arg);
            continue;
        }
        std::optional<std::string>& slot = arg == openOption ? openPath : out.savePath;
        // The value must exist, be nonempty and not start with "--".
        if (i + 1 >= line.size() || line[i + 1].starts_with("--") || line[i + 1].empty()) {
            out.problem = "option " + std::string(arg) + " needs a file name";
            return out;
        }
        if (slot) {
            out.problem = "option " + std::string(arg) + " given twice";
            return out;
        }
        // ++i steps over the value just taken.
        slot = std::string(line[++i]);
    }
    if (!openPath && !out.savePath) {
        out.args = std::move(rest);
        return out;
    }
    // Only checked when --setup or --save-setup is present, so these other commands work unchanged
    // otherwise.
    for (std::string_view other : {"--list-substances", "--against-measured"}) {
        if (gives(rest, other)) {
            out.problem = "options --setup and --save-setup go with a V-P, V-T or T-P run, not " + std::string(other);
            return out;
        }
    }
    if (openPath) {
        SetupRead read = readSetupFile(*openPath);
        if (!read.setup) {
            out.problem = "--setup: " + read.problem;
            return out;
        }
        if (auto problem = setupOptions(*read.setup, rest, out.storage)) {
            out.problem = "--setup: " + quotedText(*openPath) + ": " + *problem;
            return out;
        }
        // The view was of the axes as the setup had them.
        for (std::string_view other : {"--type", "--units", "--temperature-unit", "--pressure-unit", "--volume-unit",
                                       "--log-volume", "--log-pressure"})
            if (gives(rest, other)) read.setup->view.reset();
        out.opened = std::move(read.setup);
    }
    // The setup's options come first, then the user's remaining arguments.
    for (const std::string& s : out.storage) out.args.emplace_back(s);
    out.args.insert(out.args.end(), rest.begin(), rest.end());
    return out;
}

FigureSettings mergedFigureSettings(const FigureSettings& opened, const FigureSettingsArgs& user,
                                    std::span<const std::string_view> line) {
    // Starts from the opened settings; each group is replaced only when the line names its option,
    // e.g. --title copies both title and titleText.
    FigureSettings s = opened;
    const FigureSettings& own = user.settings;
    if (gives(line, "--figure-size")) {
        s.widthIn = own.widthIn;
        s.heightIn = own.heightIn;
    }
    if (gives(line, "--font-scale")) s.fontScale = own.fontScale;
    if (gives(line, "--line-width")) s.lineWidthPt = own.lineWidthPt;
    if (gives(line, "--no-markers")) s.markers = own.markers;
    if (gives(line, "--title")) {
        s.title = own.title;
        s.titleText = own.titleText;
    }
    if (gives(line, "--legend")) s.legend.place = own.legend.place;
    return s;
}

ChartSetup setupOfRun(const Request& request, std::optional<TranslationMethod> translation, unsigned draw, bool logVolume,
                      bool logPressure, const FigureSettings& figure, bool hasFigure, const ChartSetup* opened) {
    ChartSetup s;
    if (opened) s = *opened;
    // Inputs start empty, so values of another type in the opened setup do not carry over; only
    // the current type's fields are copied.
    s.inputs = RunInputs{};
    const RunInputs& in = request.inputs;
    s.inputs.TypeSelect = in.TypeSelect;
    s.inputs.Mname = in.Mname;
    s.inputs.Tc = in.Tc;
    s.inputs.Pc = in.Pc;
    s.inputs.w = in.w;
    for (const Field& f : typeFields)
        if (f.types & (1u << in.TypeSelect)) s.inputs.*f.field = in.*f.field;
    s.inputs.div = in.div;
    s.inputs.eos = static_cast<int>(request.equation);
    s.family = request.family;
    // Rivals left out of a data file stay in the setup.
    const bool rivalsLeftOut = opened && request.compare.empty() && static_cast<int>(request.equation) == opened->inputs.eos;
    if (!rivalsLeftOut) s.compare = request.compare;
    s.translation = translation.value_or(TranslationMethod::None);
    s.units = request.units;
    // Without a figure the line says nothing of the chart: the opened setup's stays.
    if (hasFigure || !opened) {
        s.overlays = draw;
        s.logVolume = logVolume;
        s.logPressure = logPressure;
    }
    s.figure = figure;
    return s;
}

void takeOpenedChart(FigureOptions& figure, const ChartSetup& opened) {
    figure.kept = opened.kept;
    figure.reduced = opened.reduced;
    figure.view = opened.view;
}

KeptFigureRuns keptFigureRuns(const std::vector<KeptSetup>& kept, int typeSelect) {
    KeptFigureRuns out;
    for (const KeptSetup& k : kept) {
        // Setups of another type are skipped, and reruns with a nonzero ErrorFlag are dropped.
        if (k.inputs.TypeSelect != typeSelect) continue;
        KeptSetupRun again = runKeptSetup(k);
        if (again.run->state.ErrorFlag != 0) continue;  // the desktop keeps only runs without error
        // Each input is held in its own allocation, so the pointers in out.inputs stay valid as
        // the vectors grow.
        out.own.push_back(std::make_unique<RunInputs>(k.inputs));
        out.inputs.push_back(out.own.back().get());
        out.states.push_back(&again.run->state);
        out.translations.push_back(again.translation);
        out.runs.push_back(std::move(again.run));
    }
    return out;
}

std::optional<std::string> savePathClash(const std::string& savePath, const FigureOptions* figure,
                                         const std::optional<std::string>& output) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made absolute and normalized, so "./a.json" and "a.json" compare equal.
    const fs::path setup = fs::absolute(savePath, ec).lexically_normal();
    if (figure && fs::absolute(figure->path, ec).lexically_normal() == setup)
        return "--save-setup and --figure name one file, " + quotedText(savePath);
    if (output && fs::absolute(*output, ec).lexically_normal() == setup)
        return "--save-setup and --output name one file, " + quotedText(savePath);
    return std::nullopt;
}
