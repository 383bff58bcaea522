// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_driver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "diagrams.h"
#include "number_text.h"
#include "peng_robinson.h"

namespace {

struct Check {
    const char* field;
    double value;
};

// The first field that is not a finite positive number, if any.
std::optional<Check> firstNotPositive(std::initializer_list<Check> checks) {
    for (const Check& c : checks) {
        if (!(std::isfinite(c.value) && c.value > 0)) {
            return c;
        }
    }
    return std::nullopt;
}

// One line naming the refused field, its value and what it must be; empty when all pass.
std::string firstProblem(const RunInputs& in) {
    const auto refuse = [](const char* field, const std::string& value, const std::string& rule) {
        return std::string(field) + " = " + value + ": " + rule;
    };
    if (auto bad = firstNotPositive({{"Tc", in.Tc}, {"Pc", in.Pc}})) {
        return refuse(bad->field, numberText(bad->value), "must be a positive number");
    }
    if (!std::isfinite(in.w)) {
        return refuse("w", numberText(in.w), "must be a finite number");
    }
    if (in.TypeSelect != VP && in.TypeSelect != VT && in.TypeSelect != TP) {
        return refuse("TypeSelect", wholeNumberText(in.TypeSelect), "must be 1, 2 or 3");
    }
    if (in.div < 1 || in.div > MaxDivision) {
        return refuse("div", wholeNumberText(in.div),
                      "must be a whole number from 1 to " + wholeNumberText(MaxDivision));
    }
    std::optional<Check> bad;
    if (in.TypeSelect == VP) {
        bad = firstNotPositive({{"Tin", in.Tin}, {"Pinit", in.Pinit}, {"Pfin", in.Pfin}});
    } else if (in.TypeSelect == VT) {
        bad = firstNotPositive({{"Pin", in.Pin}, {"Tinit", in.Tinit}, {"Tfin", in.Tfin}});
    } else {
        bad = firstNotPositive({{"Tinit", in.Tinit}, {"Tfin", in.Tfin}});
    }
    if (bad) {
        return refuse(bad->field, numberText(bad->value), "must be a positive number");
    }
    return {};
}

// Vin must lie above the co-volume b (L/mol), known once the substance is set up.
std::string vinProblem(const RunInputs& in, double b) {
    if (in.TypeSelect != TP || (std::isfinite(in.Vin) && in.Vin > b)) return {};
    return "Vin = " + numberText(in.Vin) + ": must be a number greater than the co-volume b = " + numberText(b) +
           " L/mol";
}

DiagramRun refused(const RunInputs& inputs, WholeNumber div, const std::string& problem,
                   std::ostream& diagnostics) {
    diagnostics << problem << '\n';
    DiagramRun run{Substance{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w}, RunState(div)};
    FailRun(run.state, problem);
    return run;
}

// The start of the first block of values that holds one that is not finite,
// or the size: the exponent bits alone tell, in a loop the compiler vectorises.
std::size_t firstNonFinite(const std::vector<double>& values) {
    constexpr std::size_t Block = 1024;  // values checked together
    constexpr std::uint64_t Exponent = 0x7FF0000000000000;  // all ones: inf or NaN
    const std::size_t n = values.size();
    for (std::size_t start = 0; start < n; start += Block) {
        const std::size_t end = std::min(n, start + Block);
        std::uint64_t bad = 0;
        for (std::size_t i = start; i < end; ++i) {
            bad |= static_cast<std::uint64_t>((std::bit_cast<std::uint64_t>(values[i]) & Exponent) == Exponent);
        }
        if (bad != 0) return start;
    }
    return n;
}

// What a value that is not a number means: the inputs ask for one that no
// double holds.
constexpr const char* outsideDoubles = ": the model's value there lies outside the range of doubles";

// A value the results window or the data file would show that is not a
// number fails the run, however the computation came to it.
void failOnNonFinite(int typeSelect, RunState& state) {
    struct Named {
        const char* name;
        double value;
    };
    std::vector<Named> equilibrium;
    if (typeSelect == VP) {
        equilibrium = {{"Peq", state.Peq}, {"Vliq", state.Vliq}, {"Vgas", state.Vgas}};
    } else if (typeSelect == VT) {
        equilibrium = {{"Teq", state.Teq}, {"Vliq", state.Vliq}, {"Vgas", state.Vgas}};
    }
    for (const Named& v : equilibrium) {
        if (!std::isfinite(v.value)) {
            FailRun(state, std::string("non-finite value: ") + v.name + " = " + numberText(v.value) + outsideDoubles);
            return;
        }
    }
    const std::pair<const char*, const std::vector<double>*> arrays[] = {
        {"Volume", &state.Volume},         {"Pressure", &state.Pressure},
        {"Temperature", &state.Temperature}, {"Pressureeq", &state.Pressureeq},
        {"Temperatureeq", &state.Temperatureeq}};
    // The arrays the data type never writes hold zeros; reading them would
    // only bring their pages in.
    for (std::size_t k = 0; k < std::size(arrays); ++k) {
        if (!writesDiagramArray(typeSelect, static_cast<int>(k))) continue;
        const auto& [name, values] = arrays[k];
        for (std::size_t i = firstNonFinite(*values); i < values->size(); ++i) {
            if (!std::isfinite((*values)[i])) {
                FailRun(state, std::string("non-finite value: ") + name + "[" + std::to_string(i) +
                                   "] = " + numberText((*values)[i]) + outsideDoubles);
                return;
            }
        }
    }
}

}  // namespace

DiagramRun RunDiagram(const RunInputs& inputs, std::ostream& diagnostics, RunProgress* progress) {
    if (const std::string problem = firstProblem(inputs); !problem.empty()) {
        const bool divOk = inputs.div >= 1 && inputs.div <= MaxDivision;
        return refused(inputs, divOk ? inputs.div : -1, problem, diagnostics);
    }

    DiagramRun run{Substance{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w}, RunState(inputs.div, inputs.TypeSelect)};
    Substance& substance = run.substance;
    RunState& state = run.state;
    SetupSubstance(substance, state);
    if (progress != nullptr && inputs.TypeSelect != VP) {
        progress->total = state.Temperature.size();
    }

    // Each comparison on its own; no computation changes TypeSelect.
    if (inputs.TypeSelect == VP) {
        ComputeIsotherm(inputs, substance, state);
    }
    if (inputs.TypeSelect == VT) {
        ComputeIsobar(inputs, substance, state, progress);
    }
    if (inputs.TypeSelect == TP) {
        if (const std::string problem = vinProblem(inputs, substance.b); !problem.empty()) {
            return refused(inputs, inputs.div, problem, diagnostics);
        }
        ComputeIsochore(inputs, substance, state, progress);
    }
    failOnNonFinite(inputs.TypeSelect, state);
    if (state.ErrorFlag != 0) {
        diagnostics << (state.ErrorWhere.empty() ? std::string("the run failed") : state.ErrorWhere) << '\n';
    }
    return run;
}

std::string InputProblem(const RunInputs& inputs) {
    if (std::string problem = firstProblem(inputs); !problem.empty()) return problem;
    Substance substance{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w};
    RunState scratch(0);
    SetupSubstance(substance, scratch);
    return vinProblem(inputs, substance.b);
}

Family FamilyOf(const RunInputs& base, const std::vector<double>& values) {
    Family family;
    for (double value : values) {
        RunInputs member = base;
        FamilyConstant(member) = value;
        family.members.push_back(std::move(member));
    }
    for (const RunInputs& member : family.members) {
        if (std::string problem = InputProblem(member); !problem.empty()) {
            family.problem = std::move(problem);
            family.members.clear();
            return family;
        }
    }
    const auto points = static_cast<WholeNumber>(values.size()) * (base.div + 1);
    if (points > MaxFamilyPoints) {
        family.problem = std::to_string(values.size()) + " runs of div = " + wholeNumberText(base.div) + " hold " +
                         wholeNumberText(points) + " points: a family holds at most " +
                         wholeNumberText(MaxFamilyPoints);
        family.members.clear();
    }
    return family;
}
