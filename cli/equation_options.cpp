// SPDX-License-Identifier: GPL-3.0-or-later
#include "equation_options.h"

#include <algorithm>

#include <tbb/parallel_for.h>

#include "equation_of_state.h"
#include "huge_pages.h"
#include "json_text.h"
#include "overlay_json.h"
#include "run_translation.h"
#include "run_units.h"
#include "utf8_text.h"

namespace {

// Shared by the --eos and --compare messages, so both list the same accepted keys.
constexpr const char* Known = "pr, pr78, srk, rk or vdw";

// The member of jsonText's object that the run's type and name lead to.

}  // namespace

EquationParse readEquationOption(std::string_view text) {
    if (const auto equation = EquationOfKey(text)) return {*equation, std::nullopt};
    // The equation returned with the error is only a placeholder; callers must test the message
    // before using it.
    return {Equation::PengRobinson, "--eos: unknown equation " + quotedText(text) + " (" + Known + ")"};
}

// Splits on commas and checks each item in turn. It must be a known key, differ from the run's
// equation and not repeat an earlier one. For example, "srk,vdw" under a pr run gives [srk, vdw].
// Any failure returns an empty list with the message.
CompareParse readCompareOption(std::string_view text, Equation runEquation) {
    CompareParse parse;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto equation = EquationOfKey(item);
        if (!equation) return {{}, "--compare: unknown equation " + quotedText(item) + " (" + Known + ")"};
        if (*equation == runEquation) {
            return {{}, "--compare: " + std::string(item) + " is the run's own equation"};
        }
        if (std::find(parse.equations.begin(), parse.equations.end(), *equation) != parse.equations.end()) {
            return {{}, "--compare: " + std::string(item) + " given twice"};
        }
        parse.equations.push_back(*equation);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parse;
}

std::vector<int> equationNumbers(const std::vector<Equation>& equations) {
    std::vector<int> out;
    for (Equation e : equations) out.push_back(static_cast<int>(e));
    return out;
}

// Returns an empty string for an equation whose equation of state is not named(), so no member is
// added for it.
std::string equationMember(Equation equation) {
    if (!EquationOfStateOf(equation).named()) return {};
    std::string out = ",\"equation\":";
    appendJsonString(out, EquationKey(equation));
    return out;
}

std::vector<std::string> compareMemberPieces(int typeSelect, const std::vector<Equation>& equations,
                                             const std::vector<DiagramRun>& runs, bool overlays, const UnitSystem& units,
                                             const std::vector<ComparedTranslation>& shifts,
                                             const std::vector<std::string>& extras) {
    // Each rival's object written on its own, side by side, with the
    // punctuation between them, so that the pieces need no joining.
    const std::size_t count = std::min(equations.size(), runs.size());
    // One piece per index; count is the shorter of equations and runs, while shifts and extras may
    // be shorter still and are read only where present.
    std::vector<std::string> members(count);
    tbb::parallel_for(std::size_t{0}, count, [&](std::size_t k) {
        std::string& member = members[k];
        constexpr std::size_t numberChars = 25, memberChars = 512;  // a number's most, and the rest of an entry's
        const VolumeTranslation shift = k < shifts.size() ? shifts[k].shift : VolumeTranslation{};
        std::optional<RunState> moved;
        // A translated copy of the state is made only when a translation applies; otherwise the
        // run's own state is read in place.
        if (shift.method != TranslationMethod::None) translateVolumes(moved.emplace(runs[k].state), shift);
        const RunState& state = moved ? *moved : runs[k].state;
        // The capacity estimate is sized from the longer of the volume and temperature arrays. For
        // a TP run with 1000 volumes, it is 512 + 25·4·1000 = 100512 characters.
        member.reserve(memberChars + numberChars * (typeSelect == TP ? 4 : 2) *
                                         std::max(state.Volume.size(), state.Temperature.size()));
        // Mapped in one call: a page fault per 4 KiB of a fresh block costs more than the writing.
        adviseHugePages(member.data(), member.capacity());
        member += k == 0 ? ",\"compare\":[" : ",";
        member += "{\"equation\":";
        appendJsonString(member, EquationKey(equations[k]));
        member += ',';
        // Its type and name are the run's: the rival's object starts at its error flag.
        if (units.classic()) {
            appendRunMembers(member, typeSelect, state);
        } else {
            appendRunMembers(member, typeSelect, shownState(typeSelect, state, units));
        }
        if (overlays) member += overlayJsonMembers(typeSelect, runs[k], equations[k], units, shift.shift());
        if (k < extras.size()) member += extras[k];
        // A refused translation is written as null, in the same position where a translation
        // member would otherwise go.
        if (k < shifts.size()) member += shifts[k].refused ? ",\"translation\":null" : translationJsonMember(shifts[k].shift);
        member += '}';
        if (k + 1 == count) member += ']';
    });
    // With no rivals, the single piece still writes an empty "compare" array, so the member is
    // always present.
    if (count == 0) members.emplace_back(",\"compare\":[]");
    return members;
}

// Entries follow the order of equations, so index k here matches index k in compareMemberPieces. A
// refused equation gets a default shift plus the message.
std::vector<ComparedTranslation> comparedTranslations(TranslationMethod method, const RunInputs& inputs,
                                                      const std::vector<Equation>& equations) {
    std::vector<ComparedTranslation> shifts;
    for (Equation equation : equations) {
        auto shift = runTranslation(method, inputs, equation);
        if (const auto* refused = std::get_if<std::string>(&shift)) shifts.push_back({{}, *refused});
        else shifts.push_back({std::get<VolumeTranslation>(shift), std::nullopt});
    }
    return shifts;
}
