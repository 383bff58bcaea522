// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_request.h"

#include <algorithm>
#include <array>

#include "command_line_reader.h"
#include "equation_runs.h"
#include "number_reader.h"
#include "number_text.h"
#include "run_units.h"
#include "substance_library.h"
#include "substance_listing.h"
#include "utf8_text.h"
#include "value_list.h"

namespace {

// Parses a run's command line against one table of option rules. readLine splits the arguments by
// the table's names, and the first value of each option is kept. Checks then run in a fixed order:
// leftover arguments, --type, --format and --output, options foreign to the type, --substance,
// missing options, then units. Each given value is then read into the Request in table order.
// Units are settled before any decimal is read, because typed values convert with them and with
// the molar mass. Kinds without a branch in the last loop (Type, Format, Output, Substance, Units)
// are handled before it.
enum class Kind { Decimal, Whole, Name, Type, Format, Output, Substance, Threads, Figure, Draw, Equation, Compare, Units };

// Bits of the data types an option belongs to; 0 for options of every type.
constexpr unsigned typeBit(int typeSelect) { return 1u << typeSelect; }
// A mask of 0 matches every type, so each test checks for anyType before masking, since 0 & bit is
// always 0.
constexpr unsigned anyType = 0;

struct OptionRule {
    std::string_view name;
    Kind kind;
    unsigned types;
    // A pointer to member lets one loop write any decimal through in.*rule.field.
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


// Compares the label exactly with the label of VP, VT and TP; any other text gives nullopt.
std::optional<int> typeFromLabel(std::string_view label) {
    for (int type : {VP, VT, TP}) {
        if (label == dataTypeLabel(type)) return type;
    }
    return std::nullopt;
}

// For example, with --type V-P and --substance, --tc is not required but --tin is. --div and
// --type are always required, and every kind other than Decimal, Whole and Type is optional.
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
    // Only a rule whose mask is the current type alone matches; --tinit carries VT and TP, so it
    // is never the family constant.
    return rule.kind == Kind::Decimal && rule.types == typeBit(typeSelect) &&
           (rule.field == &RunInputs::Tin || rule.field == &RunInputs::Pin || rule.field == &RunInputs::Vin);
}


}  // namespace

Request parseRunRequest(std::span<const std::string_view> args) {
    // The names are in table order, so read.values[k] lines up with options[k].
    std::array<std::string_view, options.size()> names;
    for (std::size_t k = 0; k < options.size(); ++k) names[k] = options[k].name;
    const ReadLine read = readLine(args, names);
    if (!read.rest.empty()) {
        const std::string_view arg = read.rest.front();
        // The first leftover is reported as an unknown option if it starts with "-", and otherwise
        // as a stray argument.
        read.throwFirst(read.restAt.front(), arg.starts_with("-") ? "unknown option " + quotedText(arg)
                                                                 : "unexpected argument " + quotedText(arg));
    }
    read.throwFirst(SIZE_MAX, {});
    std::array<std::optional<std::string_view>, options.size()> given;
    for (std::size_t k = 0; k < options.size(); ++k) {
        // Only the first value of a repeated option is kept.
        if (!read.values[k].empty()) given[k] = read.values[k].front();
    }

    // Returns the first rule of the kind; several Units rules share one kind, so unitOption looks
    // them up by name instead.
    const auto valueOf = [&](Kind kind) {
        for (std::size_t k = 0; k < options.size(); ++k) {
            if (options[k].kind == kind) return given[k];
        }
        return std::optional<std::string_view>{};
    };

    Request request;
    RunInputs& in = request.inputs;
    const auto typeText = valueOf(Kind::Type);
    // --type comes first because every later check depends on TypeSelect.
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
        // "-" leaves output empty and sets outputDash instead.
        if (*output != "-") request.output = std::string(*output);
        request.outputDash = *output == "-";
    }

    for (std::size_t k = 0; k < options.size(); ++k) {
        const OptionRule& rule = options[k];
        // For example, --vin with V-P is refused, since --vin carries only the TP bit.
        if (given[k] && rule.types != anyType && (rule.types & typeBit(in.TypeSelect)) == 0) {
            throw UsageError{"option " + std::string(rule.name) + " does not belong to data type " +
                             std::string(*typeText)};
        }
    }
    const Compound* substance = nullptr;
    if (const auto key = valueOf(Kind::Substance)) {
        // The substance fills the name and the critical constants first; an explicit --name, --tc,
        // --pc or --w read in the later loop overwrites them.
        substance = &substanceOf(*key);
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
        // The names passed in are all in the table, so find_if always finds a rule.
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
            const InputQuantity* input = inputQuantity(rule.field);
            // Values typed in units other than the model's are recorded for the output.
            if (auto typed = typedField(input, text, molarMass)) request.typed.push_back(std::move(*typed));
            const QuantityRead typed = readFieldText(input, text, molarMass);
            const auto value = typed.value;
            // A list is tried only when the plain number fails and the rule is the type's
            // constant.
            if (!value && isFamilyConstant(rule, in.TypeSelect)) {
                // The constant of the data type may be a list or a range.
                ValueList list = readFieldList(input, text, molarMass);
                if (!list.values.empty()) {
                    // For example, --tin 300,310,320 gives family {300,310,320}, familyByComma
                    // true and Tin 320.
                    request.family = std::move(list.values);
                    request.familyByComma = text.find(',') != std::string_view::npos;
                    in.*rule.field = request.family.back();
                    continue;
                }
                // A text with a comma or colon that is not a valid list reports the list's
                // problem; a comma adds the separator hint.
                if (text.find_first_of(",:") != std::string_view::npos) {
                    throw UsageError{std::string(rule.name) + ": " + quotedText(text) + " " + list.problem +
                                     (text.find(',') != std::string_view::npos ? " (a comma separates the values of a list; "
                                                                                 "the decimal separator is '.')"
                                                                               : "")};
                }
            }
            // The reader's own problem is reported before the generic "cannot read" message.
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
            // Only 1 to 4096 is accepted here; the Request's 0 (all cores) arises only when
            // --threads is absent.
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
            // --eos precedes --compare in the table, so request.equation already holds the run's
            // equation.
            CompareParse compare = readCompareOption(text, request.equation);
            if (compare.problem) throw UsageError{*compare.problem};
            request.compare = std::move(compare.equations);
        }
    }
    // Built after the loop, so a --name given beside --substance decides the file name.
    in.outfile = in.Mname + "(" + dataTypeLabel(in.TypeSelect) + ")";
    return request;
}
