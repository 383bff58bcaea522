// SPDX-License-Identifier: GPL-3.0-or-later
#include "against_measured.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <variant>
#include <vector>

#include "deviation_module.h"
#include "command_line_reader.h"
#include "figure_output.h"
#include "measured_comparison.h"
#include "measured_file.h"
#include "measured_report.h"
#include "number_text.h"
#include "cubic_saturation.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"
#include "substance_listing.h"
#include "utf8_text.h"

namespace {

// The parsed --against-measured line. Each optional stays empty when its option is absent, so the
// defaults are no translation and text output.
struct Request {
    std::string key;  // NAME, CAS or "all"
    TranslationMethod translation = TranslationMethod::None;
    ReportFormat format = ReportFormat::Text;
    std::optional<std::string> output, figure;
    // --eos LIST: one column per equation; empty without it, as before.
    std::vector<Equation> equations;
    std::optional<std::string> measuredFile;  // --measured FILE
};

// The user's points and the file's name, as the outputs name it.
struct FilePoints {
    MeasuredPoints points;
    // The name measuredFileName gives the file, which CompareWithPoints shows as the data's
    // source.
    std::string name;
};

// parse indexes its values by position in this array: [0] is the key, [1] --translation, [2]
// --format, [3] --output, [4] --figure, [5] --eos, [6] --measured. A new option must be appended
// here, and every use of values[k] must be kept in step.
constexpr std::array<std::string_view, 7> optionNames{"--against-measured", "--translation", "--format", "--output",
                                                      "--figure", "--eos", "--measured"};

// Splits the --eos text on commas and looks up each piece, keeping the typed order, which sets the
// column order. An unknown piece is refused, and so is a repeated one: "pr,pr" fails as given
// twice.
std::vector<Equation> equationList(std::string_view text) {
    std::vector<Equation> list;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // With no comma left, the piece runs to the end of the text; otherwise it stops just
        // before the comma.
        const std::string_view key = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        const auto equation = EquationOfKey(key);
        if (!equation) throw UsageError{"--eos: unknown equation " + quotedText(key) + " (pr, pr78, srk, rk or vdw)"};
        if (std::find(list.begin(), list.end(), *equation) != list.end())
            throw UsageError{"--eos: equation " + quotedText(key) + " given twice"};
        list.push_back(*equation);
        if (comma == std::string_view::npos) break;
        // The next piece starts after the comma, so "pr,srk" yields two lookups.
        from = comma + 1;
    }
    return list;
}

// Every argument must be one of optionNames and must be followed by a value. A value starting with
// "--" counts as missing, so "--against-measured --eos x" is refused for lacking a key rather than
// taking "--eos" as one.
Request parse(std::span<const std::string_view> args) {
    std::array<std::optional<std::string>, optionNames.size()> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::size_t k = 0;
        while (k < optionNames.size() && optionNames[k] != arg) ++k;
        if (k == optionNames.size()) {
            throw UsageError{(arg.starts_with("-") ? "option " + escapedText(arg) : "argument " + quotedText(arg)) +
                             " does not go with --against-measured"};
        }
        // Each slot is filled once, so a second use of an option is refused.
        if (values[k]) throw UsageError{"option " + std::string(arg) + " given twice"};
        if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
            throw UsageError{"option " + std::string(arg) + " needs a value"};
        }
        // The increment consumes the value, so the loop resumes at the next option.
        values[k] = std::string(args[++i]);
    }
    Request request;
    // This is set whenever the line holds --against-measured, because the loop above has already
    // demanded that option a value.
    request.key = *values[0];
    if (values[1]) {
        const auto method = translationFromName(*values[1]);
        if (!method) throw UsageError{"--translation: unknown method " + quotedText(*values[1]) + " (none, peneloux or fitted)"};
        request.translation = *method;
    }
    if (values[2]) {
        const std::string& f = *values[2];
        if (f == "text") request.format = ReportFormat::Text;
        else if (f == "json") request.format = ReportFormat::Json;
        else if (f == "csv") request.format = ReportFormat::Csv;
        else throw UsageError{"--format: unknown format " + quotedText(f) + " for --against-measured (text, json or csv)"};
    }
    request.output = values[3];
    request.figure = values[4];
    // The figure draws one comparison, so "all" is refused here, before the equations are parsed.
    if (request.figure && request.key == "all") throw UsageError{"--figure: one compound only, not all"};
    if (values[5]) request.equations = equationList(*values[5]);
    // outcome.comparison is kept only for a single equation, and the figure is drawn from it.
    if (request.figure && request.equations.size() > 1) throw UsageError{"--figure: one equation only, not a list"};
    request.measuredFile = values[6];
    if (request.measuredFile && request.key == "all") throw UsageError{"--measured: one compound only, not all"};
    return request;
}

// The comparison of one compound, or the line saying why the translation cannot be had.
// With `file`, against its points instead of the library's correlations.
MeasuredComparison compareWith(const Compound& compound, const SaturationEquation& model,
                               const VolumeTranslation& translation, const FilePoints* file) {
    // Without a file, the comparison is against the library's correlations.
    return file ? CompareWithPoints(compound, model, translation, file->points, file->name)
                : CompareWithMeasured(compound, model, translation);
}

// Builds the equation's saturation model from the compound's Tc, Pc and w, then the translation
// for it. A refused translation returns the refusal text instead of a comparison. The defaults
// give Peng-Robinson against the library.
std::variant<MeasuredComparison, std::string> compareOne(const Compound& compound, TranslationMethod method,
                                                         Equation equation = Equation::PengRobinson,
                                                         const FilePoints* file = nullptr) {
    const auto model = SaturationEquationFor(equation, compound.Tc, compound.Pc, compound.w);
    const auto translation = TranslationFor(method, *model, &compound, compound.Tc);
    if (const auto* refused = std::get_if<std::string>(&translation)) return *refused;
    return compareWith(compound, *model, std::get<VolumeTranslation>(translation), file);
}

// A refusal still yields a column: the comparison is redone with an empty VolumeTranslation, and
// the refusal line is kept beside it.
EquationComparison compareOrUntranslated(const Compound& compound, TranslationMethod method, Equation equation,
                                         const FilePoints* file = nullptr) {
    auto one = compareOne(compound, method, equation, file);
    if (auto* r = std::get_if<MeasuredComparison>(&one)) return {std::move(*r), std::nullopt};
    const auto model = SaturationEquationFor(equation, compound.Tc, compound.Pc, compound.w);
    return {compareWith(compound, *model, {}, file), std::get<std::string>(one)};
}

// Returns one entry per listed equation, in list order.
Comparisons compareEach(const Compound& compound, TranslationMethod method, const std::vector<Equation>& equations,
                        const FilePoints* file = nullptr) {
    Comparisons all;
    for (Equation e : equations) all.push_back(compareOrUntranslated(compound, method, e, file));
    return all;
}

}  // namespace

// The line takes one of four routes: "all" with --eos, "all" without it, one compound with --eos,
// or one compound without it. A usage problem returns with only usageProblem set.
AgainstMeasuredOutcome againstMeasured(std::span<const std::string_view> args) {
    AgainstMeasuredOutcome outcome;
    Request request;
    try {
        request = parse(args);
    } catch (const UsageError& e) {
        outcome.usageProblem = e.problem;
        return outcome;
    }
    // These are copied before any comparison, so the caller gets them on every route that follows.
    outcome.output = request.output;
    outcome.figure = request.figure;
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    if (request.key == "all" && !request.equations.empty()) {
        const std::vector<Compound>& compounds = library.substances();
        std::vector<Comparisons> all(compounds.size());
        // Each task writes only its own slot all[i], so no lock is needed, and the output keeps
        // the library's order whatever the thread schedule.
        tbb::parallel_for(std::size_t{0}, compounds.size(), [&](std::size_t i) {
            all[i] = compareEach(compounds[i], request.translation, request.equations);
        });
        if (request.format == ReportFormat::Json) {
            // The first element is preceded by "\n" and the others by ",\n": two compounds give
            // "[\nA,\nB\n]\n".
            outcome.bytes = "[";
            for (std::size_t i = 0; i < all.size(); ++i) outcome.bytes += (i == 0 ? "\n" : ",\n") + jsonOfEquations(all[i]);
            outcome.bytes += "\n]\n";
        } else {
            outcome.bytes = mapOfEquations(all, compounds, request.equations, request.format);
        }
        return outcome;
    }
    // Without --eos, every compound is compared with the default Peng-Robinson model.
    if (request.key == "all") {
        const std::vector<Compound>& compounds = library.substances();
        std::vector<std::variant<MeasuredComparison, std::string>> all(compounds.size());
        tbb::parallel_for(std::size_t{0}, compounds.size(),
                          [&](std::size_t i) {
                              all[i] = compareOne(compounds[i], request.translation);
                              // In the map a compound the translation cannot reach keeps its other columns.
                              if (std::holds_alternative<std::string>(all[i])) {
                                  const Compound& c = compounds[i];
                                  // An empty VolumeTranslation means the comparison is
                                  // untranslated.
                                  all[i] = CompareWithMeasured(c, PengRobinsonSaturation(c.Tc, c.Pc, c.w), {});
                              }
                          });
        if (request.format == ReportFormat::Json) {
            outcome.bytes = "[";
            for (std::size_t i = 0; i < all.size(); ++i) {
                outcome.bytes += i == 0 ? "\n" : ",\n";
                const auto* r = std::get_if<MeasuredComparison>(&all[i]);
                outcome.bytes += r ? jsonOf(*r) : "null";
            }
            outcome.bytes += "\n]\n";
        } else {
            outcome.bytes = mapOf(all, compounds, request.format);
        }
        return outcome;
    }
    const Compound* compound = nullptr;
    try {
        // As --substance: a name, a CAS number, or a formula only one compound has.
        compound = &substanceOf(request.key, "--against-measured");
    } catch (const UsageError& e) {
        outcome.usageProblem = e.problem;
        return outcome;
    }
    std::optional<FilePoints> file;
    if (request.measuredFile) {
        // The file is loaded only after the compound is known, because the loader takes its molar
        // mass.
        auto loaded = loadMeasuredFile(*request.measuredFile, compound->molarMass);
        if (const auto* problem = std::get_if<std::string>(&loaded)) {
            // This is kept apart from usageProblem: the caller prints it without the usage text.
            outcome.inputProblem = *problem;
            return outcome;
        }
        file = FilePoints{std::move(std::get<MeasuredPoints>(loaded)), measuredFileName(*request.measuredFile)};
    }
    // A null pointer makes each comparison use the library's data.
    const FilePoints* points = file ? &*file : nullptr;
    if (!request.equations.empty()) {
        const Comparisons all = compareEach(*compound, request.translation, request.equations, points);
        // A refused translation leaves no comparison, so --figure then gets "no comparison to
        // draw".
        if (all.size() == 1 && !all.front().translationRefused) outcome.comparison = all.front().comparison;
        switch (request.format) {
        case ReportFormat::Json: outcome.bytes = jsonOfEquations(all) + "\n"; break;
        case ReportFormat::Csv: outcome.bytes = csvOfEquations(all); break;
        case ReportFormat::Text: outcome.bytes = textOfEquations(all); break;
        }
        return outcome;
    }
    // Unlike the "all" map, a refused translation here is a failure and nothing is written.
    auto one = compareOne(*compound, request.translation, Equation::PengRobinson, points);
    if (const auto* refused = std::get_if<std::string>(&one)) {
        outcome.failure = *refused;
        return outcome;
    }
    const MeasuredComparison& r = std::get<MeasuredComparison>(one);
    outcome.comparison = r;
    switch (request.format) {
    case ReportFormat::Json: outcome.bytes = jsonOf(r) + "\n"; break;
    case ReportFormat::Csv: outcome.bytes = csvOf(r); break;
    case ReportFormat::Text: outcome.bytes = textOf(r); break;
    }
    return outcome;
}

// Draws one curve per reportedProperties row whose member is set in the comparison, through the
// figure module's entry point. It returns the reason when the module cannot be found or the entry
// reports an error.
std::optional<std::string> writeDeviationFigure(const std::string& path, const std::optional<MeasuredComparison>& comparison) {
    if (!comparison) return "no comparison to draw";
    const MeasuredComparison& r = *comparison;
    std::vector<DeviationCurve> curves;
    std::vector<std::string> names;
    for (const ReportedProperty& row : reportedProperties) {
        // This is a pointer to an optional member of MeasuredComparison; rows without data are
        // skipped, so names and curves stay aligned.
        if (const auto& d = r.*row.member) {
            curves.push_back(DeviationCurveOf(*d, r.Tc));
            names.push_back(row.label);
        }
    }
    // series is built only after curves is complete, because it holds pointers into curves and
    // names that a later push_back could move.
    std::vector<DeviationSeries> series;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const DeviationCurve& c = curves[k];
        series.push_back({names[k].c_str(), c.x.data(), c.y.data(), c.x.size(), c.doubtfulX.data(), c.doubtfulY.data(),
                          c.doubtfulX.size()});
    }
    // A key EquationOfKey does not know is titled as Peng-Robinson.
    const auto equation = EquationOfKey(r.equation);
    std::string title = r.substance + ": " + (equation ? EquationName(*equation) : "Peng-Robinson") +
                        " against measured data (" + MeasuredDataSource(r) + ")";
    // A translated run adds a second title line giving c to five decimals.
    if (r.translation.method != TranslationMethod::None) {
        title += "\nvolumes translated (" + std::string(translationDisplayName(r.translation.method)) + "), c = " +
                 fixedText(r.translation.c, 5) + " L/mol";
    }
    // The request borrows title, series and path, which all outlive the call below.
    const DeviationRequest request{title.c_str(), series.data(), series.size(), path.c_str()};
    const auto found = figureModuleEntry(DeviationEntryName);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    // The buffer starts zeroed, so an entry that writes no message leaves an empty text; a nonzero
    // return means failure.
    std::array<char, 1024> error{};
    if (reinterpret_cast<DeviationEntry>(std::get<void*>(found))(&request, error.data(), error.size()) != 0)
        return escapedText(error.data());
    return std::nullopt;
}
