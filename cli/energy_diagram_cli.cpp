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
#include "energy_module.h"
#include "energy_options.h"
#include "equation_options.h"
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

constexpr std::string_view program = "barovane-cli";
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr std::array<std::string_view, 20> Names{
    "--type", "--substance", "--name", "--tc", "--pc", "--w", "--tinit", "--tfin", "--pinit", "--pfin",
    "--isolines", "--format", "--output", "--eos", "--units", "--temperature-unit", "--pressure-unit",
    "--volume-unit", "--molar-mass", "--figure"};

struct Line {
    std::array<std::optional<std::string>, Names.size()> given;
    std::optional<std::string> of(std::string_view name) const {
        for (std::size_t k = 0; k < Names.size(); ++k)
            if (Names[k] == name) return given[k];
        return std::nullopt;
    }
};

std::optional<std::string_view> view(const std::optional<std::string>& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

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
};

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

Chart parseChart(std::vector<std::string_view> args) {
    Chart c;
    const TranslationOption translation = takeTranslationOption(args);
    if (translation.problem) throw UsageError{*translation.problem};
    c.translation = translation.method;
    const EnergyOptions energyOptions = takeEnergyOptions(args);
    if (energyOptions.problem) throw UsageError{*energyOptions.problem};
    if (energyOptions.properties) throw UsageError{"--properties goes with V-P, V-T and T-P"};
    const ReadLine read = readLine(args, Names);
    if (!read.rest.empty()) {
        const std::string_view arg = read.rest.front();
        read.throwFirst(read.restAt.front(), arg.starts_with("-") ? "unknown option " + quotedText(arg) +
                                                                        " for the P-h and T-s diagrams"
                                                                  : "unexpected argument " + quotedText(arg));
    }
    read.throwFirst(SIZE_MAX, {});
    Line line;
    for (std::size_t k = 0; k < Names.size(); ++k)
        if (!read.values[k].empty()) line.given[k] = read.values[k].front();

    c.chart = *line.of("--type") == "P-h" ? EnergyChart::PH : EnergyChart::TS;
    if (const auto format = line.of("--format")) {
        if (*format != "csv" && *format != "json") throw UsageError{"--format: unknown format " + quotedText(*format) + " (csv or json)"};
        c.json = *format == "json";
    }
    if (const auto output = line.of("--output")) {
        if (output->empty()) throw UsageError{"--output: empty file name"};
        if (*output != "-") c.output = *output;
    }
    if (const auto figure = line.of("--figure")) {
        if (figure->empty()) throw UsageError{"--figure: empty file name"};
        if (c.output && *c.output == *figure) throw UsageError{"--figure and --output name one file"};
        c.figure = *figure;
    }
    const Compound* substance = nullptr;
    if (const auto key = line.of("--substance")) {
        substance = SubstanceLibrary::builtin().find(*key);
        if (!substance) throw UsageError{unknownSubstance(*key)};
        c.inputs.Mname = substance->name;
        c.inputs.Tc = substance->Tc;
        c.inputs.Pc = substance->Pc;
        c.inputs.w = substance->w;
    }
    if (const auto name = line.of("--name")) c.inputs.Mname = *name;
    const CliUnitsParse units = cliUnits(view(line.of("--units")), view(line.of("--temperature-unit")),
                                         view(line.of("--pressure-unit")), view(line.of("--volume-unit")),
                                         view(line.of("--molar-mass")), substance);
    if (units.problem) throw UsageError{*units.problem};
    c.units = units.units;
    for (const auto& [name, field] : {std::pair{"--tc", &RunInputs::Tc}, std::pair{"--pc", &RunInputs::Pc}}) {
        if (line.of(name)) c.inputs.*field = readValue(line, name, inputQuantity(field)->quantity, c.units);
        else if (!substance) throw UsageError{std::string("missing option ") + name + " for data type " + *line.of("--type")};
    }
    if (const auto w = line.of("--w")) {
        const auto value = readDecimal(*w);
        if (!value || !std::isfinite(*value)) throw UsageError{"--w: cannot read " + quotedText(*w) + " as a number"};
        c.inputs.w = *value;
    } else if (!substance) {
        throw UsageError{"missing option --w for data type " + *line.of("--type")};
    }
    if (!(c.inputs.Tc > 0) || !(c.inputs.Pc > 0)) throw UsageError{"--tc and --pc: the critical point must be positive"};
    if (const auto eos = line.of("--eos")) {
        const EquationParse equation = readEquationOption(*eos);
        if (equation.problem) throw UsageError{*equation.problem};
        c.equation = equation.equation;
    }
    c.request.chart = c.chart;
    c.request.Tmin = readValue(line, "--tinit", Quantity::Temperature, c.units);
    c.request.Tmax = readValue(line, "--tfin", Quantity::Temperature, c.units);
    c.request.Pmin = readValue(line, "--pinit", Quantity::Pressure, c.units);
    c.request.Pmax = readValue(line, "--pfin", Quantity::Pressure, c.units);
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
    auto settings = energySettings(energyOptions, c.inputs.Mname, c.units.molarMass);
    if (const auto* problem = std::get_if<std::string>(&settings)) throw UsageError{*problem};
    c.energy = std::get<EnergySettings>(settings);
    c.inputs.outfile = c.inputs.Mname;
    return c;
}

// A model value of quantity q (T, P, s, h, v) in the units written, and back.
double shownValue(const Chart& c, char q, double x) {
    switch (q) {
    case 'T': return c.units.show(x, Quantity::Temperature);
    case 'P': return c.units.show(x, Quantity::Pressure);
    case 'v': return c.units.show(x, Quantity::Volume);
    case 'h': return energyIn(x, *c.energy.unit, c.energy.molarMass);
    case 's': return entropyIn(x, *c.energy.unit, c.energy.molarMass);
    default: return x;
    }
}
double modelValue(const Chart& c, char q, double x) {
    switch (q) {
    case 'T': return toModel(x, *c.units.T, c.units.molarMass);
    case 'P': return toModel(x, *c.units.P, c.units.molarMass);
    case 'v': return toModel(x, *c.units.V, c.units.molarMass);
    case 'h': return energyFrom(x, *c.energy.unit, c.energy.molarMass);
    case 's': return entropyFrom(x, *c.energy.unit, c.energy.molarMass);
    default: return x;
    }
}

std::vector<double> shown(const Chart& c, char q, std::vector<double> values) {
    for (double& x : values) x = shownValue(c, q, x);
    return values;
}

void key(std::string& out, std::string_view k, bool first = false) {
    if (!first) out += ',';
    appendJsonString(out, k);
    out += ':';
}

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

std::string jsonOf(const Chart& c, const EnergyDiagram& d, double shift) {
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
    key(out, "dome");
    out += '{';
    const auto arrays = [&](std::initializer_list<std::tuple<const char*, char, const std::vector<double>*>> list) {
        bool first = true;
        for (const auto& [name, q, values] : list) {
            key(out, name, first);
            first = false;
            appendJsonArray(out, shown(c, q, *values));
        }
    };
    arrays({{"T", 'T', &d.dome.T}, {"P", 'P', &d.dome.P}, {"hLiq", 'h', &d.dome.hLiq}, {"hGas", 'h', &d.dome.hGas},
            {"sLiq", 's', &d.dome.sLiq}, {"sGas", 's', &d.dome.sGas}});
    out += '}';
    key(out, "critical");
    out += '{';
    bool first = true;
    for (const auto& [name, q, x] : {std::tuple{"T", 'T', d.Tc}, {"P", 'P', d.Pc}, {"h", 'h', d.hc}, {"s", 's', d.sc}}) {
        key(out, name, first);
        first = false;
        appendJsonNumber(out, shownValue(c, q, x));
    }
    out += '}';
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
        arrays({{"T", 'T', &line.T}, {"P", 'P', &line.P}, {"h", 'h', &line.h}, {"s", 's', &line.s}});
        out += '}';
    }
    out += "]}\n";
    return out;
}

std::string number(double x) {
    std::string out;
    appendJsonNumber(out, x);
    return out == "null" ? std::string() : out;
}

// One long table: a row per point, each curve named in its first columns.
std::string csvOf(const Chart& c, const EnergyDiagram& d) {
    std::string out = "\xEF\xBB\xBF";  // as the data file: UTF-8 with its mark
    out += "curve,value," + columnName("Temperature", Quantity::Temperature, c.units) + "," +
           columnName("Pressure", Quantity::Pressure, c.units) + ",Enthalpy(" + std::string(c.energy.unit->name) +
           "),Entropy(" + std::string(c.energy.unit->entropyName) + ")\n";
    const auto row = [&](std::string_view curve, const std::string& value, double T, double P, double h, double s) {
        out += std::string(curve) + "," + value + "," + number(shownValue(c, 'T', T)) + "," +
               number(shownValue(c, 'P', P)) + "," + number(shownValue(c, 'h', h)) + "," + number(shownValue(c, 's', s)) +
               "\n";
    };
    for (std::size_t i = 0; i < d.dome.T.size(); ++i) row("liquid", "", d.dome.T[i], d.dome.P[i], d.dome.hLiq[i], d.dome.sLiq[i]);
    for (std::size_t i = 0; i < d.dome.T.size(); ++i) row("gas", "", d.dome.T[i], d.dome.P[i], d.dome.hGas[i], d.dome.sGas[i]);
    row("critical", "", d.Tc, d.Pc, d.hc, d.sc);
    for (const Isoline& line : d.isolines) {
        const std::string value = number(line.label);
        for (std::size_t i = 0; i < line.T.size(); ++i)
            row(std::string(1, line.quantity), value, line.T[i], line.P[i], line.h[i], line.s[i]);
    }
    return out;
}

// The unit a family's label and axis carry.
std::string unitOf(const Chart& c, char q) {
    switch (q) {
    case 'T': return std::string(c.units.T->name);
    case 'P': return std::string(c.units.P->name);
    case 'v': return std::string(c.units.V->name);
    case 'h': return std::string(c.energy.unit->name);
    case 's': return std::string(c.energy.unit->entropyName);
    default: return {};
    }
}

const char* familyName(char q) {
    switch (q) {
    case 'T': return "isotherms";
    case 'P': return "isobars";
    case 's': return "isentropes";
    case 'h': return "isenthalps";
    case 'v': return "isochores";
    default: return "quality";
    }
}

std::optional<std::string> writeChart(const Chart& c, const EnergyDiagram& d) {
    const bool ph = c.chart == EnergyChart::PH;
    // x and y of the chart in the units shown.
    const auto xy = [&](const std::vector<double>& T, const std::vector<double>& P, const std::vector<double>& h,
                        const std::vector<double>& s) {
        return ph ? std::pair{shown(c, 'h', h), shown(c, 'P', P)} : std::pair{shown(c, 's', s), shown(c, 'T', T)};
    };
    std::vector<std::vector<double>> xs, ys;
    std::vector<std::string> labels;
    std::vector<int> families;
    std::string letters;
    const auto curve = [&](int family, std::string label, std::pair<std::vector<double>, std::vector<double>> points) {
        xs.push_back(std::move(points.first));
        ys.push_back(std::move(points.second));
        labels.push_back(std::move(label));
        families.push_back(family);
    };
    curve(-1, {}, xy(d.dome.T, d.dome.P, d.dome.hLiq, d.dome.sLiq));
    curve(-1, {}, xy(d.dome.T, d.dome.P, d.dome.hGas, d.dome.sGas));
    for (const Isoline& line : d.isolines) {
        std::size_t family = letters.find(line.quantity);
        if (family == std::string::npos) {
            family = letters.size();
            letters += line.quantity;
        }
        const std::string label = line.quantity == 'x' ? "x = " + number(line.label) : number(line.label) + " " + unitOf(c, line.quantity);
        curve(static_cast<int>(family), label, xy(line.T, line.P, line.h, line.s));
    }
    std::vector<const char*> names;
    for (const char q : letters) names.push_back(familyName(q));
    // The dome whole and the hot end beside it.
    const double ylo = ph ? shownValue(c, 'P', d.Pmin) : shownValue(c, 'T', d.Tmin);
    const double yhi = ph ? shownValue(c, 'P', d.Pmax) : shownValue(c, 'T', d.Tmax);
    double xlo = INFINITY, xhi = -INFINITY;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (families[k] >= 0 && letters[static_cast<std::size_t>(families[k])] != (ph ? 'T' : 'P')) continue;
        for (std::size_t i = 0; i < xs[k].size(); ++i) {
            if (!(ys[k][i] >= std::min(ylo, yhi) && ys[k][i] <= std::max(ylo, yhi))) continue;
            xlo = std::min(xlo, xs[k][i]);
            xhi = std::max(xhi, xs[k][i]);
        }
    }
    const double pad = 0.03 * (xhi - xlo);
    std::vector<EnergyFigureCurve> curves;
    for (std::size_t k = 0; k < xs.size(); ++k)
        curves.push_back({families[k], labels[k].c_str(), xs[k].data(), ys[k].data(), xs[k].size()});
    const std::string title = c.inputs.Mname + ": " + EquationName(c.equation) + ", " + (ph ? "P-h" : "T-s") +
                              " (reference: " + ReferenceKey(c.energy.reference) + ")";
    const std::string xLabel = ph ? "h (" + unitOf(c, 'h') + ")" : "s (" + unitOf(c, 's') + ")";
    const std::string yLabel = ph ? "P (" + unitOf(c, 'P') + ")" : "T (" + unitOf(c, 'T') + ")";
    const EnergyFigureRequest request{title.c_str(), xLabel.c_str(), yLabel.c_str(), ph,
                                      xlo - pad, xhi + pad, std::min(ylo, yhi), std::max(ylo, yhi),
                                      ph ? shownValue(c, 'h', d.hc) : shownValue(c, 's', d.sc),
                                      ph ? shownValue(c, 'P', d.Pc) : shownValue(c, 'T', d.Tc),
                                      names.data(), names.size(), curves.data(), curves.size(), c.figure->c_str()};
    const auto found = figureModuleEntry(EnergyEntryName);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    std::array<char, 1024> error{};
    if (reinterpret_cast<EnergyEntry>(std::get<void*>(found))(&request, error.data(), error.size()) != 0)
        return escapedText(error.data());
    return std::nullopt;
}

}  // namespace

bool asksEnergyDiagram(std::span<const std::string_view> args) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--type" && (args[i + 1] == "P-h" || args[i + 1] == "T-s")) return true;
    return false;
}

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
    double shift = 0;  // L/mol
    if (c.translation) {
        auto made = runTranslation(*c.translation, c.inputs, c.equation);
        if (const auto* refused = std::get_if<std::string>(&made)) return fail(*refused);
        shift = std::get<VolumeTranslation>(made).c;
    }
    auto model = runEnergyModel(c.energy, c.equation, c.inputs, shift);
    if (const auto* refused = std::get_if<std::string>(&model)) return fail(*refused);
    c.request.show = [&c](char q, double x) { return shownValue(c, q, x); };
    c.request.unshow = [&c](char q, double x) { return modelValue(c, q, x); };
    const auto diagram = ComputeEnergyDiagram(std::get<EnergyModel>(model), c.request);
    if (const auto* none = std::get_if<std::string>(&diagram)) return fail(*none);
    const EnergyDiagram& d = std::get<EnergyDiagram>(diagram);
    for (const auto* values : {&d.dome.hLiq, &d.dome.hGas, &d.dome.sLiq, &d.dome.sGas}) {
        for (const double x : *values)
            if (!std::isfinite(x)) return fail("the dome's energies are not finite: nothing written");
    }
    if (const std::string note = extrapolationNote(c.energy, c.inputs.Mname, std::min(d.Tmin, d.dome.T.front()), d.Tmax);
        !note.empty())
        err << program << ": " << note << '\n' << std::flush;
    if (c.figure) {
        if (const auto reason = writeChart(c, d)) return fail("cannot write " + escapedText(*c.figure) + ": " + *reason);
        // The figure stands in for the data on the standard output.
        if (!c.output) return ExitOk;
    }
    const std::string bytes = c.json ? jsonOf(c, d, shift) : csvOf(c, d);
    if (c.output) {
        if (const auto reason = writeWholeFile(*c.output, bytes)) return fail("cannot write " + escapedText(*c.output) + ": " + *reason);
        return ExitOk;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? ExitOk : fail("cannot write the standard output");
}
