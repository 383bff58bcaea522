// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "figure_module.h"
#include "number_text.h"
#include "run_driver.h"
#include "setup_json.h"
#include "utf8_text.h"
#include "whole_file.h"

namespace {

// One key of a section: how it is written (nothing: left out) and read (the
// problem, empty when the value is taken). Each section is a table of these,
// so that a new setting is one more row.
template <class R>
struct Key {
    // The JSON key of the setting: section tables are searched by it, and setupText writes it.
    std::string_view name;
    // std::nullopt leaves the key out of the written section.
    std::function<std::optional<Json>(const R&)> get;
    // Returns the empty string once the value is stored, or else the problem text, which refuse
    // prefixes with the key's path.
    std::function<std::string(const Json&, R&)> set;
};

// The number as jsonText writes it, less that text's last character, for use inside problem lines.
std::string shortNumber(double x) { return jsonText(Json::number(x)).substr(0, jsonText(Json::number(x)).size() - 1); }

// The problem text names the JSON type the value has and the one the key wants.
std::string wrongType(const Json& v, std::string_view wanted) {
    return "is " + std::string(jsonTypeName(v.type())) + ", not " + std::string(wanted);
}

// A number from lo to hi; `orZero` lets 0 stand for "as drawn".
template <class R>
Key<R> numberKey(std::string_view name, double R::*field, double lo, double hi, bool orZero = false) {
    // NaN fails both comparisons and is refused. With orZero, exactly 0 passes even when lo is
    // above 0, as for lineWidth.
    return {name, [field](const R& r) -> std::optional<Json> { return Json::number(r.*field); },
            [field, lo, hi, orZero](const Json& v, R& r) -> std::string {
                if (v.type() != Json::Type::Number) return wrongType(v, "a number");
                const double x = v.asNumber();
                if (!(x >= lo && x <= hi) && !(orZero && x == 0))
                    return shortNumber(x) + " is not a number from " + shortNumber(lo) + " to " + shortNumber(hi) +
                           (orZero ? " (or 0)" : "");
                // The field is stored only after every check, so a refused value leaves the record
                // as it was.
                r.*field = x;
                return {};
            }};
}

// A true-or-false setting; any other JSON type is refused.
template <class R>
Key<R> flagKey(std::string_view name, bool R::*field) {
    return {name, [field](const R& r) -> std::optional<Json> { return Json::boolean(r.*field); },
            [field](const Json& v, R& r) -> std::string {
                if (v.type() != Json::Type::Bool) return wrongType(v, "true or false");
                r.*field = v.asBool();
                return {};
            }};
}

// A text setting, stored as given, empty text included.
template <class R>
Key<R> textKey(std::string_view name, std::string R::*field) {
    return {name, [field](const R& r) -> std::optional<Json> { return Json::string(r.*field); },
            [field](const Json& v, R& r) -> std::string {
                if (v.type() != Json::Type::String) return wrongType(v, "a text");
                r.*field = v.asString();
                return {};
            }};
}

// One of a few names.
template <class R, class E, std::size_t N>
Key<R> choiceKey(std::string_view name, E R::*field, const std::array<std::pair<std::string_view, E>, N>& names) {
    return {name,
            [field, names](const R& r) -> std::optional<Json> {
                // The first name whose value matches is written. A value missing from the table
                // leaves the key out, so writeSection drops it.
                for (const auto& [text, value] : names)
                    if (value == r.*field) return Json::string(std::string(text));
                return std::nullopt;
            },
            [field, names](const Json& v, R& r) -> std::string {
                if (v.type() != Json::Type::String) return wrongType(v, "a text");
                std::string known;
                // A match stores its value and ends the search. When nothing matches, `known` has
                // collected every name in table order, e.g. "(V-P, V-T, T-P)" for the data type.
                for (const auto& [text, value] : names) {
                    if (text == v.asString()) {
                        r.*field = value;
                        return {};
                    }
                    known += (known.empty() ? "" : ", ") + std::string(text);
                }
                return "unknown value " + quotedText(v.asString()) + " (" + known + ")";
            }};
}

// A section: an object whose keys are those of `table`.
template <class R>
Json writeSection(const std::vector<Key<R>>& table, const R& r) {
    // Members come in table order, with keys whose get gives nothing left out.
    Json::Members members;
    for (const Key<R>& k : table)
        if (auto v = k.get(r)) members.emplace_back(std::string(k.name), std::move(*v));
    return Json::object(std::move(members));
}

// Thrown to end reading at the first problem; readSetup catches it and returns its line.
struct Refused {
    std::string line;
};

// The path prefixes the problem, e.g. "run.Tc: missing".
[[noreturn]] void refuse(const std::string& path, const std::string& problem) { throw Refused{path + ": " + problem}; }

void needObject(const Json& v, const std::string& path) {
    if (v.type() != Json::Type::Object) refuse(path, wrongType(v, "an object"));
}

template <class R>
void readSection(const std::vector<Key<R>>& table, const Json& v, const std::string& path, R& r,
                 const std::vector<std::string_view>& skip = {}) {
    // Members are applied in the document's order. A setter that depends on another field, as the
    // data-type values do on TypeSelect, needs that field read first. Names in `skip` are left for
    // the caller; any other name missing from the table refuses the whole setup.
    needObject(v, path);
    for (const auto& member : v.members()) {
        // A plain name, not a structured binding: clang's lambdas cannot capture those.
        const std::string& name = member.first;
        const Json& value = member.second;
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        const auto k = std::find_if(table.begin(), table.end(), [&](const Key<R>& key) { return key.name == name; });
        if (k == table.end()) refuse(path + "." + name, "unknown key");
        if (std::string problem = k->set(value, r); !problem.empty()) refuse(path + "." + name, problem);
    }
}

// The run's values: the data type's own are written, and read only for it.
constexpr double Huge = 1e300;  // above any quantity the model can take
// Tiny as a lower bound refuses zero and negatives for quantities that must be positive.
constexpr double Tiny = 1e-300;

const std::array<std::pair<std::string_view, int>, 3> typeNames{{{"V-P", VP}, {"V-T", VT}, {"T-P", TP}}};

// `types` holds one bit per DataType value. Example: Tinit has OfVT | OfTP = 4 | 8 = 12; a V-P run
// has TypeSelect 1, and 12 & 2 is 0, so Tinit is neither written nor accepted.
Key<RunInputs> valueOfType(std::string_view name, double RunInputs::*field, unsigned types) {
    Key<RunInputs> k = numberKey(name, field, Tiny, Huge);
    k.get = [field, types](const RunInputs& r) -> std::optional<Json> {
        if ((types & (1u << r.TypeSelect)) == 0) return std::nullopt;
        return Json::number(r.*field);
    };
    // The data-type check wraps the range check of numberKey, so a value foreign to the type is
    // refused before its range is looked at.
    k.set = [set = k.set, types](const Json& v, RunInputs& r) -> std::string {
        if ((types & (1u << r.TypeSelect)) == 0)
            return std::string("does not belong to data type ") + dataTypeLabel(r.TypeSelect);
        return set(v, r);
    };
    return k;
}

// These are 2, 4 and 8, one bit per data type.
constexpr unsigned OfVP = 1u << VP, OfVT = 1u << VT, OfTP = 1u << TP;

// Built once on first call. "type" must stay first: readRun reads it through front() before the
// other keys.
const std::vector<Key<RunInputs>>& runKeys() {
    static const std::vector<Key<RunInputs>> keys = {
        choiceKey("type", &RunInputs::TypeSelect, typeNames),
        textKey("name", &RunInputs::Mname),
        numberKey("Tc", &RunInputs::Tc, Tiny, Huge),
        numberKey("Pc", &RunInputs::Pc, Tiny, Huge),
        numberKey("w", &RunInputs::w, -Huge, Huge),
        valueOfType("Tin", &RunInputs::Tin, OfVP),
        valueOfType("Pinit", &RunInputs::Pinit, OfVP),
        valueOfType("Pfin", &RunInputs::Pfin, OfVP),
        valueOfType("Pin", &RunInputs::Pin, OfVT),
        valueOfType("Vin", &RunInputs::Vin, OfTP),
        valueOfType("Tinit", &RunInputs::Tinit, OfVT | OfTP),
        valueOfType("Tfin", &RunInputs::Tfin, OfVT | OfTP),
        {"div", [](const RunInputs& r) -> std::optional<Json> { return Json::number(static_cast<double>(r.div)); },
         [](const Json& v, RunInputs& r) -> std::string {
             // x != floor(x) refuses 2.5, and the range test refuses NaN, 0 and anything above
             // MaxDivision.
             if (v.type() != Json::Type::Number) return wrongType(v, "a number");
             const double x = v.asNumber();
             if (!(x >= 1 && x <= static_cast<double>(MaxDivision)) || x != std::floor(x))
                 return shortNumber(x) + " is not a whole number from 1 to " + wholeNumberText(MaxDivision);
             // The checks above make this cast whole and within range.
             r.div = static_cast<WholeNumber>(x);
             return {};
         }},
    };
    return keys;
}

// The names the setup file uses for each equation; the first name matching a value is the one
// written.
const std::array<std::pair<std::string_view, Equation>, 5> equationNames{{
    {"pr", Equation::PengRobinson},
    {"pr78", Equation::PengRobinson78},
    {"srk", Equation::SoaveRedlichKwong},
    {"rk", Equation::RedlichKwong},
    {"vdw", Equation::VanDerWaals},
}};
// The names the setup file uses for each translation method.
const std::array<std::pair<std::string_view, TranslationMethod>, 3> translationNames{{
    {"none", TranslationMethod::None},
    {"peneloux", TranslationMethod::Peneloux},
    {"fitted", TranslationMethod::Fitted},
}};

// The run's equation, kept in RunInputs as its Equation value.
Key<RunInputs> equationKey() {
    // RunInputs::eos is an int, while the table pairs names with Equation values. The names are
    // copied with their values cast to int so that choiceKey's field and value types agree.
    std::array<std::pair<std::string_view, int>, equationNames.size()> names{};
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = {equationNames[k].first, static_cast<int>(equationNames[k].second)};
    return choiceKey("equation", &RunInputs::eos, names);
}

// A kept curve: a run's keys, its equation and its translation.
const std::vector<Key<KeptSetup>>& keptKeys() {
    // Each run key is wrapped to read and write s.inputs, so a kept curve shares the run's names
    // and checks. The equation key and then the translation follow.
    static const std::vector<Key<KeptSetup>> keys = [] {
        std::vector<Key<KeptSetup>> k;
        for (const Key<RunInputs>& run : runKeys())
            k.push_back({run.name, [get = run.get](const KeptSetup& s) { return get(s.inputs); },
                         [set = run.set](const Json& v, KeptSetup& s) { return set(v, s.inputs); }});
        const Key<RunInputs> eos = equationKey();
        k.push_back({eos.name, [get = eos.get](const KeptSetup& s) { return get(s.inputs); },
                     [set = eos.set](const Json& v, KeptSetup& s) { return set(v, s.inputs); }});
        k.push_back(choiceKey("translation", &KeptSetup::translation, translationNames));
        return k;
    }();
    return keys;
}

// The figure's settings for a slide. A setting added to FigureSettings is one row here.
const std::array<std::pair<std::string_view, FigureSettings::Title>, 3> titleNames{{
    {"none", FigureSettings::Title::None},
    {"run", FigureSettings::Title::Run},
    {"text", FigureSettings::Title::Text},
}};

// Built once on first call. Each row ties a key of the "figure" section to one FigureSettings
// field with its range.
const std::vector<Key<FigureSettings>>& figureKeys() {
    static const std::vector<Key<FigureSettings>> keys = {
        numberKey("width", &FigureSettings::widthIn, MinSideIn, MaxSideIn),
        numberKey("height", &FigureSettings::heightIn, MinSideIn, MaxSideIn),
        numberKey("fontScale", &FigureSettings::fontScale, MinFontScale, MaxFontScale),
        numberKey("lineWidth", &FigureSettings::lineWidthPt, MinLineWidthPt, MaxLineWidthPt, true),
        flagKey("markers", &FigureSettings::markers),
        choiceKey("title", &FigureSettings::title, titleNames),
        textKey("titleText", &FigureSettings::titleText),
        {"legend",
         [](const FigureSettings& f) -> std::optional<Json> {
             // The place is written as its key text and read back through legendPlaceOfKey.
             return Json::string(std::string(legendPlaceKey(f.legend.place)));
         },
         [](const Json& v, FigureSettings& f) -> std::string {
             if (v.type() != Json::Type::String) return wrongType(v, "a text");
             const auto place = legendPlaceOfKey(v.asString());
             if (!place) return "unknown value " + quotedText(v.asString()) + " (auto, inside, right, below, none)";
             f.legend.place = *place;
             return {};
         }},
        // The entries left out of the legend, by the names it shows.
        {"legendHidden",
         [](const FigureSettings& f) -> std::optional<Json> {
             // Written even when empty, as an empty list.
             std::vector<Json> names;
             for (const std::string& name : f.legend.hidden) names.push_back(Json::string(name));
             return Json::array(std::move(names));
         },
         [](const Json& v, FigureSettings& f) -> std::string {
             // A non-text item is named by its index, e.g. "[2] is ...". The list is replaced only
             // once every item is a text, so a refused list leaves the hidden entries as they
             // were.
             if (v.type() != Json::Type::Array) return wrongType(v, "a list of texts");
             std::vector<std::string> names;
             for (const Json& item : v.items()) {
                 if (item.type() != Json::Type::String) return "[" + std::to_string(names.size()) + "] " + wrongType(item, "a text");
                 names.push_back(item.asString());
             }
             f.legend.hidden = std::move(names);
             return {};
         }},
    };
    return keys;
}

// A missing key refuses with its full path; at the top level, where path is empty, the key stands
// alone.
const Json& member(const Json& object, std::string_view key, const std::string& path) {
    const Json* v = object.find(key);
    if (!v) refuse(path.empty() ? std::string(key) : path + "." + std::string(key), "missing");
    return *v;
}

// E.g. "kept" and 3 give "kept[3]".
std::string pathOf(const std::string& section, std::size_t k) { return section + "[" + std::to_string(k) + "]"; }

void readRun(const Json& v, const std::string& path, RunInputs& in, std::vector<double>* family,
             std::vector<std::string_view> others = {}) {
    needObject(v, path);
    // The data type first: it says which values belong.
    if (std::string problem = runKeys().front().set(member(v, "type", path), in); !problem.empty())
        refuse(path + ".type", problem);
    // "type" is already read and "family" is read below, so readSection passes over both.
    others.insert(others.end(), {"type", "family"});
    readSection(runKeys(), v, path, in, others);
    // readSection only checks the keys present; these checks make the shared keys required.
    for (std::string_view required : {"name", "Tc", "Pc", "w", "div"})
        member(v, required, path);
    for (const Key<RunInputs>& k : runKeys())
        if (k.get(in)) member(v, k.name, path);  // each of the data type's values
    // Derived from the name and type rather than read, e.g. "water(V-P)".
    in.outfile = in.Mname + "(" + dataTypeLabel(in.TypeSelect) + ")";
    const Json* list = v.find("family");
    if (!list) return;
    // Only callers that pass a vector accept a family; kept curves pass nullptr, so there it
    // counts as an unknown key.
    if (!family) refuse(path + ".family", "unknown key");
    if (list->type() != Json::Type::Array) refuse(path + ".family", wrongType(*list, "a list"));
    constexpr std::size_t MostRuns = 100;  // as a list typed on the command line
    // A family needs at least two values to be more than the run itself.
    if (list->items().size() < 2 || list->items().size() > MostRuns)
        refuse(path + ".family", "holds " + std::to_string(list->items().size()) + " values, not 2 to 100");
    for (std::size_t k = 0; k < list->items().size(); ++k) {
        const Json& x = list->items()[k];
        if (x.type() != Json::Type::Number) refuse(pathOf(path + ".family", k), wrongType(x, "a number"));
        // The negated test also refuses NaN.
        if (!(x.asNumber() >= Tiny && x.asNumber() <= Huge))
            refuse(pathOf(path + ".family", k), shortNumber(x.asNumber()) + " is not a positive number");
        family->push_back(x.asNumber());
    }
    // The comparison is exact. Example: a V-P run with Tin 300 accepts [250, 275, 300] but not
    // [300, 275].
    if (family->back() != FamilyConstant(in))
        refuse(path + ".family", "its last value is not the run's own");
}

// A key left out gives the model's own unit. A named unit must exist and measure quantity q; a
// pressure unit under "T" is refused.
const Unit& readUnit(const Json& units, std::string_view key, Quantity q) {
    const Json* v = units.find(key);
    if (!v) return modelUnit(q);
    const std::string path = "units." + std::string(key);
    if (v->type() != Json::Type::String) refuse(path, wrongType(*v, "a text"));
    const Unit* unit = unitNamed(v->asString());
    if (!unit || unit->quantity != q) refuse(path, "unknown unit " + quotedText(v->asString()) + " (" + acceptedUnits(q) + ")");
    return *unit;
}

ChartSetup readWhole(const Json& doc) {
    // Checks run in document order of meaning: object, version, unknown top-level keys, then each
    // section. The first problem throws, so no partial setup is returned.
    needObject(doc, "the setup");
    const Json& version = member(doc, "version", "");
    if (version.type() != Json::Type::Number) refuse("version", wrongType(version, "a number"));
    // Only this exact version is read; both older and newer numbers are refused.
    if (version.asNumber() != SetupVersion)
        refuse("version", "unknown version " + shortNumber(version.asNumber()) + " (this program reads version " +
                              std::to_string(SetupVersion) + ")");
    ChartSetup s;
    static const std::vector<std::string_view> known = {"version", "run",  "equation", "compare", "translation", "units",
                                                        "overlays", "axes", "figure",   "kept",    "pinned"};
    // Every top-level key is checked before any section is read, so a misspelt key is reported
    // first.
    for (const auto& [name, value] : doc.members())
        if (std::find(known.begin(), known.end(), name) == known.end()) refuse(name, "unknown key");

    // "run" is required; the other sections are optional and keep ChartSetup's defaults when
    // absent.
    readRun(member(doc, "run", ""), "run", s.inputs, &s.family);
    // Read after the run, since the compare check below tests against this equation.
    if (const Json* eq = doc.find("equation")) {
        if (std::string problem = equationKey().set(*eq, s.inputs); !problem.empty()) refuse("equation", problem);
    }
    if (const Json* list = doc.find("compare")) {
        if (list->type() != Json::Type::Array) refuse("compare", wrongType(*list, "a list"));
        for (std::size_t k = 0; k < list->items().size(); ++k) {
            RunInputs one;
            // Each entry is parsed into a scratch RunInputs only to reuse the equation names and
            // checks.
            if (std::string problem = equationKey().set(list->items()[k], one); !problem.empty())
                refuse(pathOf("compare", k), problem);
            const auto e = static_cast<Equation>(one.eos);
            if (static_cast<int>(e) == s.inputs.eos) refuse(pathOf("compare", k), std::string(EquationKey(e)) + " is the run's own equation");
            // A repeated equation is refused rather than merged.
            if (std::find(s.compare.begin(), s.compare.end(), e) != s.compare.end())
                refuse(pathOf("compare", k), std::string(EquationKey(e)) + " given twice");
            s.compare.push_back(e);
        }
    }
    if (const Json* t = doc.find("translation")) {
        // Built here because it is stored in ChartSetup, not in RunInputs.
        const auto key = choiceKey("translation", &ChartSetup::translation, translationNames);
        if (std::string problem = key.set(*t, s); !problem.empty()) refuse("translation", problem);
    }
    if (const Json* u = doc.find("units")) {
        needObject(*u, "units");
        for (const auto& [name, value] : u->members())
            if (name != "T" && name != "P" && name != "V" && name != "molarMass") refuse("units." + name, "unknown key");
        s.units.T = &readUnit(*u, "T", Quantity::Temperature);
        s.units.P = &readUnit(*u, "P", Quantity::Pressure);
        s.units.V = &readUnit(*u, "V", Quantity::Volume);
        if (const Json* m = u->find("molarMass")) {
            // As --molar-mass takes it: below hydrogen's or far above any pure compound's means nothing.
            const auto key = numberKey("molarMass", &UnitSystem::molarMass, 1, 1e6);
            if (std::string problem = key.set(*m, s.units); !problem.empty()) refuse("units.molarMass", problem + " (g/mol)");
        }
        // Checked after molarMass, so its order in the document does not matter.
        if (s.units.V->perMass && s.units.molarMass == 0) refuse("units.V", "a volume per mass needs units.molarMass");
    }
    if (const Json* list = doc.find("overlays")) {
        if (list->type() != Json::Type::Array) refuse("overlays", wrongType(*list, "a list"));
        for (std::size_t k = 0; k < list->items().size(); ++k) {
            const Json& item = list->items()[k];
            if (item.type() != Json::Type::String) refuse(pathOf("overlays", k), wrongType(item, "a text"));
            const auto found = std::find_if(std::begin(FigureDrawNames), std::end(FigureDrawNames),
                                            [&](const auto& o) { return o.first == item.asString(); });
            if (found == std::end(FigureDrawNames))
                refuse(pathOf("overlays", k), "unknown overlay " + quotedText(item.asString()) +
                                                  " (loop, areas, dome, spinodal, critical, measured)");
            // Each overlay must be one the data type offers. Naming one twice only sets the same
            // bit again.
            if ((FigureDrawOffered(s.inputs.TypeSelect) & found->second) == 0)
                refuse(pathOf("overlays", k), item.asString() + " does not belong to data type " + dataTypeLabel(s.inputs.TypeSelect));
            s.overlays |= found->second;
        }
    }
    if (const Json* axes = doc.find("axes")) {
        const std::vector<Key<ChartSetup>> table = {flagKey("logVolume", &ChartSetup::logVolume),
                                                    flagKey("logPressure", &ChartSetup::logPressure),
                                                    flagKey("reduced", &ChartSetup::reduced)};
        // "view" is skipped here and read below, since it is an object and not a flag.
        readSection(table, *axes, "axes", s, {"view"});
        // Checked after all three flags are read, so the key order in "axes" does not matter.
        if (s.logVolume && s.inputs.TypeSelect == TP) refuse("axes.logVolume", "T-P has no volume axis");
        if (s.logPressure && s.inputs.TypeSelect == VT) refuse("axes.logPressure", "V-T has no pressure axis");
        // An absent or null view leaves s.view empty.
        if (const Json* view = axes->find("view"); view && !view->isNull()) {
            needObject(*view, "axes.view");
            double range[2][2];
            // Row n = 0 holds x and row n = 1 holds y, each as lowest then highest.
            int n = 0;
            for (const char* name : {"x", "y"}) {
                const std::string path = std::string("axes.view.") + name;
                const Json& pair = member(*view, name, "axes.view");
                if (pair.type() != Json::Type::Array || pair.items().size() != 2 ||
                    pair.items()[0].type() != Json::Type::Number || pair.items()[1].type() != Json::Type::Number)
                    refuse(path, "is not a list of two numbers, the lowest and the highest");
                range[n][0] = pair.items()[0].asNumber();
                range[n][1] = pair.items()[1].asNumber();
                // Equal ends and NaN are both refused.
                if (!(range[n][0] < range[n][1])) refuse(path, "the lowest is not below the highest");
                ++n;
            }
            // Checked after x and y are read, so a missing x is reported before a stray key.
            for (const auto& [name, value] : view->members())
                if (name != "x" && name != "y") refuse("axes.view." + name, "unknown key");
            s.view = SetupView{range[0][0], range[0][1], range[1][0], range[1][1]};
        }
    }
    if (const Json* figure = doc.find("figure")) readSection(figureKeys(), *figure, "figure", s.figure);
    if (const Json* list = doc.find("kept")) {
        if (list->type() != Json::Type::Array) refuse("kept", wrongType(*list, "a list"));
        for (std::size_t k = 0; k < list->items().size(); ++k) {
            KeptSetup kept;
            // readRun leaves "equation" and "translation" to keptKeys. The second pass sets the
            // run keys again to the same values, then the equation and the translation.
            readRun(list->items()[k], pathOf("kept", k), kept.inputs, nullptr, {"equation", "translation"});
            readSection(keptKeys(), list->items()[k], pathOf("kept", k), kept);
            s.kept.push_back(std::move(kept));
        }
    }
    if (const Json* pinned = doc.find("pinned")) {
        if (pinned->type() != Json::Type::Array) refuse("pinned", wrongType(*pinned, "a list"));
        // Only an empty list is accepted.
        if (!pinned->items().empty()) refuse("pinned[0]", "pinned states are not known to this version");
    }
    return s;
}

}  // namespace

// Names come in FigureDrawNames order; set bits that no name covers are dropped.
std::vector<std::string_view> overlayNames(unsigned overlays) {
    std::vector<std::string_view> names;
    for (const auto& [name, bit] : FigureDrawNames)
        if (overlays & bit) names.push_back(name);
    return names;
}

// Every top-level key is written, even an empty compare, kept or pinned list, so the text always
// reads back through readWhole.
std::string setupText(const ChartSetup& s) {
    Json::Members top;
    top.emplace_back("version", Json::number(SetupVersion));
    // Through runKeys, only the run's own data-type values are written, so the reader's type
    // checks accept them.
    Json run = writeSection(runKeys(), s.inputs);
    if (!s.family.empty()) {
        std::vector<Json> values;
        for (double x : s.family) values.push_back(Json::number(x));
        // The run's members are copied and "family" is added after them, then the object is
        // rebuilt.
        auto members = run.members();
        members.emplace_back("family", Json::array(std::move(values)));
        run = Json::object(std::move(members));
    }
    top.emplace_back("run", std::move(run));
    top.emplace_back("equation", Json::string(EquationKey(static_cast<Equation>(s.inputs.eos))));
    std::vector<Json> compare;
    for (Equation e : s.compare) compare.push_back(Json::string(EquationKey(e)));
    top.emplace_back("compare", Json::array(std::move(compare)));
    top.emplace_back("translation", Json::string(std::string(translationName(s.translation))));
    Json::Members units{{"T", Json::string(std::string(s.units.T->fileName))},
                        {"P", Json::string(std::string(s.units.P->fileName))},
                        {"V", Json::string(std::string(s.units.V->fileName))}};
    // A molar mass of 0 means unknown and is left out; reading it back keeps the default.
    if (s.units.molarMass > 0) units.emplace_back("molarMass", Json::number(s.units.molarMass));
    top.emplace_back("units", Json::object(std::move(units)));
    std::vector<Json> overlays;
    for (std::string_view name : overlayNames(s.overlays)) overlays.push_back(Json::string(std::string(name)));
    top.emplace_back("overlays", Json::array(std::move(overlays)));
    Json view;
    // With no view set, view stays a default-built Json.
    if (s.view)
        view = Json::object({{"x", Json::array({Json::number(s.view->xLo), Json::number(s.view->xHi)})},
                             {"y", Json::array({Json::number(s.view->yLo), Json::number(s.view->yHi)})}});
    top.emplace_back("axes", Json::object({{"logVolume", Json::boolean(s.logVolume)},
                                           {"logPressure", Json::boolean(s.logPressure)},
                                           {"reduced", Json::boolean(s.reduced)},
                                           {"view", std::move(view)}}));
    top.emplace_back("figure", writeSection(figureKeys(), s.figure));
    std::vector<Json> kept;
    for (const KeptSetup& k : s.kept) kept.push_back(writeSection(keptKeys(), k));
    top.emplace_back("kept", Json::array(std::move(kept)));
    top.emplace_back("pinned", Json::array({}));
    return jsonText(Json::object(std::move(top)));
}

SetupRead readSetup(std::string_view text) {
    // A parse failure is reported as "not JSON: " plus the parser's problem; otherwise the first
    // refusal from any depth becomes the problem.
    const JsonRead json = readJson(text);
    if (json.problem) return {std::nullopt, "not JSON: " + *json.problem};
    try {
        return {readWhole(json.value), {}};
    } catch (const Refused& r) {
        return {std::nullopt, r.line};
    }
}

SetupRead readSetupFile(const std::string& path) {
    // Read in 64 KiB chunks so that an oversized file is given up on soon after 16 MiB instead of
    // being read whole.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, quotedText(path) + ": cannot be read"};
    // A setup is a few kilobytes; far more is no setup.
    constexpr std::size_t MostBytes = 16 << 20;
    std::string text;
    char buffer[65536];
    // gcount also takes in the last, partial chunk, whose read fails at end of file.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > MostBytes) return {std::nullopt, quotedText(path) + ": larger than any setup (16 MiB)"};
    }
    // bad() tells a read error apart from the normal end of file that stops the loop.
    if (file.bad()) return {std::nullopt, quotedText(path) + ": cannot be read"};
    SetupRead read = readSetup(text);
    // Only a problem gets the quoted path prefixed; a setup that is read comes back unchanged.
    if (!read.setup) read.problem = quotedText(path) + ": " + read.problem;
    return read;
}

std::optional<std::string> writeSetupFile(const std::string& path, const ChartSetup& setup) {
    // Writes the same text setupText builds, and returns writeWholeFile's result.
    return writeWholeFile(path, setupText(setup));
}
