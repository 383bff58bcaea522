// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_core.h"

#include <CLI/CLI.hpp>
#include <tbb/global_control.h>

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
#include "data_file.h"
#include "equation_options.h"
#include "equation_runs.h"
#include "family_table.h"
#include "figure_output.h"
#include "figure_settings_args.h"
#include "json_text.h"
#include "number_reader.h"
#include "number_text.h"
#include "overlay_json.h"
#include "progress_line.h"
#include "run_translation.h"
#include "run_units.h"
#include "run_driver.h"
#include "substance_library.h"
#include "utf8_text.h"
#include "value_list.h"
#include "whole_file.h"

namespace {

constexpr std::string_view program = "barovane-cli";

constexpr std::string_view usageText =
    "usage: barovane-cli --type V-P|V-T|T-P (--substance NAME|CAS | --tc K --pc ATM --w W) [--name NAME]\n"
    "         (--tin K --pinit ATM --pfin ATM | --pin ATM --tinit K --tfin K | --vin L --tinit K --tfin K)\n"
    "         --div N [--format csv|json [--overlays]] [--output FILE] [--threads N] [--quiet]\n"
    "         [--figure FILE [--draw LIST] [--log-volume] [--log-pressure]\n"
    "          [--figure-size 16:9|4:3|WxH] [--font-scale X] [--line-width X] [--no-markers] [--title [TEXT]]]\n"
    "         [--eos pr|pr78|srk|rk|vdw] [--compare LIST]\n"
    "         [--units classic|si|ksi|eur|us] [--temperature-unit U] [--pressure-unit U]\n"
    "         [--volume-unit U] [--molar-mass G_PER_MOL]\n"
    "       barovane-cli --list-substances [TEXT] [--format text|json]\n"
    "       barovane-cli --against-measured NAME|CAS|all [--translation none|peneloux|fitted]\n"
    "         [--format text|json|csv] [--output FILE] [--figure FILE] [--eos LIST]\n"
    "       barovane-cli --help | --version\n";

constexpr std::string_view helpDetails =
    "\n"
    "Computes one Peng-Robinson diagram of a pure substance and writes its data.\n"
    "  --type    V-P isotherm (--tin, --pinit, --pfin), V-T isobar (--pin, --tinit,\n"
    "            --tfin) or T-P isochore (--vin, --tinit, --tfin)\n"
    "  --tc --pc --w   critical temperature (K), critical pressure (atm), acentric factor\n"
    "  --tin --tinit --tfin   temperatures (K); --pin --pinit --pfin   pressures (atm);\n"
    "  --vin     molar volume (L/mol)\n"
    "            --tin, --pin or --vin, the constant of the data type, may hold a\n"
    "            list, 150,170,190.6, or a range FROM:TO:COUNT, 150:200:6: one run\n"
    "            per value (at most 100); json then writes an array of the runs'\n"
    "            objects, csv one table with the value as its first column, and\n"
    "            --figure draws every run on one chart, the last one in black\n"
    "  --substance   name or CAS number of a compound of the built-in library: its\n"
    "            name, Tc, Pc and w; --tc, --pc, --w or --name given as well\n"
    "            replace that value\n"
    "  --name    material name (default empty)\n"
    "  --div     number of intervals: each series has div + 1 points\n"
    "  --format  csv: the data file of Export Data (default); json: one JSON object\n"
    "  --overlays  with --format json, add the model's critical point, saturation\n"
    "            dome and spinodal; for V-P the isotherm's loop through the\n"
    "            two-phase range with its two equal areas (L atm/mol); for T-P the\n"
    "            library's measured vapour pressure of the compound --name names\n"
    "  --output  write to FILE, replacing it all at once, and only when the run has\n"
    "            no error (default, or FILE -: the standard output)\n"
    "  --threads N   compute on N threads (default: all cores); the results are\n"
    "            the same with any number\n"
    "  --quiet   no progress line (one is drawn on a terminal for runs longer than\n"
    "            half a second)\n"
    "  --figure  write the chart to FILE as Save Fig does, the format by its\n"
    "            extension: png, jpg, tif (400 dpi), pdf or svg; the data then goes\n"
    "            only to --output; no display needed\n"
    "  --draw    with --figure, switch on overlays: all, or a comma list of loop,\n"
    "            areas, dome, spinodal, critical, measured (those of the data type)\n"
    "  --log-volume --log-pressure   with --figure, a logarithmic volume (V-P,\n"
    "            V-T) or pressure (V-P, T-P) axis\n"
    "  --eos     the equation of state: pr Peng-Robinson (default), pr78\n"
    "            Peng-Robinson 1978, srk Soave-Redlich-Kwong, rk Redlich-Kwong or\n"
    "            vdw van der Waals; json then names it in \"equation\", and the\n"
    "            overlays are its own\n"
    "  --compare   a comma list of other equations computed over the same range:\n"
    "            json adds their runs in \"compare\", --figure draws their curves\n"
    "  Units     every value may carry its unit, with or without a space: 25degC,\n"
    "            1 bar, 150:200:6 K, \"1 bar, 5 bar\"; temperature K, degC (C, °C),\n"
    "            degF (F, °F), R; pressure atm, Pa, kPa, MPa, bar, mbar, psi, psia,\n"
    "            mmHg, torr; molar volume L/mol, m3/mol, cm3/mol, mL/mol, m3/kmol,\n"
    "            ft3/lbmol, and per mass m3/kg, L/kg, cm3/g (these need the molar\n"
    "            mass); without a unit: K, atm, L/mol\n"
    "  --units   the units written: classic K, atm, L/mol (default); si K, Pa,\n"
    "            m3/mol; ksi K, kPa, L/mol; eur degC, bar, L/mol; us degF, psia,\n"
    "            ft3/lbmol; --temperature-unit, --pressure-unit, --volume-unit\n"
    "            then change one quantity; the data file's header and json's\n"
    "            \"units\" name them, and --figure's axes show them\n"
    "  --molar-mass  g/mol, for volumes per mass (default: the library's for\n"
    "            --substance)\n"
    "  --figure-size   with --figure, the figure's size for a slide: 16:9 (8 x 4.5\n"
    "            in), 4:3 (6 x 4.5 in) or WxH in inches, 2 to 20 (default 6x5)\n"
    "  --font-scale X   with --figure, every text X times its size (0.5 to 4)\n"
    "  --line-width X   with --figure, the run's curve X pt wide (0.25 to 10;\n"
    "            default 1.5), the other curves in proportion\n"
    "  --no-markers   with --figure, the run's curve without its point markers\n"
    "  --title [TEXT]   with --figure, a title over the chart: TEXT, or the run's\n"
    "            substance and constant as the legend names it (\"Methane, 152.0 K\")\n"
    "  --list-substances   the library's compounds whose name, formula or CAS\n"
    "            number contains TEXT (all without it), best matches first: name,\n"
    "            molecular formula, structure formula, CAS, Tc (K), Pc (atm), w and\n"
    "            whether a vapour-pressure correlation exists; as a table, or as a\n"
    "            JSON array with --format json\n"
    "  --against-measured   how far Peng-Robinson is from the library's measured\n"
    "            vapour pressure, saturated-liquid volume (also translated) and\n"
    "            heat of vaporization of a compound, at 50 temperatures from\n"
    "            0.4 Tc to 0.95 Tc inside each correlation's range: AAD, largest\n"
    "            and mean deviation in per cent; all: one row per compound with\n"
    "            each AAD; --figure draws the deviation against T/Tc; --eos LIST\n"
    "            (pr, pr78, srk, rk, vdw): a column per equation and the best\n"
    "            per property\n"
    "  --translation   the model's volumes as V - c, c by Peneloux or fitted to\n"
    "            the measured liquid at 0.7 Tc (default none)\n"
    "Exit status: 0 run without error, 1 run with error or output not written\n"
    "(--list-substances: nothing matched), 2 arguments not understood.\n";

enum class Kind { Decimal, Whole, Name, Type, Format, Output, Substance, Threads, Figure, Draw, Equation, Compare, Units };

// Bits of the data types an option belongs to; 0 for options of every type.
constexpr unsigned typeBit(int typeSelect) { return 1u << typeSelect; }
constexpr unsigned anyType = 0;

struct OptionRule {
    std::string_view name;
    Kind kind;
    unsigned types;
    double RunInputs::*field = nullptr;  // for Kind::Decimal
    bool fromSubstance = false;          // --substance supplies it
};

// In the order that missing and unreadable values are reported.
constexpr std::array<OptionRule, 26> options{{
    {"--type", Kind::Type, anyType},
    {"--substance", Kind::Substance, anyType},
    {"--name", Kind::Name, anyType},
    {"--tc", Kind::Decimal, anyType, &RunInputs::Tc, true},
    {"--pc", Kind::Decimal, anyType, &RunInputs::Pc, true},
    {"--w", Kind::Decimal, anyType, &RunInputs::w, true},
    {"--tin", Kind::Decimal, typeBit(VP), &RunInputs::Tin},
    {"--pinit", Kind::Decimal, typeBit(VP), &RunInputs::Pinit},
    {"--pfin", Kind::Decimal, typeBit(VP), &RunInputs::Pfin},
    {"--pin", Kind::Decimal, typeBit(VT), &RunInputs::Pin},
    {"--vin", Kind::Decimal, typeBit(TP), &RunInputs::Vin},
    {"--tinit", Kind::Decimal, typeBit(VT) | typeBit(TP), &RunInputs::Tinit},
    {"--tfin", Kind::Decimal, typeBit(VT) | typeBit(TP), &RunInputs::Tfin},
    {"--div", Kind::Whole, anyType},
    {"--format", Kind::Format, anyType},
    {"--output", Kind::Output, anyType},
    {"--threads", Kind::Threads, anyType},
    {"--figure", Kind::Figure, anyType},
    {"--draw", Kind::Draw, anyType},
    {"--eos", Kind::Equation, anyType},
    {"--compare", Kind::Compare, anyType},
    {"--units", Kind::Units, anyType},
    {"--temperature-unit", Kind::Units, anyType},
    {"--pressure-unit", Kind::Units, anyType},
    {"--volume-unit", Kind::Units, anyType},
    {"--molar-mass", Kind::Units, anyType},
}};

struct UsageError {
    std::string problem;
};

// A command line as CLI11 read it. Positions are indices into the line.
struct ReadLine {
    std::vector<std::vector<std::string>> values;  // one list per name, in the order given
    std::vector<std::size_t> firstAt;               // where each name first stands; SIZE_MAX if absent
    std::vector<std::string> rest;                  // the arguments no option took, in order
    std::vector<std::size_t> restAt;                // where each of them stands
    std::optional<std::pair<std::size_t, std::string>> problem;  // the first option given twice or without a value

    // Throws the problem, or `other` standing at `at`, whichever stands first.
    void throwFirst(std::size_t at, const std::string& other) const {
        if (problem && problem->first <= at) throw UsageError{problem->second};
        if (at != SIZE_MAX) throw UsageError{other};
        if (problem) throw UsageError{problem->second};
    }
};

// Reads `args` with CLI11. Each of `names` takes the one argument after it,
// whatever it looks like, except `textOption`, which takes the next one only
// when it does not start with "--". An option given twice, or whose value
// starts with "--" (the next option: its value was left out), is a problem.
ReadLine readLine(std::span<const std::string_view> args, std::span<const std::string_view> names,
                  std::string_view textOption = {}) {
    CLI::App app;
    app.set_help_flag();  // --help is answered before any reading
    app.allow_extras();   // the caller says why an argument does not belong
    std::vector<CLI::Option*> handles;
    for (const std::string_view name : names) {
        CLI::Option* option = app.add_option(std::string(name))
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                  ->allow_extra_args(false);
        option->expected(name == textOption ? 0 : 1, 1);
        handles.push_back(option);
    }

    ReadLine read;
    read.values.resize(names.size());
    read.firstAt.assign(names.size(), SIZE_MAX);
    std::vector<std::vector<std::size_t>> at(names.size());
    // CLI11 would also take "--name=value", and "--" as the end of the
    // options, which the program never did: such an argument where an option
    // stands is one that does not belong. The
    // optional text goes to CLI11 in that form, so that it may look like
    // anything but an option, as it always could.
    std::vector<std::string> line;
    std::vector<std::size_t> leftAt;  // where each argument CLI11 may leave stands
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto k = static_cast<std::size_t>(std::find(names.begin(), names.end(), arg) - names.begin());
        if (k < names.size()) {
            at[k].push_back(i);
            line.emplace_back(arg);
            if (arg == textOption) {
                if (i + 1 < args.size() && !args[i + 1].starts_with("--")) line.back() += "=" + std::string(args[++i]);
            } else if (i + 1 < args.size()) {
                line.emplace_back(args[++i]);
            }
        } else if (arg == "--" || (arg.starts_with("--") && arg.find('=') != std::string_view::npos)) {
            read.rest.emplace_back(arg);
            read.restAt.push_back(i);
        } else {
            line.emplace_back(arg);
            leftAt.push_back(i);
        }
    }
    std::reverse(line.begin(), line.end());  // CLI11 reads from the back
    try {
        app.parse(line);
    } catch (const CLI::ParseError&) {
        // Only an option at the very end can lack the value it needs; given
        // before, it is one given twice first.
        const auto k = static_cast<std::size_t>(std::find(names.begin(), names.end(), args.back()) - names.begin());
        const bool twice = k < names.size() && at[k].size() > 1;
        read.problem.emplace(args.size() - 1,
                             "option " + escapedText(args.back()) + (twice ? " given twice" : " needs a value"));
    }

    std::vector<std::size_t> seen(names.size(), 0);
    const auto note = [&](std::size_t where, std::string what) {
        if (!read.problem || where < read.problem->first) read.problem.emplace(where, std::move(what));
    };
    for (const CLI::Option* option : app.parse_order()) {
        const auto k = static_cast<std::size_t>(std::find(handles.begin(), handles.end(), option) - handles.begin());
        const std::string& value = option->results()[seen[k]];
        const std::size_t where = at[k][seen[k]];
        if (++seen[k] == 2) note(where, "option " + std::string(names[k]) + " given twice");
        if (names[k] != textOption && value.starts_with("--")) {
            note(where, "option " + std::string(names[k]) + " needs a value");
        }
        read.values[k].push_back(value);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!at[k].empty()) read.firstAt[k] = at[k].front();
    }
    // What CLI11 left, in order, stands where the walk above put it.
    std::vector<std::string> left = app.remaining();
    for (std::size_t j = 0; j < left.size() && j < leftAt.size(); ++j) {
        const auto position = std::upper_bound(read.restAt.begin(), read.restAt.end(), leftAt[j]) - read.restAt.begin();
        read.rest.insert(read.rest.begin() + position, std::move(left[j]));
        read.restAt.insert(read.restAt.begin() + position, leftAt[j]);
    }
    return read;
}

std::string unknownSubstance(std::string_view key) {
    std::string problem = "--substance: no substance named " + quotedText(key) + " in the library";
    const auto near = SubstanceLibrary::builtin().closeMatches(key, 5);
    for (std::size_t i = 0; i < near.size(); ++i) {
        problem += (i == 0 ? "; close matches: " : ", ") + near[i]->name;
    }
    return problem + " (see --list-substances)";
}

// Columns of the list, padded to the widest entry.
std::string substanceTable(const std::vector<const Compound*>& found) {
    // The molecular formula as the window shows it, the structure beside it.
    std::vector<std::array<std::string, 8>> rows;
    rows.push_back({"name", "formula", "structure", "CAS", "Tc (K)", "Pc (atm)", "w", "vapour pressure"});
    for (const Compound* s : found) {
        rows.push_back({s->name, s->hill, s->formula, s->cas, numberText(s->Tc), numberText(s->Pc), numberText(s->w),
                        s->vapourPressure ? "yes" : "no"});
    }
    std::array<std::size_t, 8> width{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            if (c + 1 < row.size()) text.append(width[c] - row[c].size() + 2, ' ');
        }
        text += '\n';
    }
    return text;
}

std::string substanceJson(const std::vector<const Compound*>& found) {
    std::string text = "[";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Compound& s = *found[i];
        text += i == 0 ? "{\"name\":" : ",{\"name\":";
        appendJsonString(text, s.name);
        text += ",\"formula\":";
        appendJsonString(text, s.hill);
        text += ",\"structure\":";
        appendJsonString(text, s.formula);
        text += ",\"cas\":";
        appendJsonString(text, s.cas);
        text += ",\"Tc\":";
        appendJsonNumber(text, s.Tc);
        text += ",\"Pc\":";
        appendJsonNumber(text, s.Pc);
        text += ",\"w\":";
        appendJsonNumber(text, s.w);
        text += s.vapourPressure ? ",\"vapourPressure\":true}" : ",\"vapourPressure\":false}";
    }
    text += "]\n";
    return text;
}

struct ListRequest {
    std::string text;
    bool json = false;
};

// --list-substances [TEXT] [--format text|json], nothing else.
ListRequest parseList(std::span<const std::string_view> args) {
    constexpr std::array<std::string_view, 2> names{"--list-substances", "--format"};
    const ReadLine read = readLine(args, names, names[0]);
    ListRequest request;
    if (!read.values[0].empty()) request.text = read.values[0].front();
    // Each problem in the order it stands in the line.
    std::size_t badFormatAt = SIZE_MAX;
    if (!read.values[1].empty()) {
        const std::string_view format = read.values[1].front();
        if (format != "text" && format != "json") badFormatAt = read.firstAt[1];
        request.json = format == "json";
    }
    const std::size_t strayAt = read.restAt.empty() ? SIZE_MAX : read.restAt.front();
    if (strayAt < badFormatAt) {
        const std::string_view arg = read.rest.front();
        read.throwFirst(strayAt, (arg.starts_with("-") ? "option " + escapedText(arg) : "argument " + quotedText(arg)) +
                                     " does not go with --list-substances");
    }
    read.throwFirst(badFormatAt, badFormatAt == SIZE_MAX ? std::string()
                                                           : "--format: unknown format " +
                                                                 quotedText(read.values[1].front()) +
                                                                 " for --list-substances (text or json)");
    return request;
}

std::optional<int> typeFromLabel(std::string_view label) {
    for (int type : {VP, VT, TP}) {
        if (label == dataTypeLabel(type)) return type;
    }
    return std::nullopt;
}

bool isRequired(const OptionRule& rule, int typeSelect, bool haveSubstance) {
    switch (rule.kind) {
    case Kind::Decimal:
        if (haveSubstance && rule.fromSubstance) return false;
        return rule.types == anyType || (rule.types & typeBit(typeSelect)) != 0;
    case Kind::Whole:
    case Kind::Type: return true;
    default: return false;
    }
}

// --tin, --pin or --vin: the constant of the data type, which may be a list.
bool isFamilyConstant(const OptionRule& rule, int typeSelect) {
    return rule.kind == Kind::Decimal && rule.types == typeBit(typeSelect) &&
           (rule.field == &RunInputs::Tin || rule.field == &RunInputs::Pin || rule.field == &RunInputs::Vin);
}

struct Request {
    RunInputs inputs;
    bool json = false;
    bool overlays = false;
    std::optional<std::string> output;
    int threads = 0;  // 0: all cores
    std::optional<std::string> figure;  // --figure's FILE
    std::optional<std::string> draw;    // --draw's LIST
    // The values of --tin, --pin or --vin when given as a list or a range:
    // one run each. Empty for a single value.
    std::vector<double> family;
    Equation equation = Equation::PengRobinson;  // --eos
    std::vector<Equation> compare;               // --compare
    UnitSystem units;  // of the output; the inputs' are typed with them
};

// The switches, options without a value.
constexpr std::string_view overlaysSwitch = "--overlays";
constexpr std::string_view quietSwitch = "--quiet";
constexpr std::string_view logVolumeSwitch = "--log-volume";
constexpr std::string_view logPressureSwitch = "--log-pressure";

Request parse(std::span<const std::string_view> args) {
    std::array<std::string_view, options.size()> names;
    for (std::size_t k = 0; k < options.size(); ++k) names[k] = options[k].name;
    const ReadLine read = readLine(args, names);
    if (!read.rest.empty()) {
        const std::string_view arg = read.rest.front();
        read.throwFirst(read.restAt.front(), arg.starts_with("-") ? "unknown option " + quotedText(arg)
                                                                 : "unexpected argument " + quotedText(arg));
    }
    read.throwFirst(SIZE_MAX, {});
    std::array<std::optional<std::string_view>, options.size()> given;
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (!read.values[k].empty()) given[k] = read.values[k].front();
    }

    const auto valueOf = [&](Kind kind) {
        for (std::size_t k = 0; k < options.size(); ++k) {
            if (options[k].kind == kind) return given[k];
        }
        return std::optional<std::string_view>{};
    };

    Request request;
    RunInputs& in = request.inputs;
    const auto typeText = valueOf(Kind::Type);
    if (!typeText) throw UsageError{"missing option --type"};
    const auto type = typeFromLabel(*typeText);
    if (!type) throw UsageError{"--type: unknown data type " + quotedText(*typeText) + " (V-P, V-T or T-P)"};
    in.TypeSelect = *type;

    if (const auto format = valueOf(Kind::Format)) {
        if (*format != "csv" && *format != "json") {
            throw UsageError{"--format: unknown format " + quotedText(*format) + " (csv or json)"};
        }
        request.json = *format == "json";
    }
    if (const auto output = valueOf(Kind::Output)) {
        if (output->empty()) throw UsageError{"--output: empty file name"};
        if (*output != "-") request.output = std::string(*output);
    }

    for (std::size_t k = 0; k < options.size(); ++k) {
        const OptionRule& rule = options[k];
        if (given[k] && rule.types != anyType && (rule.types & typeBit(in.TypeSelect)) == 0) {
            throw UsageError{"option " + std::string(rule.name) + " does not belong to data type " +
                             std::string(*typeText)};
        }
    }
    const Compound* substance = nullptr;
    if (const auto key = valueOf(Kind::Substance)) {
        substance = SubstanceLibrary::builtin().find(*key);
        if (!substance) throw UsageError{unknownSubstance(*key)};
        in.Mname = substance->name;
        in.Tc = substance->Tc;
        in.Pc = substance->Pc;
        in.w = substance->w;
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (!given[k] && isRequired(options[k], in.TypeSelect, substance != nullptr)) {
            throw UsageError{"missing option " + std::string(options[k].name) + " for data type " +
                             std::string(*typeText)};
        }
    }

    const auto unitOption = [&](std::string_view name) {
        return given[static_cast<std::size_t>(std::find_if(options.begin(), options.end(), [&](const OptionRule& r) {
                                                    return r.name == name;
                                                }) - options.begin())];
    };
    CliUnitsParse units = cliUnits(unitOption("--units"), unitOption("--temperature-unit"), unitOption("--pressure-unit"),
                                   unitOption("--volume-unit"), unitOption("--molar-mass"), substance);
    if (units.problem) throw UsageError{*units.problem};
    request.units = units.units;
    const double molarMass = units.units.molarMass;  // g/mol, for volumes per mass
    for (std::size_t k = 0; k < options.size(); ++k) {
        const OptionRule& rule = options[k];
        if (!given[k]) continue;
        const std::string_view text = *given[k];
        if (rule.kind == Kind::Decimal) {
            const QuantityRead typed = readField(rule.field, text, molarMass);
            const auto value = typed.value;
            if (!value && isFamilyConstant(rule, in.TypeSelect)) {
                // The constant of the data type may be a list or a range.
                ValueList list = readFieldList(rule.field, text, molarMass);
                if (!list.values.empty()) {
                    request.family = std::move(list.values);
                    in.*rule.field = request.family.back();
                    continue;
                }
                if (text.find_first_of(",:") != std::string_view::npos) {
                    throw UsageError{std::string(rule.name) + ": " + quotedText(text) + " " + list.problem};
                }
            }
            if (!typed.problem.empty()) throw UsageError{std::string(rule.name) + ": " + quotedText(text) + " " + typed.problem};
            if (!value) throw UsageError{std::string(rule.name) + ": cannot read " + quotedText(text) + " as a number"};
            in.*rule.field = *value;
        } else if (rule.kind == Kind::Whole) {
            const auto value = readWhole(text);
            if (!value) {
                throw UsageError{std::string(rule.name) + ": cannot read " + quotedText(text) + " as a whole number"};
            }
            in.div = *value;
        } else if (rule.kind == Kind::Name) {
            in.Mname = std::string(text);
        } else if (rule.kind == Kind::Threads) {
            const auto value = readWhole(text);
            if (!value || *value < 1 || *value > 4096) {
                throw UsageError{std::string(rule.name) + ": " + quotedText(text) + " is not a number of threads from 1 to 4096"};
            }
            request.threads = static_cast<int>(*value);
        } else if (rule.kind == Kind::Figure) {
            request.figure = std::string(text);
        } else if (rule.kind == Kind::Draw) {
            request.draw = std::string(text);
        } else if (rule.kind == Kind::Equation) {
            const EquationParse equation = readEquationOption(text);
            if (equation.problem) throw UsageError{*equation.problem};
            request.equation = equation.equation;
        } else if (rule.kind == Kind::Compare) {
            CompareParse compare = readCompareOption(text, request.equation);
            if (compare.problem) throw UsageError{*compare.problem};
            request.compare = std::move(compare.equations);
        }
    }
    in.outfile = in.Mname + "(" + dataTypeLabel(in.TypeSelect) + ")";
    return request;
}

}  // namespace

std::string_view cliUsage() { return usageText; }

// The usage error's one line, then the usage.
static int usageError(std::ostream& err, const std::string& problem) {
    err << program << ": " << problem << '\n' << usageText << std::flush;
    return ExitUsage;
}

// False, with the reason on err, when the standard output took not all of bytes.
static bool writeStandardOutput(std::ostream& out, std::ostream& err, std::string_view bytes) {
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (out) return true;
    // The stream keeps no reason; the failed write(2) left it in errno.
    const int error = errno;
    err << program << ": cannot write the standard output";
    if (error != 0) err << ": " << std::strerror(error);
    err << '\n' << std::flush;
    return false;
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
static DiagramRun computeRun(const RunInputs& in, bool showProgress, std::ostream& err,
                             Equation equation = Equation::PengRobinson) {
    RunProgress progress;
    std::ostringstream lines;
    std::optional<ProgressLine> line;
    if (showProgress) line.emplace(err, progress);
    DiagramRun run = RunEquationDiagram(equation, in, lines, &progress);
    line.reset();
    err << lines.str() << std::flush;
    return run;
}

// The runs of --compare's equations with the run's inputs; `failed` set when one failed.
static std::vector<DiagramRun> computeCompared(const Request& request, const RunInputs& in, bool showProgress,
                                               std::ostream& err, bool& failed) {
    std::vector<DiagramRun> runs;
    for (Equation equation : request.compare) {
        runs.push_back(computeRun(in, showProgress, err, equation));
        failed = failed || runs.back().state.ErrorFlag != 0;
    }
    return runs;
}

// The run's JSON object, with its overlays when asked for.
static std::string runJson(const Request& request, const DiagramRun& run, const std::vector<DiagramRun>& compared = {}) {
    const RunInputs& in = request.inputs;
    std::string bytes = request.units.classic() ? jsonText(in.TypeSelect, in.Mname, run.state)
                                                : jsonText(in.TypeSelect, in.Mname, shownState(in.TypeSelect, run.state, request.units));
    // The equation follows the name; the members below go before the closing "}\n".
    if (request.equation != Equation::PengRobinson) {
        bytes.insert(bytes.find(",\"error\":"), equationMember(request.equation));
    }
    if (request.overlays) {
        bytes.insert(bytes.size() - 2, overlayJsonMembers(in.TypeSelect, run, request.equation, request.units));
    }
    if (!request.compare.empty()) {
        bytes.insert(bytes.size() - 2,
                     compareMember(in.TypeSelect, request.compare, compared, request.overlays, request.units));
    }
    bytes.insert(bytes.size() - 2, jsonUnitsMember(request.units));
    return bytes;
}

// Writes the bytes to --output or the standard output; false, with the
// reason on err, when they could not be written.
static bool deliver(const Request& request, const std::string& bytes, std::ostream& out, std::ostream& err) {
    if (request.output) {
        if (const auto reason = writeWholeFile(*request.output, bytes)) {
            err << program << ": cannot write " << escapedText(*request.output) << ": " << *reason << '\n' << std::flush;
            return false;
        }
        return true;
    }
    return writeStandardOutput(out, err, bytes);
}

// One run per value of the constant's list, written together: a JSON array
// of the single runs' objects, or one long table; with --figure, one chart
// with every run, the last drawn as a single run and the others under it.
static int runFamily(const Request& request, const std::optional<FigureOptions>& figure, unsigned draw,
                     std::ostream& out, std::ostream& err, bool showProgress) {
    const Family family = FamilyOf(request.inputs, request.family);
    if (!family.problem.empty()) {
        // Nothing runs when one value has no answer.
        err << program << ": the family was not run: " << escapedText(family.problem) << '\n' << std::flush;
        return ExitRunFailed;
    }
    // Said before the runs, so that a decimal comma read as a list shows.
    if (showProgress) err << program << ": " << familySummary(request.family, request.inputs.TypeSelect) << '\n' << std::flush;
    std::vector<DiagramRun> runs;
    runs.reserve(family.members.size());
    std::vector<std::vector<DiagramRun>> compared;
    bool failed = false;
    for (const RunInputs& member : family.members) {
        runs.push_back(computeRun(member, showProgress, err, request.equation));
        failed = failed || runs.back().state.ErrorFlag != 0;
        compared.push_back(computeCompared(request, member, showProgress, err, failed));
    }
    const RunInputs& last = family.members.back();
    if (figure) {
        if (failed) {
            err << program << ": a run failed: no figure written to " << escapedText(figure->path) << '\n'
                << std::flush;
            return ExitRunFailed;
        }
        std::vector<const RunInputs*> keptInputs;
        std::vector<const RunState*> keptStates;
        for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
            keptInputs.push_back(&family.members[k]);
            keptStates.push_back(&runs[k].state);
        }
        const std::vector<int> compare = equationNumbers(request.compare);
        if (const auto reason = writeFigure(*figure, draw, last, runs.back().state, keptInputs, keptStates,
                                            static_cast<int>(request.equation), compare)) {
            err << program << ": cannot write " << escapedText(figure->path) << ": " << *reason << '\n' << std::flush;
            return ExitRunFailed;
        }
        if (!request.output) return ExitOk;
    }
    if (request.output && failed) return ExitRunFailed;
    std::string bytes;
    if (request.json) {
        bytes = "[\n";
        for (std::size_t k = 0; k < runs.size(); ++k) {
            Request one = request;
            one.inputs = family.members[k];
            std::string object = runJson(one, runs[k], compared[k]);
            object.pop_back();  // its line feed: the array's separator follows
            bytes += object;
            bytes += k + 1 < runs.size() ? ",\n" : "\n";
        }
        bytes += "]\n";
    } else {
        std::vector<FamilyCurve> curves;
        for (std::size_t k = 0; k < runs.size(); ++k) curves.emplace_back(&family.members[k], &runs[k].state);
        bytes = familyCsvTextIn(last.TypeSelect, curves, request.units);
    }
    if (!deliver(request, bytes, out, err)) return ExitRunFailed;
    return failed ? ExitRunFailed : ExitOk;
}

int runCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    // No value may start with "--", so this can only be the option itself.
    for (std::string_view arg : args) {
        if (arg == "--help") {
            const std::string text = std::string(usageText) + std::string(helpDetails);
            return writeStandardOutput(out, err, text) ? ExitOk : ExitRunFailed;
        }
        if (arg == "--version") {
            const std::string text = std::string(program) + ' ' + BAROVANE_VERSION + '\n';
            return writeStandardOutput(out, err, text) ? ExitOk : ExitRunFailed;
        }
    }

    for (std::string_view arg : args) {
        if (arg == "--list-substances") return listSubstances(args, out, err);
        if (arg == "--against-measured") return runAgainstMeasured(args, out, err);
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
    Request request;
    std::optional<FigureOptions> figure;
    unsigned draw = 0;
    try {
        if (translationOption.problem) throw UsageError{*translationOption.problem};
        for (const auto& [name, count] : {std::pair{logVolumeSwitch, logVolume}, {logPressureSwitch, logPressure}}) {
            if (count > 1) throw UsageError{"option " + std::string(name) + " given twice"};
        }
        const FigureSettingsArgs slide = takeFigureSettings(rest);
        request = parse(rest);
        FigureParse figureParse = figureOptions(request.figure, request.draw, logVolume == 1, logPressure == 1);
        if (figureParse.problem) throw UsageError{*figureParse.problem};
        figure = std::move(figureParse.figure);
        if (figure) figure->units = request.units;
        if (slide.problem) throw UsageError{*slide.problem};
        if (!slide.first.empty() && !figure) throw UsageError{"option " + slide.first + " goes with --figure"};
        if (figure) figure->settings = slide.settings;
        if (figure) {
            const FigureCheck check = checkFigureOptions(*figure, request.inputs.TypeSelect);
            if (check.problem) throw UsageError{*check.problem};
            if (const auto clash = figureOutputClash(*figure, request.output)) throw UsageError{*clash};
            draw = check.draw;
        }
        if (overlays > 1) throw UsageError{"option " + std::string(overlaysSwitch) + " given twice"};
        // The data file has no room for them: asking for them there is a mistake, not a no-op.
        if (overlays == 1 && !request.json) {
            throw UsageError{std::string(overlaysSwitch) + ": overlays are written only with --format json"};
        }
        request.overlays = overlays == 1;
        if (translationOption.method && (figure || request.overlays || !request.family.empty())) {
            throw UsageError{"--translation goes only with a single run's data (no --figure, --overlays or list)"};
        }
        if (translationOption.method && !request.compare.empty()) {
            throw UsageError{"--translation goes only with one equation's run (no --compare)"};
        }
    } catch (const UsageError& e) {
        return usageError(err, e.problem);
    }

    const RunInputs& in = request.inputs;
    // The run and the writing of its text on the threads asked for.
    std::optional<tbb::global_control> limit;
    if (request.threads > 0) limit.emplace(tbb::global_control::max_allowed_parallelism, request.threads);
    if (!request.family.empty()) return runFamily(request, figure, draw, out, err, errIsTerminal && !quiet);
    VolumeTranslation translation;
    if (translationOption.method) {
        auto shift = runTranslation(*translationOption.method, in, request.equation);
        if (const auto* refused = std::get_if<std::string>(&shift)) {
            err << program << ": " << *refused << '\n' << std::flush;
            return ExitRunFailed;
        }
        translation = std::get<VolumeTranslation>(shift);
    }
    DiagramRun run = computeRun(modelInputs(in, translation), errIsTerminal && !quiet, err, request.equation);
    translateVolumes(run.state, translation);
    bool comparedFailed = false;
    const std::vector<DiagramRun> compared = computeCompared(request, in, errIsTerminal && !quiet, err, comparedFailed);
    if (figure) {
        // As the results window: a failed run has no chart to save.
        if (run.state.ErrorFlag != 0) {
            err << program << ": the run failed: no figure written to " << escapedText(figure->path) << '\n'
                << std::flush;
            return ExitRunFailed;
        }
        const std::vector<int> compare = equationNumbers(request.compare);
        if (const auto reason = writeFigure(*figure, draw, in, run.state, {}, {}, static_cast<int>(request.equation),
                                            compare)) {
            err << program << ": cannot write " << escapedText(figure->path) << ": " << *reason << '\n' << std::flush;
            return ExitRunFailed;
        }
        // The figure stands in for the data on the standard output.
        if (!request.output) return ExitOk;
    }
    // A failed run must not replace a good file with its zeros.
    if (request.output && run.state.ErrorFlag != 0) return ExitRunFailed;
    if (request.output && comparedFailed) return ExitRunFailed;
    std::string bytes = request.json ? runJson(request, run, compared) : dataFileTextIn(in.TypeSelect, run.state, request.units);
    if (request.json) bytes.insert(bytes.size() - 2, translationJsonMember(translation));
    if (!deliver(request, bytes, out, err)) return ExitRunFailed;
    return run.state.ErrorFlag != 0 || comparedFailed ? ExitRunFailed : ExitOk;
}
