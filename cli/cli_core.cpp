// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_core.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "against_measured.h"
#include "cli_units.h"
#include "cli_usage.h"
#include "command_line_reader.h"
#include "data_file.h"
#include "energy_diagram_cli.h"
#include "energy_options.h"
#include "panels_cli.h"
#include "equation_options.h"
#include "equation_runs.h"
#include "family_table.h"
#include "figure_module.h"
#include "figure_output.h"
#include "figure_module.h"
#include "measured_option.h"
#include "figure_settings_args.h"
#include "json_text.h"
#include "measured_saturation.h"
#include "number_reader.h"
#include "number_text.h"
#include "overlay_json.h"
#include "progress_line.h"
#include "run_translation.h"
#include "run_units.h"
#include "run_driver.h"
#include "run_request.h"
#include "setup_option.h"
#include "substance_listing.h"
#include "substance_library.h"
#include "utf8_text.h"
#include "vapour_pressure_curve.h"
#include "value_list.h"
#include "whole_file.h"

namespace {

constexpr std::string_view program = "barovane-cli";

}  // namespace

// The usage error's one line, then the usage.
static int usageError(std::ostream& err, const std::string& problem) {
    err << program << ": " << problem << '\n' << cliUsage() << std::flush;
    return ExitUsage;
}

// False, with the reason on err, when the standard output took not all of the pieces.
static bool writeStandardOutput(std::ostream& out, std::ostream& err, std::span<const std::string_view> pieces) {
    errno = 0;
    for (const std::string_view bytes : pieces) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (out) return true;
    // The stream keeps no reason; the failed write(2) left it in errno.
    const int error = errno;
    err << program << ": cannot write the standard output";
    if (error != 0) err << ": " << std::strerror(error);
    err << '\n' << std::flush;
    return false;
}

static bool writeStandardOutput(std::ostream& out, std::ostream& err, std::string_view bytes) {
    return writeStandardOutput(out, err, std::span(&bytes, 1));
}

static int listSubstances(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ListRequest request;
    try {
        request = parseList(args);
    } catch (const UsageError& e) {
        return usageError(err, e.problem);
    }
    const auto found = SubstanceLibrary::builtin().search(request.text);
    const std::string bytes = request.json ? substanceJson(found) : found.empty() ? "" : substanceTable(found);
    if (!writeStandardOutput(out, err, bytes)) return ExitRunFailed;
    if (found.empty()) {
        err << program << ": no substance matches " << quotedText(request.text) << '\n' << std::flush;
        return ExitRunFailed;
    }
    return ExitOk;
}

static bool deliver(const Request& request, const std::string& bytes, std::ostream& out, std::ostream& err);

static int runAgainstMeasured(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const AgainstMeasuredOutcome outcome = againstMeasured(args);
    if (outcome.usageProblem) return usageError(err, *outcome.usageProblem);
    if (outcome.inputProblem) {
        err << program << ": " << *outcome.inputProblem << '\n' << std::flush;
        return ExitUsage;
    }
    if (outcome.failure) {
        err << program << ": " << *outcome.failure << '\n' << std::flush;
        return ExitRunFailed;
    }
    if (outcome.figure) {
        if (const auto reason = writeDeviationFigure(*outcome.figure, outcome.comparison)) {
            err << program << ": cannot write " << escapedText(*outcome.figure) << ": " << *reason << '\n' << std::flush;
            return ExitRunFailed;
        }
        if (!outcome.output) return ExitOk;
    }
    Request request;
    request.output = outcome.output;
    return deliver(request, outcome.bytes, out, err) ? ExitOk : ExitRunFailed;
}

// The run, its diagnostics following the progress line rather than cutting into it.
static DiagramRun computeRun(const RunInputs& in, const VolumeTranslation& translation, bool showProgress, std::ostream& err,
                             Equation equation = Equation::PengRobinson, std::span<const TypedUnit> typed = {}) {
    RunProgress progress;
    std::ostringstream lines;
    std::optional<ProgressLine> line;
    if (showProgress) line.emplace(err, progress);
    DiagramRun run = RunTranslated(equation, in, translation, lines, &progress);
    line.reset();
    err << problemAsTyped(lines.str(), typed) << std::flush;
    return run;
}

// The runs of --compare's equations with the run's inputs, each at its own
// translation, holding the model's own volumes; `failed` set when one failed.
static std::vector<DiagramRun> computeCompared(const Request& request, const RunInputs& in, bool showProgress,
                                               std::ostream& err, bool& failed) {
    const auto shiftOf = [&](std::size_t k) {
        return k < request.compareShifts.size() ? request.compareShifts[k].shift : VolumeTranslation{};
    };
    std::vector<std::optional<DiagramRun>> each(request.compare.size());
    std::vector<std::ostringstream> said(each.size());
    const auto compute = [&](std::size_t k) {
        each[k].emplace(computeRun(in, shiftOf(k), showProgress, showProgress ? err : said[k], request.compare[k],
                                   request.typed));
    };
    // Side by side, each rival's lines kept for its turn; one at a time under a progress line.
    if (showProgress) {
        for (std::size_t k = 0; k < each.size(); ++k) compute(k);
    } else {
        tbb::parallel_for(std::size_t{0}, each.size(), compute);
    }
    std::vector<DiagramRun> runs;
    runs.reserve(each.size());
    for (std::size_t k = 0; k < each.size(); ++k) {
        err << said[k].str() << std::flush;
        failed = failed || each[k]->state.ErrorFlag != 0;
        runs.push_back(std::move(*each[k]));
    }
    return runs;
}

// With --properties, each rival's energy members, from the model's own volumes.
static std::vector<std::string> comparedProperties(const Request& request, const std::vector<DiagramRun>& compared) {
    std::vector<std::string> extras;
    if (!request.energy) return extras;
    for (std::size_t k = 0; k < compared.size() && k + 1 < request.energyModels.size(); ++k) {
        const EnergyModel& energy = request.energyModels[k + 1];
        extras.push_back(propertiesJsonMembers(*request.energy, energy, request.inputs.TypeSelect, compared[k],
                                               request.inputs.Vin + energy.c));
    }
    return extras;
}

// The energy models of the run's equation and of each rival, or the line refusing one.
static std::optional<std::string> makeEnergyModels(Request& request, const VolumeTranslation& translation) {
    if (!request.energy) return std::nullopt;
    std::vector<std::pair<Equation, double>> wanted{{request.equation, translation.c}};
    for (std::size_t k = 0; k < request.compare.size(); ++k)
        wanted.emplace_back(request.compare[k], k < request.compareShifts.size() ? request.compareShifts[k].shift.c : 0);
    for (const auto& [equation, c] : wanted) {
        auto made = runEnergyModel(*request.energy, equation, request.inputs, c);
        if (const auto* refused = std::get_if<std::string>(&made)) return *refused;
        request.energyModels.push_back(std::get<EnergyModel>(made));
    }
    return std::nullopt;
}

// An output built in parts, written in order as one text: the rivals' large
// members are never copied into a single string.
using OutputPieces = std::vector<std::string>;

// The run's JSON object, with its overlays when asked for. The run holds the
// model's own volumes; they are written as V - c under a translation.
static OutputPieces runJson(const Request& request, const DiagramRun& run, const std::vector<DiagramRun>& compared = {},
                           const VolumeTranslation& translation = {}) {
    const RunInputs& in = request.inputs;
    std::optional<RunState> moved;
    if (translation.method != TranslationMethod::None) translateVolumes(moved.emplace(run.state), translation);
    const RunState& state = moved ? *moved : run.state;
    std::string bytes = request.units.classic() ? jsonText(in.TypeSelect, in.Mname, state)
                                                : jsonText(in.TypeSelect, in.Mname, shownState(in.TypeSelect, state, request.units));
    // The equation follows the name; the members below go before the closing "}\n".
    if (EquationOfStateOf(request.equation).named()) {
        bytes.insert(bytes.find(",\"error\":"), equationMember(request.equation));
    }
    bytes.resize(bytes.size() - 2);  // "}\n", put back after the members
    if (request.overlays) {
        bytes += overlayJsonMembers(in.TypeSelect, run, request.equation, request.units,
                                    translation.shift());
        if (request.measured) bytes += measuredJsonMember(*request.measured, request.measuredSource, request.units);
    }
    if (request.energy) {
        const RunInputs model = modelInputs(in, translation);
        bytes += propertiesJsonMembers(*request.energy, request.energyModels[0], in.TypeSelect, run, model.Vin);
        if (request.overlays) addLoopProperties(bytes, *request.energy, request.energyModels[0], request.equation, run);
    }
    OutputPieces pieces;
    pieces.push_back(std::move(bytes));
    if (!request.compare.empty()) {
        for (std::string& member : compareMemberPieces(in.TypeSelect, request.compare, compared, request.overlays,
                                                       request.units, request.compareShifts,
                                                       comparedProperties(request, compared)))
            pieces.push_back(std::move(member));
    }
    std::string tail = jsonUnitsMember(request.units);
    tail += translationJsonMember(translation);
    tail += "}\n";
    pieces.push_back(std::move(tail));
    return pieces;
}

// The unit the list of the data type's constant was typed in, if not the model's.
static const Unit* constantUnit(const Request& request) {
    const std::string_view field = request.inputs.TypeSelect == VT ? "Pin" : request.inputs.TypeSelect == TP ? "Vin" : "Tin";
    for (const TypedUnit& t : request.typed)
        if (t.field == field) return t.unit;
    return nullptr;
}

// The note the desktop gives when measured data was asked for and there is none to draw.
static void noteNothingMeasured(unsigned draw, const RunInputs& in, const RunState& state, std::ostream& err) {
    if ((draw & DrawMeasured) == 0) return;
    constexpr int probe = 16;  // points: only whether there are any matters
    const bool none = in.TypeSelect == TP ? !MeasuredVapourPressure(in.Mname, state.Temperature, probe)
                                          : !MeasuredLiquidSaturation(in.Mname, 0, in.Tc, probe);
    if (!none) return;
    const std::string what = in.TypeSelect == TP ? "measured vapour pressure over the run's temperatures" : "measured saturated liquid";
    err << program << ": note: --draw measured: nothing drawn, the library has no " << what << " for "
        << (SubstanceLibrary::builtin().find(in.Mname) ? escapedText(in.Mname) : std::string("a substance outside it")) << '\n'
        << std::flush;
}

// Writes the bytes to --output or the standard output; false, with the
// reason on err, when they could not be written.
static bool deliverPieces(const Request& request, std::span<const std::string_view> views, std::ostream& out,
                          std::ostream& err) {
    if (request.output) {
        if (const auto reason = writeWholeFileInPieces(*request.output, views)) {
            err << program << ": cannot write " << escapedText(*request.output) << ": " << *reason << '\n' << std::flush;
            return false;
        }
        return true;
    }
    return writeStandardOutput(out, err, views);
}

static bool deliver(const Request& request, const std::string& bytes, std::ostream& out, std::ostream& err) {
    const std::string_view whole = bytes;
    return deliverPieces(request, std::span(&whole, 1), out, err);
}

static bool deliver(const Request& request, const OutputPieces& pieces, std::ostream& out, std::ostream& err) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    return deliverPieces(request, views, out, err);
}

// One run per value of the constant's list, written together: a JSON array
// of the single runs' objects, or one long table; with --figure, one chart
// with every run, the last drawn as a single run and the others under it.
static int runFamily(const Request& request, const std::optional<FigureOptions>& figure, unsigned draw,
                     std::ostream& out, std::ostream& err, bool showProgress, const VolumeTranslation& translation) {
    const Family family = EquationFamilyOf(request.equation, request.inputs, request.family);
    if (!family.problem.empty()) {
        // Nothing runs when one value has no answer.
        err << program << ": the family was not run: " << escapedText(problemAsTyped(family.problem, request.typed))
            << (request.familyByComma ? " (a comma separates the values of a list; the decimal separator is '.')" : "")
            << '\n' << std::flush;
        return ExitRunFailed;
    }
    // Said before the runs, so that a decimal comma read as a list shows.
    if (showProgress) err << program << ": " << familySummaryIn(request.family, request.inputs.TypeSelect, constantUnit(request),
                                                                         request.units.molarMass) << '\n' << std::flush;
    std::vector<DiagramRun> runs;
    runs.reserve(family.members.size());
    std::vector<std::vector<DiagramRun>> compared;
    bool failed = false;
    for (const RunInputs& member : family.members) {
        // One compound: one shift for every member.
        runs.push_back(computeRun(member, translation, showProgress, err, request.equation, request.typed));
        failed = failed || runs.back().state.ErrorFlag != 0;
        compared.push_back(computeCompared(request, member, showProgress, err, failed));
    }
    const RunInputs& last = family.members.back();
    if (figure && failed) {
        err << program << ": a run failed: no figure written to " << escapedText(figure->path) << '\n' << std::flush;
        return ExitRunFailed;
    }
    // The data first: a figure is written only beside the data asked for.
    const bool writeData = !figure || request.output || request.outputDash;
    if (writeData) {
        if (request.output && failed) return ExitRunFailed;
        OutputPieces pieces;
        if (request.json) {
            pieces.emplace_back("[\n");
            for (std::size_t k = 0; k < runs.size(); ++k) {
                Request one = request;
                one.inputs = family.members[k];
                OutputPieces object = runJson(one, runs[k], compared[k], translation);
                object.back().pop_back();  // its line feed: the array's separator follows
                object.back() += k + 1 < runs.size() ? ",\n" : "\n";
                for (std::string& piece : object) pieces.push_back(std::move(piece));
            }
            pieces.emplace_back("]\n");
        } else {
            // The figure still wants the model's own volumes.
            std::vector<RunState> moved;
            if (figure && translation.method != TranslationMethod::None) {
                moved.reserve(runs.size());
                for (const DiagramRun& run : runs) moved.push_back(run.state);
            }
            std::vector<FamilyCurve> curves;
            for (std::size_t k = 0; k < runs.size(); ++k) {
                RunState& state = moved.empty() ? runs[k].state : moved[k];
                translateVolumes(state, translation);
                curves.emplace_back(&family.members[k], &state);
            }
            pieces.push_back(familyCsvTextIn(last.TypeSelect, curves, request.units));
        }
        if (!deliver(request, pieces, out, err)) return ExitRunFailed;
    }
    if (figure) {
        std::vector<const RunInputs*> keptInputs;
        std::vector<const RunState*> keptStates;
        for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
            keptInputs.push_back(&family.members[k]);
            keptStates.push_back(&runs[k].state);
        }
        const std::vector<int> compare = equationNumbers(request.compare);
        if (const auto reason = writeFigure(*figure, draw, last, runs.back().state, keptInputs, keptStates,
                                            static_cast<int>(request.equation), compare, translation)) {
            err << program << ": cannot write " << escapedText(figure->path) << ": " << *reason << '\n' << std::flush;
            return ExitRunFailed;
        }
        noteNothingMeasured(draw, last, runs.back().state, err);
        if (!writeData) return ExitOk;
    }
    return failed ? ExitRunFailed : ExitOk;
}

// "--name=value" as "--name value", as most programs take it; a switch stays
// whole, so that a value given to one is refused.
static std::vector<std::string_view> withValuesApart(std::span<const std::string_view> args) {
    constexpr std::array<std::string_view, 9> switches = {"--overlays", "--quiet", "--log-volume", "--log-pressure",
                                                          "--no-markers", "--help", "--version", "--list-substances",
                                                          "--against-measured"};
    std::vector<std::string_view> apart;
    for (std::string_view arg : args) {
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (!arg.starts_with("--") || equals == std::string_view::npos || name.size() < 3 ||
            std::find(switches.begin(), switches.end(), name) != switches.end()) {
            apart.push_back(arg);
            continue;
        }
        apart.push_back(name);
        apart.push_back(arg.substr(equals + 1));
    }
    return apart;
}

// The line with a setup's options in it; `toSave` is the run's setup when
// --save-setup asks for it.
static int runLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool errIsTerminal,
                   const SetupLine& setup, std::optional<ChartSetup>& toSave) {
    for (std::string_view arg : args) {
        if (arg == "--list-substances") return listSubstances(args, out, err);
        if (arg == "--against-measured") return runAgainstMeasured(args, out, err);
    }
    if (asksEnergyDiagram(args)) {
        if (setup.opened || setup.savePath) return usageError(err, "options --setup and --save-setup go with a V-P, V-T or T-P run");
        return runEnergyDiagram(args, out, err);
    }
    if (asksPanels(args)) {
        if (setup.opened || setup.savePath) return usageError(err, "options --setup and --save-setup go with a V-P, V-T or T-P run, not with --panels");
        return runPanels(args, out, err);
    }

    // No value may start with "--", so the switches can be taken out before parsing.
    std::vector<std::string_view> rest;
    int overlays = 0, logVolume = 0, logPressure = 0;
    bool quiet = false;
    for (std::string_view arg : args) {
        if (arg == overlaysSwitch) {
            ++overlays;
        } else if (arg == quietSwitch) {
            quiet = true;
        } else if (arg == logVolumeSwitch) {
            ++logVolume;
        } else if (arg == logPressureSwitch) {
            ++logPressure;
        } else {
            rest.push_back(arg);
        }
    }

    const TranslationOption translationOption = takeTranslationOption(rest);
    const EnergyOptions energyOptions = takeEnergyOptions(rest);
    const MeasuredOption measuredOption = takeMeasuredOption(rest);
    Request request;
    std::optional<FigureOptions> figure;
    unsigned draw = 0;
    try {
        if (translationOption.problem) throw UsageError{*translationOption.problem};
        if (measuredOption.problem) throw UsageError{*measuredOption.problem};
        for (const auto& [name, count] : {std::pair{logVolumeSwitch, logVolume}, {logPressureSwitch, logPressure}}) {
            if (count > 1) throw UsageError{"option " + std::string(name) + " given twice"};
        }
        FigureSettingsArgs slide = takeFigureSettings(rest);
        if (setup.opened) slide.settings = mergedFigureSettings(setup.opened->figure, slide, args);
        request = parseRunRequest(rest);
        FigureParse figureParse = figureOptions(request.figure, request.draw, logVolume == 1, logPressure == 1);
        if (figureParse.problem) throw UsageError{*figureParse.problem};
        figure = std::move(figureParse.figure);
        if (figure) figure->units = request.units;
        if (slide.problem) throw UsageError{*slide.problem};
        if (!slide.first.empty() && !figure) throw UsageError{"option " + slide.first + " goes with --figure"};
        if (figure) figure->settings = slide.settings;
        if (figure && setup.opened) takeOpenedChart(*figure, *setup.opened);
        if (figure) {
            const FigureCheck check = checkFigureOptions(*figure, request.inputs.TypeSelect);
            if (check.problem) throw UsageError{*check.problem};
            if (const auto clash = figureOutputClash(*figure, request.output)) throw UsageError{*clash};
            draw = check.draw;
        }
        if (measuredOption.path && (draw & DrawMeasured) == 0 && overlays != 1)
            throw UsageError{"option --measured goes with --draw measured, --overlays or --against-measured"};
        if (overlays > 1) throw UsageError{"option " + std::string(overlaysSwitch) + " given twice"};
        // The data file has no room for them: asking for them there is a mistake, not a no-op.
        if (overlays == 1 && !request.json) {
            throw UsageError{std::string(overlaysSwitch) + ": overlays are written only with --format json"};
        }
        request.overlays = overlays == 1;
        if (energyOptions.problem) throw UsageError{*energyOptions.problem};
        if (energyOptions.given()) {
            if (!energyOptions.properties) throw UsageError{"options --cp, --reference and --energy-unit go with --properties"};
            if (!request.json) throw UsageError{"--properties: the properties are written only with --format json"};
            auto settings = energySettings(energyOptions, request.inputs.Mname, request.units.molarMass);
            if (const auto* problem = std::get_if<std::string>(&settings)) throw UsageError{*problem};
            request.energy = std::get<EnergySettings>(settings);
        }
        if (!request.compare.empty() && !request.json && (!figure || request.output || request.outputDash)) {
            throw UsageError{"--compare: the compared equations are written only with --format json (or drawn with --figure)"};
        }
        if (setup.savePath) {
            if (const auto clash = savePathClash(*setup.savePath, figure ? &*figure : nullptr, request.output))
                throw UsageError{*clash};
        }
        if (setup.savePath)
            toSave = setupOfRun(request, translationOption.method, draw, logVolume == 1, logPressure == 1, slide.settings,
                                figure.has_value(), setup.opened ? &*setup.opened : nullptr);
    } catch (const UsageError& e) {
        return usageError(err, e.problem);
    }

    const RunInputs& in = request.inputs;
    if (measuredOption.path) {
        auto loaded = loadMeasuredOption(*measuredOption.path, request.units.molarMass, in.Mname);
        if (const auto* problem = std::get_if<std::string>(&loaded)) {
            err << program << ": " << *problem << '\n' << std::flush;
            return ExitUsage;
        }
        const LoadedPoints& points = std::get<LoadedPoints>(loaded);
        if (figure) {
            figure->measuredPoints = points.points;
            figure->measuredSource = points.source;
        }
        if (request.overlays) {
            request.measured = points.points;
            request.measuredSource = points.source;
        }
    }
    // The run and the writing of its text on the threads asked for.
    std::optional<tbb::global_control> limit;
    if (request.threads > 0) limit.emplace(tbb::global_control::max_allowed_parallelism, request.threads);
    VolumeTranslation translation;
    if (translationOption.method) {
        auto shift = runTranslation(*translationOption.method, in, request.equation);
        if (const auto* refused = std::get_if<std::string>(&shift)) {
            // A method the equation lacks is a mistake in the line, whatever the compound.
            if (*translationOption.method == TranslationMethod::Peneloux)
                return usageError(err, "--translation peneloux: --eos " + std::string(EquationKey(request.equation)) +
                                           " has no Peneloux translation");
            err << program << ": " << *refused << '\n' << std::flush;
            return ExitRunFailed;
        }
        translation = std::get<VolumeTranslation>(shift);
        request.compareShifts = comparedTranslations(*translationOption.method, in, request.compare);
        for (std::size_t k = 0; k < request.compareShifts.size(); ++k) {
            if (const auto& refused = request.compareShifts[k].refused)
                err << program << ": --compare " << EquationKey(request.compare[k]) << ": " << *refused
                    << "; its volumes are left untranslated\n" << std::flush;
        }
    }
    if (const auto refused = makeEnergyModels(request, translation)) {
        err << program << ": " << *refused << '\n' << std::flush;
        return ExitRunFailed;
    }
    if (!request.compare.empty() && in.div >= 1 && in.div <= MaxDivision) {
        // The rivals' points count against the cap as a family's curves do.
        const auto runs = static_cast<WholeNumber>(std::max<std::size_t>(request.family.size(), 1) * (1 + request.compare.size()));
        const WholeNumber points = runs * (in.div + 1);
        if (points > MaxFamilyPoints) {
            err << program << ": not run: " << runs << " runs of div = " << wholeNumberText(in.div) << " with --compare hold "
                << wholeNumberText(points) << " points: a chart holds at most " << wholeNumberText(MaxFamilyPoints) << '\n'
                << std::flush;
            return ExitRunFailed;
        }
    }
    if (!request.family.empty()) return runFamily(request, figure, draw, out, err, errIsTerminal && !quiet, translation);
    // The model's own volumes until they are written.
    DiagramRun run = computeRun(in, translation, errIsTerminal && !quiet, err, request.equation, request.typed);
    bool comparedFailed = false;
    const std::vector<DiagramRun> compared = computeCompared(request, in, errIsTerminal && !quiet, err, comparedFailed);
    // As the results window: a failed run has no chart to save.
    if (figure && run.state.ErrorFlag != 0) {
        err << program << ": the run failed: no figure written to " << escapedText(figure->path) << '\n' << std::flush;
        return ExitRunFailed;
    }
    if (request.energy) {
        if (const std::string note = extrapolationNote(*request.energy, in.Mname, in.TypeSelect, run.state); !note.empty())
            err << program << ": " << note << '\n' << std::flush;
    }
    // The figure stands in for the data on the standard output, unless --output names one.
    const bool writeData = !figure || request.output || request.outputDash;
    if (writeData) {
        // A failed run must not replace a good file with its zeros, nor leave a figure beside none.
        if (request.output && (run.state.ErrorFlag != 0 || comparedFailed)) return ExitRunFailed;
        // The figure still wants the model's own volumes.
        std::optional<RunState> moved;
        RunState& written = figure && !request.json && translation.method != TranslationMethod::None ? moved.emplace(run.state)
                                                                                                       : run.state;
        if (!request.json) translateVolumes(written, translation);
        OutputPieces pieces;
        if (request.json) pieces = runJson(request, run, compared, translation);
        else pieces.push_back(dataFileTextIn(in.TypeSelect, written, request.units));
        if (!deliver(request, pieces, out, err)) return ExitRunFailed;
    }
    if (figure) {
        const std::vector<int> compare = equationNumbers(request.compare);
        if (const auto reason = writeFigure(*figure, draw, in, run.state, {}, {}, static_cast<int>(request.equation),
                                            compare, translation)) {
            err << program << ": cannot write " << escapedText(figure->path) << ": " << *reason << '\n' << std::flush;
            return ExitRunFailed;
        }
        noteNothingMeasured(draw, in, run.state, err);
        if (!writeData) return ExitOk;
    }
    return run.state.ErrorFlag != 0 || comparedFailed ? ExitRunFailed : ExitOk;
}

int runCli(std::span<const std::string_view> line, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const std::vector<std::string_view> apart = withValuesApart(line);
    // No value may start with "--", so this can only be the option itself.
    for (std::string_view arg : apart) {
        if (arg == "--help") {
            const std::string text = std::string(cliUsage()) + std::string(cliHelpDetails());
            return writeStandardOutput(out, err, text) ? ExitOk : ExitRunFailed;
        }
        if (arg == "--version") {
            const std::string text = std::string(program) + ' ' + BAROVANE_VERSION + '\n';
            return writeStandardOutput(out, err, text) ? ExitOk : ExitRunFailed;
        }
    }
    const SetupLine setup = takeSetupOptions(apart);
    if (setup.problem) return usageError(err, *setup.problem);
    std::optional<ChartSetup> toSave;
    const int status = runLine(setup.args, out, err, errIsTerminal, setup, toSave);
    // Only beside a run that wrote all it was asked for.
    if (status != ExitOk || !toSave) return status;
    if (const auto reason = writeSetupFile(*setup.savePath, *toSave)) {
        err << program << ": cannot write " << escapedText(*setup.savePath) << ": " << *reason << '\n' << std::flush;
        return ExitRunFailed;
    }
    return ExitOk;
}
