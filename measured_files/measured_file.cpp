// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <sstream>

#include "units.h"

namespace {

// Stands for a cell that is empty or "undefined", and for a property the file has no column for.
const double NaN = std::nan("");

// RhoLiq is read into the same liquid volume as Vliq, and Hliq with Hgas together give the heat of
// vaporization.
enum class Column { T, P, Vliq, RhoLiq, Hvap, Hliq, Hgas };

// Energies per mole or per mass into J/mol; per mass takes the molar mass.
struct EnergyUnit {
    std::string_view name;
    double factor;  // J/mol per unit, or J/g per unit when perMass
    bool perMass;
};
// Looked up by exact, case-sensitive name; per-mass factors are in J/g and are multiplied by the
// molar mass, taken in g/mol, to give J/mol.
constexpr std::array<EnergyUnit, 11> energyUnits{{
    {"J/mol", 1, false},
    {"kJ/mol", 1000, false},
    {"J/kmol", 1e-3, false},
    {"kJ/kmol", 1, false},
    {"MJ/kmol", 1000, false},
    {"cal/mol", 4.184, false},    // thermochemical calorie
    {"kcal/mol", 4184, false},
    {"Btu/lb-mole", 2.326, false},  // International Table Btu per pound-mole, exactly
    {"Btu/lbmol", 2.326, false},
    {"kJ/kg", 1, true},  // J/g
    {"J/g", 1, true},
}};

// Spellings of the data books that the volume table knows by another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> volumeSpellings{{
    {"ml/g", "cm3/g"},
    {"mL/g", "cm3/g"},
    {"ft3/lb-mole", "ft3/lbmol"},
    {"m3/kmol", "m3/kmol"},
}};

// Strips spaces, tabs and double quotes at both ends and a carriage return at the end, so quoted
// spreadsheet fields read like bare ones.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '"')) s.remove_suffix(1);
    return s;
}

// Header names are compared with spaces, underscores and hyphens removed and ASCII letters
// lowercased, so "T_sat" and "Delta H vap" become "tsat" and "deltahvap".
std::string lower(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '_' && c != '-') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Maps the data-book spellings onto the unit table's names first, then accepts only a unit whose
// quantity is a volume.
const Unit* volumeUnit(std::string_view text) {
    for (const auto& [spelled, known] : volumeSpellings)
        if (text == spelled) text = known;
    const Unit* u = unitNamed(text);
    return u && u->quantity == Quantity::Volume ? u : nullptr;
}

// How a column's values become the model's unit.
struct Reading {
    Column column;
    std::size_t index;  // field in the row
    std::string header;
    const Unit* unit = nullptr;           // T, P, V and the inverse of a density
    const EnergyUnit* energy = nullptr;   // enthalpies
};

struct Failure {
    MeasuredFileProblem problem;
};

[[noreturn]] void fail(std::size_t line, std::string what) { throw Failure{{line, std::move(what)}}; }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The column that `header` names, and its unit text; none for another column.
struct Named {
    Column column;
    std::string unit;
};

// The name is what stands before the first '(' (the whole header when there is none), and the unit
// what stands between it and the last ')'; without such a pair the unit is empty, which readingOf
// refuses.
std::optional<Named> columnOf(std::string_view header) {
    const std::size_t open = header.find('(');
    const std::size_t close = header.rfind(')');
    const std::string name = lower(trim(header.substr(0, open)));
    std::string inside = open != std::string_view::npos && close != std::string_view::npos && close > open
                             ? std::string(trim(header.substr(open + 1, close - open - 1)))
                             : std::string();
    // The data books' "(l, mol/l)": the phase, then the unit.
    char phase = 0;
    // For "Density (l, mol/l)" the phase is 'l' and the unit "mol/l", its case kept; an unknown
    // phase becomes '?', which matches none of the names that need a phase.
    if (const std::size_t comma = inside.find(','); comma != std::string::npos) {
        const std::string p = lower(trim(std::string_view(inside).substr(0, comma)));
        phase = p == "l" || p == "liquid" ? 'l' : p == "v" || p == "vapor" || p == "vapour" ? 'v' : '?';
        inside = std::string(trim(std::string_view(inside).substr(comma + 1)));
    }
    if (name == "t" || name == "temperature" || name == "tsat") return Named{Column::T, inside};
    if (name == "p" || name == "psat" || name == "pressure" || name == "pvap") return Named{Column::P, inside};
    if (name == "vliq" || name == "vl" || (name == "volume" && phase == 'l')) return Named{Column::Vliq, inside};
    if (name == "rhol" || name == "rholiq" || (name == "density" && phase == 'l')) return Named{Column::RhoLiq, inside};
    if (name == "hvap" || name == "dhvap" || name == "deltahvap") return Named{Column::Hvap, inside};
    if (name == "enthalpy" && phase == 'l') return Named{Column::Hliq, inside};
    if (name == "enthalpy" && phase == 'v') return Named{Column::Hgas, inside};
    // A column of another name is not an error: the reader skips it.
    return std::nullopt;
}

Reading readingOf(const Named& named, std::size_t index, std::string_view header, double molarMass) {
    Reading r{named.column, index, std::string(trim(header))};
    const std::string_view u = named.unit;
    if (u.empty()) fail(1, "column " + quoted(r.header) + " has no unit in brackets");
    // A per-mass unit converts through the molar mass, so without a positive one the column is
    // refused once, at the header, rather than on every row.
    const auto perMassWithout = [&](bool perMass) {
        if (perMass && !(molarMass > 0))
            fail(1, "column " + quoted(r.header) + ": a unit per mass needs the compound's molar mass");
    };
    switch (named.column) {
    case Column::T:
    case Column::P:
    case Column::Vliq: {
        const Quantity q = named.column == Column::T   ? Quantity::Temperature
                           : named.column == Column::P ? Quantity::Pressure
                                                       : Quantity::Volume;
        // The quantity check rejects, for example, a pressure unit in a temperature column.
        r.unit = q == Quantity::Volume ? volumeUnit(u) : unitNamed(u);
        if (!r.unit || r.unit->quantity != q) fail(1, "column " + quoted(r.header) + ": unknown unit " + quoted(u));
        perMassWithout(r.unit->perMass);
        break;
    }
    case Column::RhoLiq: {
        // A density a/b is the inverse of the volume b/a.
        const std::size_t slash = u.find('/');
        if (slash != std::string_view::npos) {
            // Swaps the two sides of the first slash, so "mol/L" is looked up as "L/mol"; each
            // cell is inverted to match before conversion.
            const std::string inverse = std::string(u.substr(slash + 1)) + "/" + std::string(u.substr(0, slash));
            r.unit = volumeUnit(inverse);
        }
        if (!r.unit) fail(1, "column " + quoted(r.header) + ": unknown unit " + quoted(u));
        perMassWithout(r.unit->perMass);
        break;
    }
    case Column::Hvap:
    case Column::Hliq:
    case Column::Hgas:
        for (const EnergyUnit& e : energyUnits)
            if (u == e.name) r.energy = &e;
        if (!r.energy) fail(1, "column " + quoted(r.header) + ": unknown unit " + quoted(u));
        perMassWithout(r.energy->perMass);
        break;
    }
    return r;
}

// Splits `line` at `separator` into `fields`, reusing its storage.
void split(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    // A line with no separator yields one field, and a trailing separator yields an empty last
    // field.
    fields.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t at = line.find(separator, from);
        fields.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
}

std::optional<double> number(std::string_view text) {
    text = trim(text);
    // std::from_chars takes no leading '+', so it is dropped first; trailing text such as "12abc"
    // fails the end check.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return x;
}

MeasuredPoints read(std::string_view text, double molarMass) {
    // Three leading bytes, when present, are removed so they do not stick to the first column's
    // name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t lineNo = 0, at = 0;
    // Yields each line without its "\n" or "\r\n" ending and counts lines from 1, so errors can
    // name the line.
    const auto nextLine = [&](std::string_view& line) {
        if (at >= text.size()) return false;
        const std::size_t end = text.find('\n', at);
        line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNo;
        return true;
    };
    std::string_view header;
    if (!nextLine(header) || trim(header).empty()) fail(1, "no header naming the columns");
    // A tab anywhere in the header picks tabs; otherwise ';' only when the header has semicolons
    // and no comma, and ',' in every other case.
    const char separator = header.find('\t') != std::string_view::npos ? '\t' : header.find(';') != std::string_view::npos &&
                                                                                    header.find(',') == std::string_view::npos
                                                                                ? ';'
                                                                                : ',';
    std::vector<std::string_view> fields;
    split(header, separator, fields);
    std::vector<Reading> readings;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto named = columnOf(fields[i]);
        if (!named) continue;
        // The same quantity under two headers fails, such as "T (K)" beside "Temperature (C)".
        for (const Reading& r : readings)
            if (r.column == named->column)
                fail(1, "columns " + quoted(r.header) + " and " + quoted(trim(fields[i])) + " give the same quantity");
        readings.push_back(readingOf(*named, i, fields[i], molarMass));
    }
    const auto has = [&](Column c) {
        return std::any_of(readings.begin(), readings.end(), [c](const Reading& r) { return r.column == c; });
    };
    if (!has(Column::T)) fail(1, "no temperature column, such as T(K) or Temperature (K)");
    // The data books give both a liquid's volume and its density: the volume serves.
    if (has(Column::Vliq) && has(Column::RhoLiq))
        readings.erase(std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.column == Column::RhoLiq; }));
    // Liquid and vapour enthalpies count only as a pair; either one alone gives no heat of
    // vaporization, and its values go unused.
    const bool enthalpies = has(Column::Hliq) && has(Column::Hgas);
    if (has(Column::Hvap) && enthalpies) fail(1, "both a heat of vaporization and the two enthalpies; give one");
    MeasuredPoints points;
    points.hasP = has(Column::P);
    points.hasVliq = has(Column::Vliq) || has(Column::RhoLiq);
    points.hasHvap = has(Column::Hvap) || enthalpies;
    if (!points.hasP && !points.hasVliq && !points.hasHvap)
        fail(1, "no measured property: name a pressure, a liquid volume or density, or a heat of vaporization");
    // Rows need only reach the rightmost column read; fields after it may be missing.
    std::size_t needed = 0;
    for (const Reading& r : readings) needed = std::max(needed, r.index + 1);

    std::string_view line;
    while (nextLine(line)) {
        // Blank lines are skipped but still counted, so later errors name the right line.
        if (trim(line).empty()) continue;
        split(line, separator, fields);
        if (fields.size() < needed)
            fail(lineNo, std::to_string(fields.size()) + " fields where the header's columns need " + std::to_string(needed));
        double T = NaN, P = NaN, V = NaN, H = NaN, Hl = NaN, Hv = NaN;
        for (const Reading& r : readings) {
            const std::string_view cell = trim(fields[r.index]);
            double x = NaN;
            // An empty or "undefined" cell leaves NaN, a missing value, for every property but the
            // temperature.
            if (!cell.empty() && cell != "undefined") {
                const auto value = number(cell);
                if (!value || !std::isfinite(*value))
                    fail(lineNo, quoted(cell) + " in column " + quoted(r.header) + " is not a number");
                x = *value;
            } else if (r.column == Column::T) {
                fail(lineNo, "no temperature");
            }
            switch (r.column) {
            case Column::T: T = toModel(x, *r.unit); break;
            case Column::P: P = toModel(x, *r.unit); break;
            case Column::Vliq: V = toModel(x, *r.unit, molarMass); break;
            case Column::RhoLiq: V = toModel(1 / x, *r.unit, molarMass); break;
            case Column::Hvap:
            case Column::Hliq:
            case Column::Hgas: {
                // For 2257 kJ/kg with a molar mass of 18.015 this gives 2257 x 18.015, about 40660
                // J/mol.
                const double J = x * r.energy->factor * (r.energy->perMass ? molarMass : 1);  // J/mol
                (r.column == Column::Hvap ? H : r.column == Column::Hliq ? Hl : Hv) = J;
                break;
            }
            }
        }
        // Judged on the converted value, so a temperature given in another unit is checked in the
        // model's kelvin.
        if (!(T > 0)) fail(lineNo, "temperature at or below absolute zero");
        // Either enthalpy missing makes the difference NaN, so that row has no heat of
        // vaporization.
        if (enthalpies) H = Hv - Hl;
        points.T.push_back(T);
        points.P.push_back(P);
        points.Vliq.push_back(V);
        points.Hvap.push_back(H);
    }
    if (points.T.empty()) fail(0, "no data rows under the header");
    // Rising in T, as the comparison's ranges are read.
    if (!std::is_sorted(points.T.begin(), points.T.end())) {
        // Sorts an index permutation and applies it to all four vectors so each row stays
        // together; stable_sort keeps equal temperatures in file order.
        std::vector<std::size_t> order(points.T.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return points.T[a] < points.T[b]; });
        for (std::vector<double>* v : {&points.T, &points.P, &points.Vliq, &points.Hvap}) {
            std::vector<double> sorted(v->size());
            for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = (*v)[order[i]];
            *v = std::move(sorted);
        }
    }
    return points;
}

}  // namespace

// No Failure leaves here: each comes back as the problem alternative.
std::variant<MeasuredPoints, MeasuredFileProblem> readMeasuredPoints(std::string_view text, double molarMass) {
    try {
        return read(text, molarMass);
    } catch (const Failure& f) {
        return f.problem;
    }
}

std::variant<MeasuredPoints, std::string> loadMeasuredFile(const std::string& path, double molarMass) {
    // Binary mode keeps "\r" in the text, which the reader strips itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be opened";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return path + ": cannot be read";
    auto read = readMeasuredPoints(text, molarMass);
    if (auto* points = std::get_if<MeasuredPoints>(&read)) return std::move(*points);
    const MeasuredFileProblem& p = std::get<MeasuredFileProblem>(read);
    return path + ": " + (p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what;
}

std::string measuredFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // Splits at either a slash or a backslash; a path with neither is its own name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
