// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_report.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "json_text.h"
#include "number_text.h"
#include "substance_library.h"

namespace {

// Marks a table row whose measured data are partly in doubt.
constexpr std::string_view DoubtMark = " *";

// True only when the property has a deviation and that deviation carries a doubtful range; an
// absent deviation never counts as doubtful.
bool inDoubt(const std::optional<PropertyDeviation>& d) { return d && d->doubtful; }

// "* vapour pressure: <reason>; ..." under a table, one line per doubtful
// property; nothing when none is.
std::string doubtNotes(const MeasuredComparison& r) {
    // Walks reportedProperties in their fixed order, so notes come out in table order; the
    // threshold is printed to two decimals, e.g. 480.1 as "480.10 K".
    std::string notes;
    for (const ReportedProperty& row : reportedProperties) {
        const auto& d = r.*row.member;
        if (!inDoubt(d)) continue;
        notes += "* " + std::string(row.label) + ": doubtful above " + fixedText(d->doubtful->above, 2) + " K, " +
                 d->doubtful->reason + "; left out of the figures above\n";
    }
    return notes;
}

// {"substance":...,"cas":... and ,"source":"FILE" for the user's own data.
std::string jsonHead(const MeasuredComparison& r) {
    // The object is left open, with no closing brace, so callers can append their own members and
    // close it.
    std::string out = "{\"substance\":";
    appendJsonString(out, r.substance);
    out += ",\"cas\":";
    appendJsonString(out, r.cas);
    // An empty source marks the library's own data, and then no "source" member is written at all.
    if (!r.source.empty()) {
        out += ",\"source\":";
        appendJsonString(out, r.source);
    }
    return out;
}

// Whose data the tables hold.
std::string dataName(const MeasuredComparison& r) {
    return r.source.empty() ? "the library's measured data" : "measured data from " + r.source;
}

// An absent value becomes JSON null rather than being left out, so every key is always present.
void appendOptional(std::string& out, const std::optional<double>& x) {
    if (x) appendJsonNumber(out, *x);
    else out += "null";
}

// "translation":...,"criticalCompressibility":...,"properties":{...}; a
// translation that cannot be had is null.
std::string jsonMembersOf(const MeasuredComparison& r, bool translationRefused = false) {
    // Returns members only, with no enclosing braces: jsonOf and jsonOfEquations wrap them. A
    // refused translation writes null in place of the method and c.
    std::string out = "\"translation\":";
    if (translationRefused) {
        out += "null";
    } else {
        out += "{\"method\":";
        appendJsonString(out, translationName(r.translation.method));
        out += ",\"c\":";
        appendJsonNumber(out, r.translation.c);
        out += "}";
    }
    out += ",\"criticalCompressibility\":{\"model\":";
    appendOptional(out, r.ZcModel);
    out += ",\"measured\":";
    appendOptional(out, r.ZcMeasured);
    out += "},\"properties\":{";
    // The properties object is keyed by ReportedProperty::key in array order; only the first key
    // is written without a leading comma.
    for (std::size_t k = 0; k < reportedProperties.size(); ++k) {
        const ReportedProperty& row = reportedProperties[k];
        out += k == 0 ? "\"" : ",\"";
        out += row.key;
        out += "\":";
        const auto& d = r.*row.member;
        if (!d) {
            out += "null";
            continue;
        }
        // Each scalar is followed by a comma, and "n" is slipped in right after "bias", so the
        // order is aad, max, maxAt, bias, n, Tmin, Tmax. The last trailing comma is consumed by
        // the "T" array that follows.
        const std::pair<const char*, double> scalars[] = {{"aad", d->aad}, {"max", d->max},   {"maxAt", d->maxAt},
                                                          {"bias", d->bias}, {"Tmin", d->Tmin}, {"Tmax", d->Tmax}};
        out += "{";
        for (const auto& [name, value] : scalars) {
            out += '"';
            out += name;
            out += "\":";
            appendJsonNumber(out, value);
            out += ",";
            if (std::string_view(name) == "bias") out += "\"n\":" + std::to_string(d->n) + ",";
        }
        // "T":[...],"model":[...],"measured":[...]
        const auto points = [&out](const std::vector<double>& T, const std::vector<double>& model,
                                   const std::vector<double>& measured) {
            out += "\"T\":";
            appendJsonArray(out, T);
            out += ",\"model\":";
            appendJsonArray(out, model);
            out += ",\"measured\":";
            appendJsonArray(out, measured);
        };
        // Trusted points go at the property's top level; the doubtful points are nested inside the
        // "doubtful" object below, with the same three keys.
        points(d->T, d->model, d->measured);
        out += ",\"doubtful\":";
        if (d->doubtful) {
            out += "{\"above\":";
            appendJsonNumber(out, d->doubtful->above);
            out += ",\"reason\":";
            appendJsonString(out, d->doubtful->reason);
            out += ",";
            points(d->doubtfulT, d->doubtfulModel, d->doubtfulMeasured);
            out += "}";
        } else {
            out += "null";
        }
        // The consistency field is picked by member pointer, so both liquid-volume rows read the
        // same liquidDensity entry.
        const PropertyConsistency& c = r.consistency.*row.consistency;
        out += ",\"consistency\":{";
        // Heat of vaporization gets only "clapeyron"; vapour pressure gets "atCritical" and
        // "acentric"; the liquid volumes get "atCritical" alone.
        if (row.consistency == &CorrelationConsistency::heatOfVaporization) {
            out += "\"clapeyron\":";
            appendOptional(out, c.clapeyron);
        } else {
            out += "\"atCritical\":";
            appendOptional(out, c.atCritical);
            if (row.consistency == &CorrelationConsistency::vapourPressure) {
                out += ",\"acentric\":";
                appendOptional(out, c.acentric);
            }
        }
        // Closes the consistency object and then the property's own object.
        out += "}}";
    }
    out += "}";
    return out;
}

// A CSV field, quoted where it holds a separator or a quote.
std::string csvField(std::string_view s) {
    // A field with none of comma, quote, CR or LF passes through unchanged. Otherwise it is
    // wrapped in quotes with each quote doubled, e.g. a"b becomes "a""b".
    if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// Characters of a UTF-8 text, as a terminal lines them up.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "°" counts
    // as one column. Wide characters still count as one.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Columns padded to the widest entry, two spaces apart.
std::string aligned(const std::vector<std::vector<std::string>>& rows) {
    // The width vector grows to the longest row; short rows such as "no measured data" leave the
    // later columns free.
    std::vector<std::size_t> width;
    for (const auto& row : rows) {
        width.resize(std::max(width.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], utf8Length(row[c]));
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            // The last cell of a row gets no padding, so lines carry no trailing spaces. With a
            // column width of 8, a cell "n" is followed by 7 + 2 = 9 spaces.
            if (c + 1 < row.size()) text.append(width[c] - utf8Length(row[c]) + 2, ' ');
        }
        text += '\n';
    }
    return text;
}

std::string percent(double x) { return fixedText(x, 2); }

// A map's AAD cell: the mark after it where the measured data are partly in
// doubt, "-" where none is trusted.
std::string aadCell(const std::optional<PropertyDeviation>& d, ReportFormat format) {
    // No deviation gives an empty cell, and n == 0 (nothing trusted) gives "-". CSV keeps full
    // precision, while text shows two decimals. The "*" mark is added only in text, because CSV
    // names the doubtful ranges in its own last column.
    if (!d) return "";
    std::string cell = d->n == 0 ? "-" : format == ReportFormat::Csv ? numberText(d->aad) : percent(d->aad);
    if (inDoubt(d) && format == ReportFormat::Text) cell += "*";
    return cell;
}

// "vapourPressure above 480.1 K; ..." for a map's last column; empty when all is sound.
std::string doubtList(const MeasuredComparison& r) {
    std::string list;
    for (const ReportedProperty& row : reportedProperties) {
        const auto& d = r.*row.member;
        // The translated liquid volume is left out of this list. The threshold uses one decimal,
        // e.g. 480.08 becomes "480.1".
        if (!inDoubt(d) || row.member == &MeasuredComparison::liquidVolumeTranslated) continue;
        list += (list.empty() ? "" : "; ") + std::string(row.key) + " above " + fixedText(d->doubtful->above, 1) + " K";
    }
    return list;
}

// The map as text, with a note under it when any mark is set, or as CSV with
// a last column naming the doubtful ranges when any compound has one.
std::string mapText(std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& doubts, ReportFormat format) {
    // In text, the doubts only decide whether the footnote is printed; the per-cell marks come
    // from aadCell.
    const bool any = std::any_of(doubts.begin(), doubts.end(), [](const std::string& d) { return !d.empty(); });
    if (format == ReportFormat::Text) {
        return aligned(rows) + (any ? "* measured data partly doubtful (see the compound's own table); the AAD is "
                                      "over the trusted range only\n"
                                    : "");
    }
    if (any) {
        // rows is changed in place. The header gains "doubtful", and data row i + 1 gets
        // doubts[i], because row 0 is the header. The bound keeps a short rows vector from being
        // overrun.
        rows[0].push_back("doubtful");
        for (std::size_t i = 0; i < doubts.size() && i + 1 < rows.size(); ++i) rows[i + 1].push_back(doubts[i]);
    }
    std::string out;
    for (const auto& row : rows) {
        // Every field goes through csvField, so a substance name holding a comma stays in one
        // column.
        for (std::size_t c = 0; c < row.size(); ++c) out += (c == 0 ? "" : ",") + csvField(row[c]);
        out += '\n';
    }
    return out;
}

// The key of the equation with the least AAD of the property; none where no
// equation has it.
std::optional<std::string> bestOf(const Comparisons& all, std::optional<PropertyDeviation> MeasuredComparison::*member) {
    // Pointers are collected in the order of `all`, so the index LeastDeviation returns maps
    // straight back to all[*best].
    std::vector<const MeasuredComparison*> each;
    for (const auto& e : all) each.push_back(&e.comparison);
    const auto best = LeastDeviation(each, member);
    if (!best) return std::nullopt;
    return all[*best].comparison.equation;
}

}  // namespace

// Builds the head, then the equation, then the shared members, and closes the object that jsonHead
// opened.
std::string jsonOf(const MeasuredComparison& r) {
    std::string out = jsonHead(r);
    out += ",\"equation\":";
    appendJsonString(out, r.equation);
    out += ",";
    out += jsonMembersOf(r);
    out += "}";
    return out;
}

// Writes one row per point, with deviation (model / measured − 1) × 100. For example, a model of
// 1.02 against a measured 1.00 gives 2. A property without a deviation writes no rows.
std::string csvOf(const MeasuredComparison& r) {
    std::string out = "property,unit,T (K),T/Tc,model,measured,deviation (%)\n";
    for (const ReportedProperty& row : reportedProperties) {
        const auto& d = r.*row.member;
        if (!d) continue;
        const auto rows = [&](const std::string& key, const std::vector<double>& T, const std::vector<double>& model,
                              const std::vector<double>& measured) {
            for (std::size_t i = 0; i < T.size(); ++i) {
                out += key + ',' + row.unit + ',' + numberText(T[i]) + ',' + numberText(T[i] / r.Tc) + ',' +
                       numberText(model[i]) + ',' + numberText(measured[i]) + ',' +
                       numberText((model[i] / measured[i] - 1) * 100) + '\n';
            }
        };
        rows(row.key, d->T, d->model, d->measured);
        // Doubtful points follow the trusted ones under the key suffixed " (doubtful)"; empty
        // vectors add nothing.
        rows(std::string(row.key) + " (doubtful)", d->doubtfulT, d->doubtfulModel, d->doubtfulMeasured);
    }
    return out;
}

std::string textOf(const MeasuredComparison& r) {
    std::string text = r.substance + " (CAS " + r.cas + "): Peng-Robinson against " + dataName(r) + "\n";
    text += "translation: " + std::string(translationName(r.translation.method));
    // c is shown only when a translation method is in use.
    if (r.translation.method != TranslationMethod::None) text += ", c = " + numberText(r.translation.c) + " L/mol";
    text += "\ncritical compressibility: model " + (r.ZcModel ? fixedText(*r.ZcModel, 4) : "none") + ", measured " +
            (r.ZcMeasured ? fixedText(*r.ZcMeasured, 4) : "none") + "\n";
    std::vector<std::vector<std::string>> rows{{"property", "n", "T range (K)", "AAD %", "max %", "at T (K)", "bias %"}};
    for (const ReportedProperty& row : reportedProperties) {
        const auto& d = r.*row.member;
        // An absent property still gets a "no measured data" row, except the translated liquid
        // volume when there is no translation; that row is dropped entirely.
        if (!d) {
            if (row.member != &MeasuredComparison::liquidVolumeTranslated || r.translation.method != TranslationMethod::None)
                rows.push_back({row.label, "no measured data"});
            continue;
        }
        const std::string label = row.label + std::string(inDoubt(d) ? DoubtMark : "");
        // n == 0 means every point fell in the doubtful range, so only a three-cell row is
        // written.
        if (d->n == 0) {
            rows.push_back({label, "0", "all doubtful"});
            continue;
        }
        rows.push_back({label, std::to_string(d->n), fixedText(d->Tmin, 2) + "-" + fixedText(d->Tmax, 2),
                        percent(d->aad), percent(d->max), fixedText(d->maxAt, 2), percent(d->bias)});
    }
    return text + aligned(rows) + doubtNotes(r);
}

// Every compound's AAD of each property: the map of the library.
std::string mapOf(const std::vector<std::variant<MeasuredComparison, std::string>>& all,
                  const std::vector<Compound>& compounds, ReportFormat format) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header{"substance", "cas"};
    for (const ReportedProperty& row : reportedProperties) header.push_back(std::string(row.key) + " AAD (%)");
    header.push_back("Zc model");
    header.push_back("Zc measured");
    rows.push_back(header);
    std::vector<std::string> doubts;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A compound that could not be compared still gets an empty doubt, so doubts stays
        // index-aligned with the data rows. Its row holds only the name and CAS. compounds must be
        // at least as long as all.
        if (!std::holds_alternative<MeasuredComparison>(all[i])) doubts.emplace_back();
        std::vector<std::string> cells{compounds[i].name, compounds[i].cas};
        if (const auto* r = std::get_if<MeasuredComparison>(&all[i])) {
            doubts.push_back(doubtList(*r));
            for (const ReportedProperty& row : reportedProperties) {
                const auto& d = (*r).*row.member;
                cells.push_back(aadCell(d, format));
            }
            // Text uses four decimals and CSV full precision; an absent Zc leaves the cell empty.
            const auto number = [&](const std::optional<double>& x) {
                return x ? (format == ReportFormat::Csv ? numberText(*x) : fixedText(*x, 4)) : std::string();
            };
            cells.push_back(number(r->ZcModel));
            cells.push_back(number(r->ZcMeasured));
        }
        rows.push_back(cells);
    }
    return mapText(rows, doubts, format);
}

std::string jsonOfEquations(const Comparisons& all) {
    // Needs a non-empty list. The substance, CAS and source come from the first comparison.
    const MeasuredComparison& first = all.front().comparison;
    std::string out = jsonHead(first);
    out += ",\"equations\":{";
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (k > 0) out += ",";
        appendJsonString(out, all[k].comparison.equation);
        out += ":{";
        // A refused translation makes that equation's "translation" member null.
        out += jsonMembersOf(all[k].comparison, all[k].translationRefused.has_value());
        out += "}";
    }
    out += "},\"best\":{";
    for (std::size_t k = 0; k < reportedProperties.size(); ++k) {
        if (k > 0) out += ",";
        out += "\"";
        out += reportedProperties[k].key;
        out += "\":";
        const auto best = bestOf(all, reportedProperties[k].member);
        if (best) appendJsonString(out, *best);
        else out += "null";
    }
    out += "}}";
    return out;
}

// Each equation adds two columns, its model value and its deviation. Tc is taken from the first
// comparison for every row.
std::string csvOfEquations(const Comparisons& all) {
    std::string out = "property,unit,T (K),T/Tc,measured";
    for (const auto& e : all) out += "," + e.comparison.equation + "," + e.comparison.equation + " deviation (%)";
    out += '\n';
    const double Tc = all.front().comparison.Tc;
    for (const ReportedProperty& row : reportedProperties) {
        // Two passes per property: trusted points first, then doubtful ones with their own key.
        for (const bool doubtful : {false, true}) {
            // Temperature -> measured value and each equation's model value.
            std::map<double, std::pair<double, std::vector<std::optional<double>>>> rows;
            // Points are merged by exact temperature, so equations sharing a T share a row; the
            // measured value is the one from the last equation that has that T.
            for (std::size_t k = 0; k < all.size(); ++k) {
                const auto& d = all[k].comparison.*row.member;
                if (!d) continue;
                const auto& Ts = doubtful ? d->doubtfulT : d->T;
                for (std::size_t i = 0; i < Ts.size(); ++i) {
                    auto& cell = rows[Ts[i]];
                    cell.first = (doubtful ? d->doubtfulMeasured : d->measured)[i];
                    // Resizing to one slot per equation leaves the equations without this T as
                    // nullopt, and these print as ",,". For example, with two equations where only
                    // the first has 300 K, the row ends with "model,dev,,".
                    cell.second.resize(all.size());
                    cell.second[k] = (doubtful ? d->doubtfulModel : d->model)[i];
                }
            }
            const std::string key = std::string(row.key) + (doubtful ? " (doubtful)" : "");
            // std::map keys run in ascending temperature, so rows are sorted by T.
            for (const auto& [T, cell] : rows) {
                out += key + ',' + row.unit + ',' + numberText(T) + ',' + numberText(T / Tc) + ',' + numberText(cell.first);
                for (const auto& model : cell.second) {
                    out += model ? ',' + numberText(*model) + ',' + numberText((*model / cell.first - 1) * 100) : std::string(",,");
                }
                out += '\n';
            }
        }
    }
    return out;
}

std::string textOfEquations(const Comparisons& all) {
    const MeasuredComparison& first = all.front().comparison;
    std::string names;
    for (const auto& e : all) names += (names.empty() ? "" : ", ") + e.comparison.equation;
    std::string text = first.substance + " (CAS " + first.cas + "): " + names + " against " + dataName(first) + "\n";
    for (const auto& e : all) {
        const MeasuredComparison& r = e.comparison;
        text += r.equation + ": translation ";
        // A refused translation prints its reason in parentheses, and then no c is shown even if a
        // method is set.
        if (e.translationRefused) text += "refused (" + *e.translationRefused + ")";
        else text += std::string(translationName(r.translation.method));
        if (!e.translationRefused && r.translation.method != TranslationMethod::None)
            text += ", c = " + numberText(r.translation.c) + " L/mol";
        text += "; critical compressibility " + (r.ZcModel ? fixedText(*r.ZcModel, 4) : "none") + "\n";
    }
    // The measured Zc is read from the first comparison only.
    text += "measured critical compressibility: " + (first.ZcMeasured ? fixedText(*first.ZcMeasured, 4) : "none") + "\n";
    std::vector<std::string> header{"property"};
    for (const auto& e : all) {
        for (const char* column : {" AAD %", " max %", " bias %"}) header.push_back(e.comparison.equation + column);
    }
    header.push_back("best");
    std::vector<std::vector<std::string>> rows{header};
    // The translated-volume row appears when the first equation is translated or any equation's
    // translation was refused.
    const bool translated = first.translation.method != TranslationMethod::None ||
                            std::any_of(all.begin(), all.end(), [](const auto& e) { return e.translationRefused.has_value(); });
    for (const ReportedProperty& row : reportedProperties) {
        if (row.member == &MeasuredComparison::liquidVolumeTranslated && !translated) continue;
        // The doubt mark reflects only the first comparison's data.
        std::vector<std::string> cells{row.label + std::string(inDoubt(first.*row.member) ? DoubtMark : "")};
        for (const auto& e : all) {
            const auto& d = e.comparison.*row.member;
            // A missing deviation or one with no trusted points fills that equation's three
            // columns with "-".
            if (d && d->n > 0) {
                cells.push_back(percent(d->aad));
                cells.push_back(percent(d->max));
                cells.push_back(percent(d->bias));
            } else {
                cells.insert(cells.end(), {"-", "-", "-"});
            }
        }
        const auto best = bestOf(all, row.member);
        const auto& d = first.*row.member;
        // Without a best equation, the first comparison decides the wording: data present but none
        // trusted, or no data at all.
        cells.push_back(best ? *best : d ? "no trusted measured data" : "no measured data");
        rows.push_back(cells);
    }
    return text + aligned(rows) + doubtNotes(first);
}

// Every compound's AAD of each property per equation, and its best equation
// per property: the library's map.
std::string mapOfEquations(const std::vector<Comparisons>& all, const std::vector<Compound>& compounds,
                           const std::vector<Equation>& equations, ReportFormat format) {
    // For each property: one AAD column per equation, then a "best" column. After these come one
    // Zc-model column per equation and a single Zc-measured column.
    std::vector<std::string> header{"substance", "cas"};
    for (const ReportedProperty& row : reportedProperties) {
        for (Equation e : equations) header.push_back(std::string(row.key) + " AAD (%) " + EquationKey(e));
        header.push_back(std::string(row.key) + " best");
    }
    for (Equation e : equations) header.push_back(std::string("Zc model ") + EquationKey(e));
    header.push_back("Zc measured");
    std::vector<std::vector<std::string>> rows{header};
    const auto number = [&](double x, int digits) { return format == ReportFormat::Csv ? numberText(x) : fixedText(x, digits); };
    std::vector<std::string> doubts;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each all[i] must be non-empty; its doubts and measured Zc come from its first
        // comparison.
        doubts.push_back(doubtList(all[i].front().comparison));
        std::vector<std::string> cells{compounds[i].name, compounds[i].cas};
        for (const ReportedProperty& row : reportedProperties) {
            // Cells line up with the header only when each all[i] holds one comparison per entry
            // of equations, in that order.
            for (const auto& e : all[i]) cells.push_back(aadCell(e.comparison.*row.member, format));
            // A property no equation can rank leaves the best cell empty.
            cells.push_back(bestOf(all[i], row.member).value_or(""));
        }
        for (const auto& e : all[i]) cells.push_back(e.comparison.ZcModel ? number(*e.comparison.ZcModel, 4) : "");
        const auto& Zc = all[i].front().comparison.ZcMeasured;
        cells.push_back(Zc ? number(*Zc, 4) : "");
        rows.push_back(cells);
    }
    return mapText(rows, doubts, format);
}
