// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_diagram_cli.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_units.h"
#include "command_line_reader.h"
#include "energy_diagram.h"
#include "energy_figure_lines.h"
#include "energy_module.h"
#include "energy_options.h"
#include "measured_width.h"
#include "equation_options.h"
#include "figure_settings_args.h"
#include "figure_output.h"
#include "json_text.h"
#include "number_reader.h"
#include "run_translation.h"
#include "run_units.h"
#include "substance_library.h"
#include "substance_listing.h"
#include "utf8_text.h"
#include "whole_file.h"

namespace {

// Prefixes every diagnostic written to err.
constexpr std::string_view program = "barovane-cli";
// What readValue returns for an option that was not given, so the request's range fields hold NaN
// when left out.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Every option here takes the one argument after it, since readLine is given no text option; the
// index k of a name is also its index in Line::given and ReadLine::values.
constexpr std::array<std::string_view, 22> Names{
    "--type", "--substance", "--name", "--tc", "--pc", "--w", "--tinit", "--tfin", "--pinit", "--pfin",
    "--isolines", "--format", "--output", "--eos", "--units", "--temperature-unit", "--pressure-unit",
    "--volume-unit", "--molar-mass", "--figure", "--draw", "--compare"};

// The first value given for each option, in the order of Names.
struct Line {
    std::array<std::optional<std::string>, Names.size()> given;
    // A linear search; a name missing from Names gives nullopt, as an absent option does.
    std::optional<std::string> of(std::string_view name) const {
        for (std::size_t k = 0; k < Names.size(); ++k)
            if (Names[k] == name) return given[k];
        return std::nullopt;
    }
};

// Borrows the string, so the view lasts only as long as the optional it came from, here the Line
// in parseChart.
std::optional<std::string_view> view(const std::optional<std::string>& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

// Everything the command line asked for; request is filled here and given show and unshow in
// runEnergyDiagram before the diagram is computed.
struct Chart {
    EnergyChart chart;
    std::string name;
    Equation equation = Equation::PengRobinson;
    RunInputs inputs;
    UnitSystem units;
    EnergySettings energy;
    EnergyDiagramRequest request;
    bool json = false;
    std::optional<std::string> output;
    std::optional<std::string> figure;
    std::optional<TranslationMethod> translation;
    FigureSettings settings;  // of the figure, for a slide
    bool drawLoop = false;      // the isotherms' (isobars') metastable and unstable parts
    bool drawMeasured = false;  // the library's heat of vaporization as the dome's width
    const Compound* compound = nullptr;  // of the library, when --substance names one
    std::vector<Equation> compare;       // rivals whose domes are drawn beside
};

// Reads the value in the unit chosen for q, with the molar mass for per-mass units; an absent
// option gives NaN, and an unreadable or non-finite value throws, with the reader's own problem
// when it gave one.
double readValue(const Line& line, std::string_view name, Quantity q, const UnitSystem& units) {
    const auto text = line.of(name);
    if (!text) return NaN;
    const QuantityRead read = readQuantity(*text, q, units.molarMass, &units.of(q));
    if (!read.value || !std::isfinite(*read.value)) {
        throw UsageError{std::string(name) + ": " + quotedText(*text) + " " +
                         (read.problem.empty() ? std::string("is not a number") : read.problem)};
    }
    return *read.value;
}

// The translation, figure-settings, --quiet and energy options are each taken out of args before
// readLine sees them, so whatever those takers and Names leave is an unknown option or a stray
// argument.
Chart parseChart(std::vector<std::string_view> args) {
    Chart c;
    const TranslationOption translation = takeTranslationOption(args);
    if (translation.problem) throw UsageError{*translation.problem};
    c.translation = translation.method;
    const FigureSettingsArgs slide = takeFigureSettings(args);
    if (slide.problem) throw UsageError{*slide.problem};
    c.settings = slide.settings;
    // No progress line is drawn here: quiet already.
    std::erase(args, std::string_view("--quiet"));
    const EnergyOptions energyOptions = takeEnergyOptions(args);
    if (energyOptions.problem) throw UsageError{*energyOptions.problem};
    // --properties is refused on these charts.
    if (energyOptions.properties) throw UsageError{"--properties goes with V-P, V-T and T-P"};
    const ReadLine read = readLine(args, Names);
    // Only the first leftover argument is reported, and throwFirst reports it only if no repeated
    // option or missing value stands before it in the line; text starting with "-" is called an
    // unknown option.
    if (!read.rest.empty()) {
        const std::string_view arg = read.rest.front();
        read.throwFirst(read.restAt.front(), arg.starts_with("-") ? "unknown option " + quotedText(arg) +
                                                                        " for the P-h and T-s diagrams"
                                                                  : "unexpected argument " + quotedText(arg));
    }
    // With no position of its own this throws only the reader's problem, if there is one.
    read.throwFirst(SIZE_MAX, {});
    Line line;
    // Only the first value is kept; a second one was already reported as given twice.
    for (std::size_t k = 0; k < Names.size(); ++k)
        if (!read.values[k].empty()) line.given[k] = read.values[k].front();

    // Any --type other than "P-h" gives the T-s chart.
    c.chart = *line.of("--type") == "P-h" ? EnergyChart::PH : EnergyChart::TS;
    if (const auto format = line.of("--format")) {
        if (*format != "csv" && *format != "json") throw UsageError{"--format: unknown format " + quotedText(*format) + " (csv or json)"};
        c.json = *format == "json";
    }
    if (const auto output = line.of("--output")) {
        if (output->empty()) throw UsageError{"--output: empty file name"};
        // "-" names the standard output and leaves c.output empty.
        if (*output != "-") c.output = *output;
    }
    // slide.first is the first figure-settings option found; those options are refused without
    // --figure.
    if (!slide.first.empty() && !line.of("--figure")) throw UsageError{"option " + slide.first + " goes with --figure"};
    if (const auto figure = line.of("--figure")) {
        if (figure->empty()) throw UsageError{"--figure: empty file name"};
        // Both files would be written, so one name for both is refused.
        if (c.output && *c.output == *figure) throw UsageError{"--figure and --output name one file"};
        c.figure = *figure;
    }
    const Compound* substance = nullptr;
    // A library substance supplies the name and the critical constants; --name, --tc, --pc and --w
    // below override them.
    if (const auto key = line.of("--substance")) {
        substance = SubstanceLibrary::builtin().find(*key);
        if (!substance) throw UsageError{unknownSubstance(*key)};
        c.inputs.Mname = substance->name;
        c.inputs.Tc = substance->Tc;
        c.inputs.Pc = substance->Pc;
        c.inputs.w = substance->w;
    }
    if (const auto name = line.of("--name")) c.inputs.Mname = *name;
    // The substance is passed so that its molar mass is the fallback when --molar-mass is absent.
    const CliUnitsParse units = cliUnits(view(line.of("--units")), view(line.of("--temperature-unit")),
                                         view(line.of("--pressure-unit")), view(line.of("--volume-unit")),
                                         view(line.of("--molar-mass")), substance);
    if (units.problem) throw UsageError{*units.problem};
    c.units = units.units;
    // --tc and --pc are read in the chosen units; leaving one out is allowed only with a
    // --substance.
    for (const auto& [name, field] : {std::pair{"--tc", &RunInputs::Tc}, std::pair{"--pc", &RunInputs::Pc}}) {
        if (line.of(name)) c.inputs.*field = readValue(line, name, inputQuantity(field)->quantity, c.units);
        else if (!substance) throw UsageError{std::string("missing option ") + name + " for data type " + *line.of("--type")};
    }
    // The acentric factor has no unit, so it is read as a plain decimal.
    if (const auto w = line.of("--w")) {
        const auto value = readDecimal(*w);
        if (!value || !std::isfinite(*value)) throw UsageError{"--w: cannot read " + quotedText(*w) + " as a number"};
        c.inputs.w = *value;
    } else if (!substance) {
        throw UsageError{"missing option --w for data type " + *line.of("--type")};
    }
    // !(x > 0) also rejects NaN; this holds whether the values came from options or from the
    // substance.
    if (!(c.inputs.Tc > 0) || !(c.inputs.Pc > 0)) throw UsageError{"--tc and --pc: the critical point must be positive"};
    if (const auto eos = line.of("--eos")) {
        const EquationParse equation = readEquationOption(*eos);
        if (equation.problem) throw UsageError{*equation.problem};
        c.equation = equation.equation;
    }
    if (const auto compare = line.of("--compare")) {
        // The run's own equation is passed along with the list.
        CompareParse parsed = readCompareOption(*compare, c.equation);
        if (parsed.problem) throw UsageError{*parsed.problem};
        c.compare = std::move(parsed.equations);
    }
    // A comma list: "loop,measured" sets both flags; an empty item, as from a trailing comma, is
    // refused.
    if (const auto draw = line.of("--draw")) {
        if (!c.figure) throw UsageError{"option --draw goes with --figure"};
        std::string_view rest = *draw;
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            if (item == "loop") c.drawLoop = true;
            else if (item == "measured") c.drawMeasured = true;
            else throw UsageError{"--draw: " + quotedText(item) + " is not drawn on the P-h and T-s charts (loop, measured)"};
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // MeasuredDomeWidth later dereferences c.compound, so this needs a library compound.
        if (c.drawMeasured && !substance) throw UsageError{"--draw measured needs a compound of the library (--substance)"};
    }
    c.compound = substance;
    c.request.chart = c.chart;
    // The metastable and unstable continuation is computed only when --draw loop asks for it.
    c.request.continuation = c.drawLoop;
    // The range is read after the units are settled, so it is typed in the chosen units; an absent
    // bound stays NaN.
    c.request.Tmin = readValue(line, "--tinit", Quantity::Temperature, c.units);
    c.request.Tmax = readValue(line, "--tfin", Quantity::Temperature, c.units);
    c.request.Pmin = readValue(line, "--pinit", Quantity::Pressure, c.units);
    c.request.Pmax = readValue(line, "--pfin", Quantity::Pressure, c.units);
    // Letters must stand at even positions and commas at odd ones, so the length is odd: "T,h"
    // gives families "Th", while "T," (length 2) is refused at its first letter; an empty value
    // adds no family.
    if (const auto isolines = line.of("--isolines")) {
        for (std::size_t k = 0; k < isolines->size(); ++k) {
            const char q = (*isolines)[k];
            const bool separator = k % 2 == 1;
            if (separator ? q != ',' : std::string_view("TPshvx").find(q) == std::string_view::npos || isolines->size() % 2 == 0) {
                throw UsageError{"--isolines: " + quotedText(*isolines) + " is not a comma list of T, P, s, h, v and x"};
            }
            if (!separator) c.request.families += q;
        }
    }
    // energySettings yields either a usage problem or the settings.
    auto settings = energySettings(energyOptions, c.inputs.Mname, c.units.molarMass);
    if (const auto* problem = std::get_if<std::string>(&settings)) throw UsageError{*problem};
    c.energy = std::get<EnergySettings>(settings);
    // The output name is the substance's name.
    c.inputs.outfile = c.inputs.Mname;
    return c;
}

// The chosen T, P and V units together with the energy unit and molar mass, used to convert every
// value written.
EnergyShownUnits shownUnits(const Chart& c) { return {c.units, c.energy.unit, c.energy.molarMass}; }

// A model value of quantity q (T, P, s, h, v) in the units written.
double shownValue(const Chart& c, char q, double x) { return shownUnits(c).show(q, x); }

// Takes the vector by value and converts the copy in place.
std::vector<double> shown(const Chart& c, char q, std::vector<double> values) {
    for (double& x : values) x = shownValue(c, q, x);
    return values;
}

// Writes a comma before the key unless it is the first in its object.
void key(std::string& out, std::string_view k, bool first = false) {
    if (!first) out += ',';
    appendJsonString(out, k);
    out += ':';
}

// Starts with a comma, so it must follow a member already written.
std::string unitsMember(const Chart& c) {
    std::string out = ",\"units\":{\"T\":";
    appendJsonString(out, c.units.T->fileName);
    out += ",\"P\":";
    appendJsonString(out, c.units.P->fileName);
    out += ",\"v\":";
    appendJsonString(out, c.units.V->fileName);
    out += ",\"h\":";
    appendJsonString(out, c.energy.unit->name);
    out += ",\"s\":";
    appendJsonString(out, c.energy.unit->entropyName);
    return out + "}";
}

// Writes `"name":[...]` for each entry, each array converted to the shown unit of q; the caller
// supplies the surrounding braces.
void appendArrays(std::string& out, const Chart& c,
                  std::initializer_list<std::tuple<const char*, char, const std::vector<double>*>> list) {
    bool first = true;
    for (const auto& [name, q, values] : list) {
        key(out, name, first);
        first = false;
        appendJsonArray(out, shown(c, q, *values));
    }
}

// "dome":{...},"critical":{...} of the diagram.
void appendDome(std::string& out, const Chart& c, const EnergyDiagram& d) {
    // key writes a leading comma here, so appendDome must follow another member.
    key(out, "dome");
    out += '{';
    appendArrays(out, c, {{"T", 'T', &d.dome.T}, {"P", 'P', &d.dome.P}, {"hLiq", 'h', &d.dome.hLiq}, {"hGas", 'h', &d.dome.hGas},
                          {"sLiq", 's', &d.dome.sLiq}, {"sGas", 's', &d.dome.sGas}});
    out += '}';
    key(out, "critical");
    out += '{';
    bool first = true;
    // The critical point as four single converted numbers rather than arrays.
    for (const auto& [name, q, x] : {std::tuple{"T", 'T', d.Tc}, {"P", 'P', d.Pc}, {"h", 'h', d.hc}, {"s", 's', d.sc}}) {
        key(out, name, first);
        first = false;
        appendJsonNumber(out, shownValue(c, q, x));
    }
    out += '}';
}

// A rival's dome beside the run's.
struct Rival {
    Equation equation;
    EnergyDiagram diagram;
};

// Members go type, name, equation, reference, units, then the translation (only for a method other
// than None, with shift in L/mol), the dome, the isolines and, when there are rivals, compare.
std::string jsonOf(const Chart& c, const EnergyDiagram& d, double shift, const std::vector<Rival>& rivals) {
    std::string out = "{\"type\":";
    appendJsonString(out, c.chart == EnergyChart::PH ? "P-h" : "T-s");
    key(out, "name");
    appendJsonString(out, c.inputs.Mname);
    key(out, "equation");
    appendJsonString(out, EquationKey(c.equation));
    key(out, "reference");
    appendJsonString(out, ReferenceKey(c.energy.reference));
    out += unitsMember(c);
    if (c.translation && *c.translation != TranslationMethod::None) {
        out += translationJsonMember(VolumeTranslation{*c.translation, shift});
    }
    appendDome(out, c, d);
    key(out, "isolines");
    out += '[';
    for (std::size_t k = 0; k < d.isolines.size(); ++k) {
        const Isoline& line = d.isolines[k];
        if (k) out += ',';
        out += "{\"quantity\":";
        appendJsonString(out, std::string(1, line.quantity));
        key(out, "value");
        appendJsonNumber(out, line.label);
        out += ',';
        appendArrays(out, c, {{"T", 'T', &line.T}, {"P", 'P', &line.P}, {"h", 'h', &line.h}, {"s", 's', &line.s}});
        out += '}';
    }
    out += ']';
    if (!rivals.empty()) {
        key(out, "compare");
        out += '[';
        for (std::size_t k = 0; k < rivals.size(); ++k) {
            if (k) out += ',';
            out += "{\"equation\":";
            appendJsonString(out, EquationKey(rivals[k].equation));
            appendDome(out, c, rivals[k].diagram);
            out += '}';
        }
        out += ']';
    }
    out += "}\n";
    return out;
}

// Each number is written with ShortestNumber.
std::string number(double x) { return ShortestNumber(x); }

// One long table: a row per point, each curve named in its first columns.
std::string csvOf(const Chart& c, const EnergyDiagram& d, const std::vector<Rival>& rivals) {
    // A UTF-8 byte order mark comes first.
    std::string out = "\xEF\xBB\xBF";  // as the data file: UTF-8 with its mark
    out += "curve,value," + columnName("Temperature", Quantity::Temperature, c.units) + "," +
           columnName("Pressure", Quantity::Pressure, c.units) + ",Enthalpy(" + std::string(c.energy.unit->name) +
           "),Entropy(" + std::string(c.energy.unit->entropyName) + ")\n";
    // Every row converts T, P, h and s to the shown units; value is empty except on isolines,
    // where it holds the isoline's label.
    const auto row = [&](std::string_view curve, const std::string& value, double T, double P, double h, double s) {
        out += std::string(curve) + "," + value + "," + number(shownValue(c, 'T', T)) + "," +
               number(shownValue(c, 'P', P)) + "," + number(shownValue(c, 'h', h)) + "," + number(shownValue(c, 's', s)) +
               "\n";
    };
    // The liquid branch is written in full before the gas branch, both indexed by the dome's
    // temperatures.
    for (std::size_t i = 0; i < d.dome.T.size(); ++i) row("liquid", "", d.dome.T[i], d.dome.P[i], d.dome.hLiq[i], d.dome.sLiq[i]);
    for (std::size_t i = 0; i < d.dome.T.size(); ++i) row("gas", "", d.dome.T[i], d.dome.P[i], d.dome.hGas[i], d.dome.sGas[i]);
    row("critical", "", d.Tc, d.Pc, d.hc, d.sc);
    for (const Isoline& line : d.isolines) {
        const std::string value = number(line.label);
        for (std::size_t i = 0; i < line.T.size(); ++i)
            row(std::string(1, line.quantity), value, line.T[i], line.P[i], line.h[i], line.s[i]);
    }
    // Each rival's dome after the run's lines, its key in the curve's name.
    for (const Rival& rival : rivals) {
        // For instance "liquid " followed by the rival's equation key, so that its rows are told
        // from the run's own.
        const std::string of = std::string(" ") + EquationKey(rival.equation);
        const EnergyDiagram& r = rival.diagram;
        for (std::size_t i = 0; i < r.dome.T.size(); ++i) row("liquid" + of, "", r.dome.T[i], r.dome.P[i], r.dome.hLiq[i], r.dome.sLiq[i]);
        for (std::size_t i = 0; i < r.dome.T.size(); ++i) row("gas" + of, "", r.dome.T[i], r.dome.P[i], r.dome.hGas[i], r.dome.sGas[i]);
        row("critical" + of, "", r.Tc, r.Pc, r.hc, r.sc);
    }
    return out;
}

// Gathers the run's curves, the rivals' domes and the measured width, then calls the figure
// module's entry; returns the reason when the module cannot be found or the entry returns nonzero,
// else nullopt; c.figure must be set.
std::optional<std::string> writeChart(const Chart& c, const EnergyDiagram& d, const std::vector<Rival>& rivals,
                                      const MeasuredWidth* measured) {
    const EnergyShownUnits u = shownUnits(c);
    EnergyChartLines lines = EnergyChartLinesOf(d, u, c.inputs.Mname, EquationName(c.equation), ReferenceKey(c.energy.reference));
    for (const Rival& rival : rivals) AddOtherDome(lines, u, rival.diagram.dome, EquationName(rival.equation));
    // On the P-h chart the measured width is drawn as h against P, on the T-s chart as s against
    // T.
    if (measured && !measured->T.empty()) {
        const bool ph = lines.ph;
        std::vector<double> x, y;
        for (std::size_t i = 0; i < measured->T.size(); ++i) {
            x.push_back(ph ? u.show('h', measured->h[i]) : u.show('s', measured->s[i]));
            y.push_back(ph ? u.show('P', measured->P[i]) : u.show('T', measured->T[i]));
        }
        lines.add("measured heat of vaporization (ChemSep)", EnergyMeasured, std::move(x), std::move(y));
    }
    EnergyChartLines::Request r = lines.request(c.figure->c_str());
    // Settings are passed only when they differ from the default; the pointer is into c, which
    // outlives the call.
    if (!c.settings.isDefault()) r.request.settings = &c.settings;
    const auto found = figureModuleEntry(EnergyEntryName);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    // A zeroed buffer in which the entry may leave its message when it returns nonzero.
    std::array<char, 1024> error{};
    if (reinterpret_cast<EnergyEntry>(std::get<void*>(found))(&r.request, error.data(), error.size()) != 0)
        return escapedText(error.data());
    return std::nullopt;
}

}  // namespace

// True for a "--type" directly followed by "P-h" or "T-s" anywhere in the line: {"--type","T-s"}
// gives true, while a "--type" in last place gives false.
bool asksEnergyDiagram(std::span<const std::string_view> args) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--type" && (args[i + 1] == "P-h" || args[i + 1] == "T-s")) return true;
    return false;
}

// A usage error prints the problem and the usage text and returns ExitUsage; any later failure
// prints one line and returns ExitRunFailed.
int runEnergyDiagram(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    Chart c;
    try {
        c = parseChart(std::vector<std::string_view>(args.begin(), args.end()));
    } catch (const UsageError& e) {
        err << program << ": " << e.problem << '\n' << cliUsage() << std::flush;
        return ExitUsage;
    }
    const auto fail = [&](const std::string& line) {
        err << program << ": " << line << '\n' << std::flush;
        return ExitRunFailed;
    };
    // Stays 0 when no translation is asked for.
    double shift = 0;  // L/mol
    if (c.translation) {
        auto made = runTranslation(*c.translation, c.inputs, c.equation);
        if (const auto* refused = std::get_if<std::string>(&made)) return fail(*refused);
        shift = std::get<VolumeTranslation>(made).c;
    }
    auto model = runEnergyModel(c.energy, c.equation, c.inputs, shift);
    if (const auto* refused = std::get_if<std::string>(&model)) return fail(*refused);
    // The lambdas capture c by reference; c lives until this function returns, after the diagram
    // is computed.
    c.request.show = [&c](char q, double x) { return shownValue(c, q, x); };
    c.request.unshow = [&c](char q, double x) { return shownUnits(c).unshow(q, x); };
    const auto diagram = ComputeEnergyDiagram(std::get<EnergyModel>(model), c.request);
    if (const auto* none = std::get_if<std::string>(&diagram)) return fail(*none);
    const EnergyDiagram& d = std::get<EnergyDiagram>(diagram);
    std::vector<Rival> rivals;
    if (!c.compare.empty()) {
        // One shift per rival, indexed like c.compare.
        const std::vector<ComparedTranslation> shifts =
            comparedTranslations(c.translation.value_or(TranslationMethod::None), c.inputs, c.compare);
        // Rivals draw only their domes, never the continuation.
        EnergyDiagramRequest domeOnly = c.request;
        domeOnly.domeOnly = true;
        domeOnly.continuation = false;
        for (std::size_t k = 0; k < c.compare.size(); ++k) {
            const std::string rival = std::string("--compare ") + EquationKey(c.compare[k]) + ": ";
            const auto rivalModel = runEnergyModel(c.energy, c.compare[k], c.inputs, shifts[k].shift.c);
            // The first rival that fails stops the run, its message prefixed with the rival's
            // option.
            if (const auto* refused = std::get_if<std::string>(&rivalModel)) return fail(rival + *refused);
            auto rivalDiagram = ComputeEnergyDiagram(std::get<EnergyModel>(rivalModel), domeOnly);
            if (const auto* none = std::get_if<std::string>(&rivalDiagram)) return fail(rival + *none);
            rivals.push_back({c.compare[k], std::move(std::get<EnergyDiagram>(rivalDiagram))});
        }
    }
    // Only the run's own dome energies are checked, after all rivals are computed.
    for (const auto* values : {&d.dome.hLiq, &d.dome.hGas, &d.dome.sLiq, &d.dome.sGas}) {
        for (const double x : *values)
            if (!std::isfinite(x)) return fail("the dome's energies are not finite: nothing written");
    }
    // The lower bound is the smaller of the diagram's Tmin and the dome's first temperature.
    if (const std::string note = extrapolationNote(c.energy, c.inputs.Mname, std::min(d.Tmin, d.dome.T.front()), d.Tmax);
        !note.empty())
        err << program << ": " << note << '\n' << std::flush;
    // A figure, when asked for, is written before any data.
    if (c.figure) {
        std::optional<MeasuredWidth> measured;
        if (c.drawMeasured) {
            measured = MeasuredDomeWidth(*c.compound, d);
            if (!measured->note.empty()) err << program << ": note: --draw measured: " << measured->note << '\n' << std::flush;
        }
        // The data follows the figure only when --output names a file; otherwise the run ends
        // after the figure.
        if (const auto reason = writeChart(c, d, rivals, measured ? &*measured : nullptr))
            return fail("cannot write " + escapedText(*c.figure) + ": " + *reason);
        // The figure stands in for the data on the standard output.
        if (!c.output) return ExitOk;
    }
    // JSON or the CSV table, built whole before anything is written.
    const std::string bytes = c.json ? jsonOf(c, d, shift, rivals) : csvOf(c, d, rivals);
    if (c.output) {
        if (const auto reason = writeWholeFile(*c.output, bytes)) return fail("cannot write " + escapedText(*c.output) + ": " + *reason);
        return ExitOk;
    }
    // The stream's state after the flush decides between success and failure.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? ExitOk : fail("cannot write the standard output");
}
