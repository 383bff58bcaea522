// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels_cli.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_usage.h"
#include "command_line_reader.h"
#include "energy_options.h"
#include "equation_of_state.h"
#include "figure_output.h"
#include "isotherm_views.h"
#include "panels_module.h"
#include "run_request.h"
#include "run_translation.h"
#include "utf8_text.h"
#include "volume_translation.h"

namespace {

constexpr std::string_view program = "barovane-cli";
constexpr std::string_view panelsOption = "--panels";
// States per part of the isotherm, as the loop overlay has.
constexpr int PanelPoints = 400;

struct UsageProblem {
    std::string line;
};

// "pv,gp" into the views in the order typed.
std::vector<ViewKey> readPanels(std::string_view list) {
    std::vector<ViewKey> keys;
    std::string names;
    for (const ViewKey k : AllViewKeys) names += std::string(names.empty() ? "" : ", ") + ViewKeyName(k);
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view name = list.substr(from, comma - from);
        const auto key = ViewKeyOf(name);
        if (!key) throw UsageProblem{"--panels: no panel \"" + escapedText(std::string(name)) + "\" (panels: " + names + ")"};
        for (const ViewKey k : keys)
            if (k == *key) throw UsageProblem{"--panels: panel " + std::string(name) + " given twice"};
        keys.push_back(*key);
        // After the last name comma equals the list size, so from passes it and the loop ends.
        from = comma + 1;
    }
    return keys;
}

}  // namespace

bool asksPanels(std::span<const std::string_view> args) {
    for (const std::string_view arg : args)
        if (arg == panelsOption || arg.starts_with("--panels=")) return true;
    return false;
}

// The first loop pulls out --panels and the log switches; the remaining args pass in turn to the
// translation, energy and run-request readers. The output stream is not written.
int runPanels(std::span<const std::string_view> args, std::ostream&, std::ostream& err) {
    std::vector<std::string_view> rest;
    std::optional<std::string_view> list;
    bool logVolume = false, logPressure = false;
    std::vector<ViewKey> keys;
    Request request;
    EnergySettings energy;
    VolumeTranslation translation;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == panelsOption || arg.starts_with("--panels=")) {
                if (list) throw UsageProblem{"option --panels given twice"};
                if (arg == panelsOption && i + 1 >= args.size()) throw UsageProblem{"option --panels needs a value"};
                // For --panels=LIST the value starts after "--panels=", hence the size plus one
                // for the '='.
                list = arg == panelsOption ? args[++i] : arg.substr(panelsOption.size() + 1);
            } else if (arg == logVolumeSwitch) {
                logVolume = true;
            } else if (arg == logPressureSwitch) {
                logPressure = true;
            } else {
                rest.push_back(arg);
            }
        }
        // runPanels relies on --panels being among args, as asksPanels checks.
        keys = readPanels(*list);
        // The translation and energy readers take their options out of rest, so parseRunRequest
        // never sees them.
        const TranslationOption translationOption = takeTranslationOption(rest);
        if (translationOption.problem) throw UsageProblem{*translationOption.problem};
        const EnergyOptions energyOptions = takeEnergyOptions(rest);
        if (energyOptions.problem) throw UsageProblem{*energyOptions.problem};
        request = parseRunRequest(rest);
        if (!request.figure) throw UsageProblem{"--panels: the panels are drawn with --figure FILE"};
        if (request.inputs.TypeSelect != VP)
            throw UsageProblem{"--panels: drawn for an isotherm (--type V-P) so far"};
        if (!request.family.empty() || !request.compare.empty() || request.output || request.json || request.draw)
            throw UsageProblem{"--panels: one isotherm in one figure, without --output, --format, --draw or --compare"};
        if (!request.units.classic() || !request.typed.empty())
            throw UsageProblem{"--panels: drawn in K, atm, L/mol and J/mol so far; leave out the unit options"};
        bool needsCp = false;
        // A heat capacity is read only when at least one chosen view needs it.
        for (const ViewKey k : keys) needsCp = needsCp || ViewNeedsHeatCapacity(k);
        if (needsCp) {
            auto settings = energySettings(energyOptions, request.inputs.Mname, request.units.molarMass);
            if (const auto* problem = std::get_if<std::string>(&settings)) throw UsageProblem{*problem};
            energy = std::get<EnergySettings>(settings);
        } else {
            energy.cp.equation = 1;  // Z and v need no heat capacity: a zero one
        }
        if (translationOption.method) {
            auto made = runTranslation(*translationOption.method, request.inputs, request.equation);
            if (const auto* refused = std::get_if<std::string>(&made)) throw UsageProblem{*refused};
            translation = std::get<VolumeTranslation>(made);
        }
    } catch (const UsageError& e) {
        err << program << ": " << e.problem << '\n' << cliUsage() << std::flush;
        return ExitUsage;
    } catch (const UsageProblem& e) {
        err << program << ": " << e.line << '\n' << cliUsage() << std::flush;
        return ExitUsage;
    }
    const auto fail = [&](const std::string& line) {
        err << program << ": " << line << '\n' << std::flush;
        return ExitRunFailed;
    };
    const RunInputs& in = request.inputs;
    const EquationOfState& eos = EquationOfStateOf(request.equation);
    if (const std::string problem = eos.inputProblem(in); !problem.empty()) return fail(problem);
    // Without a translation option, translation stays default-constructed and its c is passed as
    // is.
    auto made = runEnergyModel(energy, request.equation, in, translation.c);
    if (const auto* refused = std::get_if<std::string>(&made)) return fail(*refused);
    // The pressure range is ordered whichever way Pinit and Pfin were typed.
    const double Pmin = std::min(in.Pinit, in.Pfin), Pmax = std::max(in.Pinit, in.Pfin);
    const std::vector<View> views = IsothermViews(std::get<EnergyModel>(made), keys, in.Tin, Pmin, Pmax, PanelPoints);

    // Every point of every curve is checked before anything is written, so a single non-finite
    // value stops the whole figure.
    for (const View& v : views)
        for (const ViewCurve& c : v.curves)
            for (std::size_t i = 0; i < c.x.size(); ++i)
                if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
                    return fail("the " + std::string(ViewKeyName(v.key)) + " panel has values that are not finite: nothing written");
    std::vector<std::vector<PanelCurve>> curves;
    const std::vector<PanelRequest> panels = PanelRequestsOf(views, logVolume, logPressure, curves);
    char temperature[32];
    // One decimal in the title, e.g. 300.04 prints as "300.0".
    std::snprintf(temperature, sizeof temperature, "%.1f", in.Tin);
    const std::string title = in.Mname + ": " + eos.name() + ", T = " + temperature + " K";
    // The request holds raw pointers into title, panels and request.figure, so these must outlive
    // the entry call below.
    const PanelsFigureRequest figure{title.c_str(), panels.data(), panels.size(), request.figure->c_str()};
    // The drawing entry is looked up at run time; a string result is the reason it could not be
    // found.
    const auto found = figureModuleEntry(PanelsEntryName);
    if (const auto* reason = std::get_if<std::string>(&found)) return fail("cannot write " + escapedText(*request.figure) + ": " + *reason);
    // A zeroed 1024-byte buffer that the entry fills with its message when it returns nonzero.
    std::array<char, 1024> error{};
    if (reinterpret_cast<PanelsEntry>(std::get<void*>(found))(&figure, error.data(), error.size()) != 0)
        return fail("cannot write " + escapedText(*request.figure) + ": " + escapedText(error.data()));
    return ExitOk;
}
