// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --eos KEY and --compare LIST: the run's equation and the rivals computed
// beside it over the same range.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubic_equation.h"
#include "run_driver.h"
#include "units.h"

// The equation a key names, or the problem of --eos.
struct EquationParse {
    Equation equation = Equation::PengRobinson;
    std::optional<std::string> problem;
};
EquationParse readEquationOption(std::string_view text);

// The equations of a comma list, in order, none twice nor the run's own.
struct CompareParse {
    std::vector<Equation> equations;
    std::optional<std::string> problem;
};
CompareParse readCompareOption(std::string_view text, Equation runEquation);

// The equations as the figure module takes them.
std::vector<int> equationNumbers(const std::vector<Equation>& equations);

// ,"equation":"srk" to follow the run's name; empty for Peng-Robinson, whose
// output stays as it always was.
std::string equationMember(Equation equation);

// ,"compare":[...]: each rival's run in the run's own key layout, led by its
// "equation", with its own overlays when `overlays`; values in `units`.
std::string compareMember(int typeSelect, const std::vector<Equation>& equations,
                          const std::vector<DiagramRun>& runs, bool overlays, const UnitSystem& units = {});
