// SPDX-License-Identifier: GPL-3.0-or-later
#include "substance_library.h"

#include "hill_formula.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <tuple>

#include "huge_pages.h"

// The data file's bytes, placed in the binary by the build (chemsep_data.S).
extern "C" const char barovane_chemsep_xml[];
// The symbol after the last byte; builtinSubstanceData takes the difference as the size.
extern "C" const char barovane_chemsep_xml_end[];

namespace {

constexpr double PascalPerAtm = 101325.0;  // one standard atmosphere, Pa

using Wide = unsigned __int128;

// The whole text must be a finite number: empty text, trailing characters, a leading '+' or space,
// and inf or nan all give none.
std::optional<double> readNumber(const char* text) {
    const std::string_view s(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A positive decimal as digits * 10^exponent, exactly.
struct Decimal {
    // At most 18 significant digits are kept, so the value stays below 10^18 and fits the 64-bit
    // field.
    std::uint64_t digits = 0;
    int exponent = 0;
};

// Leading zeros only move the exponent after the point, and each digit after the point lowers it:
// "0.0045" gives 45 with exponent -3, "4.6e6" gives 46 with exponent 5.
std::optional<Decimal> readPositiveDecimal(std::string_view s) {
    Decimal d;
    std::size_t i = 0;
    int significant = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        anyDigit = true;
        if (d.digits == 0 && c == '0') {
            if (point) --d.exponent;
            continue;
        }
        // Past 18 significant digits, zeros before the point raise the exponent, zeros after it
        // are dropped and any other digit rejects the text.
        if (significant == 18) {  // more would not fit; only zeros may follow
            if (c != '0') return std::nullopt;
            if (!point) ++d.exponent;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++significant;
        if (point) --d.exponent;
    }
    // Texts without a digit, including signed ones like "-5", give none.
    if (!anyDigit) return std::nullopt;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
        ++i;
        if (i < s.size() && s[i] == '+') ++i;
        int exponent = 0;
        const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), exponent);
        // A '+' is skipped by hand because from_chars takes only '-'; the exponent must end the
        // text and stay within 1000.
        if (ec != std::errc() || end != s.data() + s.size() || std::abs(exponent) > 1000) return std::nullopt;
        d.exponent += exponent;
    }
    // Zero, as in "0.0", is not a positive decimal.
    if (d.digits == 0) return std::nullopt;
    return d;
}

// 10^38 is the largest power of ten an unsigned 128-bit integer holds.
std::optional<Wide> powerOfTen(int n) {
    if (n < 0 || n > 38) return std::nullopt;
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Lower-case ASCII letters; other bytes (UTF-8 included) as they are.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Only spaces are removed, not tabs or other whitespace.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Levenshtein distance with one row: diagonal keeps the previous row's entry at j - 1 before it is
// overwritten; time grows as |a| times |b|.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A correlation element of the file: the equation number, coefficients A to
// E and the valid range; none when the equation is not implemented.
template <typename Correlation>
std::optional<Correlation> correlationOf(const pugi::xml_node& node, double Tc, bool (*implemented)(int)) {
    // An absent element, an unreadable eqno, Tmin or Tmax, or an equation the caller does not
    // implement give none; eqno is truncated to int.
    if (!node) return std::nullopt;
    const auto value = [&](const char* name) -> std::optional<double> {
        const pugi::xml_node child = node.child(name);
        if (!child) return std::nullopt;
        return readNumber(child.attribute("value").value());
    };
    const auto eqno = value("eqno");
    const auto Tmin = value("Tmin");
    const auto Tmax = value("Tmax");
    if (!eqno || !Tmin || !Tmax || !implemented(static_cast<int>(*eqno))) return std::nullopt;
    Correlation c;
    c.equation = static_cast<int>(*eqno);
    // Coefficients an equation does not use are absent from the file.
    c.A = value("A").value_or(0);
    c.B = value("B").value_or(0);
    c.C = value("C").value_or(0);
    c.D = value("D").value_or(0);
    c.E = value("E").value_or(0);
    c.Tmin = *Tmin;
    c.Tmax = *Tmax;
    // Tc is copied even for forms that do not use it; VapourPressure's equation 200 and
    // PropertyCorrelation's 106 read it.
    c.Tc = Tc;
    return c;
}

}  // namespace

bool isImplementedEquation(int equation) { return equation == 101 || equation == 10 || equation == 200; }

double VapourPressure::pascal(double T) const {
    switch (equation) {
    case 101:
        // Equation 101 takes the logarithm of T, so it needs T > 0; all three forms give pascal,
        // which atm divides by one atmosphere.
        return std::exp(A + B / T + C * std::log(T) + D * std::pow(T, E));
    case 10:
        return std::exp(A - B / (T + C));
    case 200: {
        // Equation 200 scales by E, and t is positive only below Tc, where the powers 1.5 and 2.5
        // are defined.
        const double t = 1 - T / Tc;
        return E * std::exp(Tc / T * (A * t + B * std::pow(t, 1.5) + C * std::pow(t, 2.5) + D * std::pow(t, 5.0)));
    }
    default:
        return std::nan("");
    }
}

double VapourPressure::atm(double T) const { return pascal(T) / PascalPerAtm; }

// Converts exactly: the decimal text is divided by 101325 in 128-bit integers, rounded to six
// significant digits half up, and those digits parsed as a double; "101325" gives 100000e-5, that
// is 1.
std::optional<double> pascalTextToAtm(std::string_view pascalText) {
    const auto d = readPositiveDecimal(trimmed(pascalText));
    if (!d) return std::nullopt;
    // Find s with 10^5 <= digits * 10^(exponent + s) / 101325 < 10^6; the
    // quotient's integer part then holds the six digits.
    const auto estimate = std::log10(static_cast<double>(d->digits)) + d->exponent - std::log10(PascalPerAtm);
    // The double estimate can be one off near a power of ten, so up to three passes move s until
    // the quotient has six digits. Trace "4.6e6": digits 46, exponent 5, estimate 1.66, s = 4;
    // 46e9 / 101325 = 453984.70, rounded to 453985, so 45.3985 atm.
    int s = 5 - static_cast<int>(std::floor(estimate));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = d->exponent + s;
        const auto up = powerOfTen(std::max(scale, 0));
        const auto down = powerOfTen(std::max(-scale, 0));
        if (!up || !down) return std::nullopt;
        const Wide numerator = static_cast<Wide>(d->digits) * *up;
        // Dividing back detects a 128-bit overflow of the product; the text then gives none.
        if (numerator / *up != d->digits) return std::nullopt;
        const Wide denominator = static_cast<Wide>(PascalPerAtm) * *down;
        if (denominator / *down != static_cast<Wide>(PascalPerAtm)) return std::nullopt;
        Wide q = numerator / denominator;
        const Wide r = numerator % denominator;
        if (q < 100000) {
            ++s;
            continue;
        }
        if (q >= 1000000) {
            --s;
            continue;
        }
        if (2 * r >= denominator) ++q;  // half away from zero
        // Rounding 999999.5 or more carries to 1000000, which is the same value as 100000 one
        // power of ten higher.
        if (q == 1000000) {
            q = 100000;
            --s;
        }
        const std::string text = std::to_string(static_cast<std::uint64_t>(q)) + "e" + std::to_string(-s);
        double value = 0;
        // from_chars rounds the exact six-digit decimal to the nearest double.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    return std::nullopt;
}

// Drops spaces and hyphens and lowercases ASCII, so "N-Butane" and "n butane" both become
// "nbutane".
std::string normalisedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '-') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Malformed XML or a missing compounds root throws; a compound lacking a name, critical
// temperature, critical pressure or acentric factor is skipped, and its optional data stay empty
// when absent or not implemented.
SubstanceLibrary SubstanceLibrary::parse(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        throw std::runtime_error(std::string("substance data: ") + result.description() + " at byte " +
                                 std::to_string(result.offset));
    }
    const pugi::xml_node root = document.child("compounds");
    if (!root) throw std::runtime_error("substance data: no <compounds> element");

    SubstanceLibrary library;
    for (const pugi::xml_node compound : root.children("compound")) {
        // A missing child or attribute yields pugixml's empty string, which the number readers
        // turn into none and the text fields keep as empty.
        const auto text = [&](const char* name) { return compound.child(name).attribute("value").value(); };
        Compound s;
        s.name = text("CompoundID");
        s.formula = text("StructureFormula");
        s.hill = hillFormula(s.formula);
        s.cas = text("CAS");
        const auto Tc = readNumber(text("CriticalTemperature"));
        const auto Pc = pascalTextToAtm(text("CriticalPressure"));
        const auto w = readNumber(text("AcentricityFactor"));
        if (s.name.empty() || !Tc || !Pc || !w) continue;
        s.Tc = *Tc;
        s.Pc = *Pc;
        s.w = *w;
        // Molar mass stays at its default unless the file gives a positive value.
        if (const auto M = readNumber(text("MolecularWeight")); M && *M > 0) s.molarMass = *M;
        s.vapourPressure = correlationOf<VapourPressure>(compound.child("VaporPressure"), s.Tc, isImplementedEquation);
        s.liquidDensity =
            correlationOf<PropertyCorrelation>(compound.child("LiquidDensity"), s.Tc, isImplementedPropertyEquation);
        s.heatOfVaporization = correlationOf<PropertyCorrelation>(compound.child("HeatOfVaporization"), s.Tc,
                                                                  isImplementedPropertyEquation);
        s.Zc = readNumber(text("CriticalCompressibility"));
        if (const auto cp = correlationOf<PropertyCorrelation>(compound.child("IdealGasHeatCapacityCp"), s.Tc,
                                                               isImplementedHeatCapacityEquation)) {
            // Positional: equation, A to E, Tmin, Tmax; perMol keeps its default false, so the
            // file's values count per kmol.
            s.idealGasCp = IdealGasHeatCapacity{cp->equation, cp->A, cp->B, cp->C, cp->D, cp->E, cp->Tmin, cp->Tmax};
        }
        library.substances_.push_back(std::move(s));
    }

    // normalised_, formulas_ and hills_ run parallel to substances_ by index, and the two maps
    // hold those indices.
    const std::size_t n = library.substances_.size();
    library.normalised_.reserve(n);
    library.formulas_.reserve(n);
    library.hills_.reserve(n);
    library.byName_.reserve(n);
    library.byCas_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Compound& s = library.substances_[i];
        library.normalised_.push_back(normalisedName(s.name));
        library.formulas_.push_back(lowerCase(s.formula));
        library.hills_.push_back(lowerCase(s.hill));
        // The first of two equal keys wins, as in the file's order.
        library.byName_.emplace(library.normalised_.back(), i);
        if (!s.cas.empty()) library.byCas_.emplace(s.cas, i);
    }
    return library;
}

std::string_view builtinSubstanceData() {
    return {barovane_chemsep_xml, static_cast<std::size_t>(barovane_chemsep_xml_end - barovane_chemsep_xml)};
}

// Parsed on the first call; C++ initialises the local static once even with concurrent callers,
// and later calls return the same library.
const SubstanceLibrary& SubstanceLibrary::builtin() {
    static const SubstanceLibrary library = [] {
        SubstanceLibrary built = parse(builtinSubstanceData());
        // The compact records are all that is used from now on: the parsed
        // document's memory and the file's pages in the binary (MBs) go back.
        giveBackFreeMemory();
        releasePages(builtinSubstanceData().data(), builtinSubstanceData().size());
        return built;
    }();
    return library;
}

// Spacing, hyphens and ASCII case do not matter; a name duplicated in the file finds the first
// compound.
const Compound* SubstanceLibrary::byName(std::string_view name) const {
    const auto it = byName_.find(normalisedName(name));
    return it == byName_.end() ? nullptr : &substances_[it->second];
}

// Exact CAS text apart from surrounding spaces.
const Compound* SubstanceLibrary::byCas(std::string_view cas) const {
    const auto it = byCas_.find(std::string(trimmed(cas)));
    return it == byCas_.end() ? nullptr : &substances_[it->second];
}

// Compares the structure formula exactly, case included, not the Hill formula; an empty or
// all-space text finds nothing, and several compounds may share one formula.
std::vector<const Compound*> SubstanceLibrary::byFormula(std::string_view formula) const {
    std::vector<const Compound*> found;
    const std::string_view wanted = trimmed(formula);
    for (const Compound& s : substances_) {
        if (!wanted.empty() && s.formula == wanted) found.push_back(&s);
    }
    return found;
}

// A name match wins over a CAS match.
const Compound* SubstanceLibrary::find(std::string_view nameOrCas) const {
    if (const Compound* s = byName(nameOrCas)) return s;
    return byCas(nameOrCas);
}

// Ranks matches: 0 the whole normalised name, 1 a name prefix, 2 an exact formula, Hill formula or
// CAS, 3 a name containing the text, 4 a formula, Hill formula or CAS containing it; then shorter
// names, then name, then file order. For "methan", "methane" sorts before "methanol".
std::vector<const Compound*> SubstanceLibrary::search(std::string_view text, std::size_t limit) const {
    const std::string name = normalisedName(text);
    const std::string other = lowerCase(trimmed(text));
    // (group, name length, index); lower sorts first.
    std::vector<std::tuple<int, std::size_t, std::size_t>> hits;
    for (std::size_t i = 0; i < substances_.size(); ++i) {
        const Compound& s = substances_[i];
        const std::string& n = normalised_[i];
        int group = -1;
        // Empty or all-space text lists every compound, all with length 0, so they are ordered by
        // normalised name alone.
        if (other.empty()) {
            group = 0;
        } else {
            const std::string& formula = formulas_[i];
            const std::string& hill = hills_[i];
            // Text made only of hyphens and spaces normalises to empty, leaving only the formula
            // and CAS groups.
            const std::size_t at = name.empty() ? std::string::npos : n.find(name);
            if (at == 0 && n.size() == name.size()) group = 0;
            else if (at == 0) group = 1;
            else if (formula == other || hill == other || s.cas == other) group = 2;
            else if (at != std::string::npos) group = 3;
            else if (formula.find(other) != std::string::npos || hill.find(other) != std::string::npos ||
                     s.cas.find(other) != std::string::npos) group = 4;
        }
        if (group >= 0) hits.emplace_back(group, other.empty() ? 0 : n.size(), i);
    }
    const auto order = [&](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
        if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
        const std::string& na = normalised_[std::get<2>(a)];
        const std::string& nb = normalised_[std::get<2>(b)];
        return na != nb ? na < nb : std::get<2>(a) < std::get<2>(b);
    };
    std::sort(hits.begin(), hits.end(), order);
    std::vector<const Compound*> found;
    for (const auto& hit : hits) {
        // At most limit results; a limit of 0 gives none.
        if (found.size() == limit) break;
        found.push_back(&substances_[std::get<2>(hit)]);
    }
    return found;
}

// Names containing the text come first, shortest first, then names within reach edits, nearest
// first; ties fall to file order through the index. "ethanoll" has 8 characters, so reach is 2.
std::vector<const Compound*> SubstanceLibrary::closeMatches(std::string_view text, std::size_t count) const {
    const std::string wanted = normalisedName(text);
    // (containing it ? 0 : 1, distance, index)
    std::vector<std::tuple<int, std::size_t, std::size_t>> near;
    const std::size_t reach = std::max<std::size_t>(2, wanted.size() / 3);  // edits allowed
    for (std::size_t i = 0; i < substances_.size(); ++i) {
        const std::string& n = normalised_[i];
        // Empty text skips containment, so it matches only names of at most two characters, by
        // distance.
        if (!wanted.empty() && n.find(wanted) != std::string::npos) {
            near.emplace_back(0, n.size(), i);
            continue;
        }
        // The distance is at least the difference in length: a text far longer
        // or shorter than a name is not compared with it at all, so the
        // longest text costs no more than one a few times a name's length.
        const std::size_t apart = wanted.size() > n.size() ? wanted.size() - n.size() : n.size() - wanted.size();
        if (apart > reach) continue;
        const std::size_t d = editDistance(wanted, n);
        if (d <= reach) near.emplace_back(1, d, i);
    }
    std::sort(near.begin(), near.end());
    std::vector<const Compound*> found;
    for (const auto& hit : near) {
        if (found.size() == count) break;
        found.push_back(&substances_[std::get<2>(hit)]);
    }
    return found;
}
