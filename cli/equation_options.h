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
#include "volume_translation.h"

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

// A rival's own volume shift under --translation. Where the equation has
// none of that method (no Peneloux form for rk and vdw), its volumes stay
// its own and `refused` says why.
struct ComparedTranslation {
    VolumeTranslation shift;
    std::optional<std::string> refused;
};
// Each equation's shift of `method` for the run's substance, in order.
std::vector<ComparedTranslation> comparedTranslations(TranslationMethod method, const RunInputs& inputs,
                                                      const std::vector<Equation>& equations);

// ,"compare":[...]: each rival's run in the run's own key layout, led by its
// "equation", with its own overlays when `overlays`; values in `units`. With
// `shifts`, one per rival, its volumes and its overlays' are written as
// V - c by its own shift (the runs hold the model's own), and each entry ends
// in its own "translation" (null where refused), as the run's does; none
// while the method is none. Each
// entry of `extras` goes into the rival's object of the same index.
// One piece per rival, the member's text when joined in order: the rivals'
// arrays are written once and never copied.
std::vector<std::string> compareMemberPieces(int typeSelect, const std::vector<Equation>& equations,
                                             const std::vector<DiagramRun>& runs, bool overlays, const UnitSystem& units = {},
                                             const std::vector<ComparedTranslation>& shifts = {},
                                             const std::vector<std::string>& extras = {});
