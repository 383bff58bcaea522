// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_figure_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Each letter names a chart quantity. T, P and v go through the unit system; h and s go through
// the chosen energy unit, which may be per mass via molarMass.
double EnergyShownUnits::show(char q, double x) const {
    switch (q) {
    case 'T': return units.show(x, Quantity::Temperature);
    case 'P': return units.show(x, Quantity::Pressure);
    case 'v': return units.show(x, Quantity::Volume);
    case 'h': return energyIn(x, *energy, molarMass);
    case 's': return entropyIn(x, *energy, molarMass);
    default: return x;
    }
}

// This inverts show. T, P and v convert with the unit system's own molar mass, while h and s use
// this struct's molarMass.
double EnergyShownUnits::unshow(char q, double x) const {
    switch (q) {
    case 'T': return toModel(x, *units.T, units.molarMass);
    case 'P': return toModel(x, *units.P, units.molarMass);
    case 'v': return toModel(x, *units.V, units.molarMass);
    case 'h': return energyFrom(x, *energy, molarMass);
    case 's': return entropyFrom(x, *energy, molarMass);
    default: return x;
    }
}

// It dereferences units.T, units.P, units.V and energy, so each must be set before a label is
// asked for.
std::string EnergyShownUnits::unitOf(char q) const {
    switch (q) {
    case 'T': return std::string(units.T->name);
    case 'P': return std::string(units.P->name);
    case 'v': return std::string(units.V->name);
    case 'h': return std::string(energy->name);
    case 's': return std::string(energy->entropyName);
    default: return {};
    }
}

// The default "quality" covers 'x' and any other letter.
const char* EnergyFamilyName(char q) {
    switch (q) {
    case 'T': return "isotherms";
    case 'P': return "isobars";
    case 's': return "isentropes";
    case 'h': return "isenthalps";
    case 'v': return "isochores";
    default: return "quality";
    }
}

// to_chars with no precision writes the shortest text that reads back as the same double, for
// example 0.1 gives "0.1". 32 characters hold any double's shortest form.
std::string ShortestNumber(double x) {
    if (!std::isfinite(x)) return {};
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// The index is taken before the name is stored. A new name gets the current size, which is exactly
// its position after push_back: with names {"isotherms"}, adding "other" gives index 1.
void EnergyChartLines::add(const std::string& family, int style, std::vector<double> x, std::vector<double> y,
                           std::string label) {
    const auto found = std::find(familyNames.begin(), familyNames.end(), family);
    families.push_back(static_cast<int>(found - familyNames.begin()));
    if (found == familyNames.end()) familyNames.push_back(family);
    styles.push_back(style);
    xs.push_back(std::move(x));
    ys.push_back(std::move(y));
    labels.push_back(std::move(label));
}

// Each pointer in the request points into this object's strings and vectors, and into r.names.
// This object must therefore stay alive and unchanged while the request is drawn.
EnergyChartLines::Request EnergyChartLines::request(const char* path) const {
    Request r;
    for (std::size_t k = 0; k < xs.size(); ++k)
        r.curves.push_back({families[k], labels[k].c_str(), xs[k].data(), ys[k].data(), xs[k].size(), styles[k]});
    for (const std::string& name : familyNames) r.names.push_back(name.c_str());
    r.request = EnergyFigureRequest{title.c_str(), xLabel.c_str(), yLabel.c_str(), ph, xmin, xmax, ymin, ymax,
                                    criticalX, criticalY, r.names.data(), r.names.size(), r.curves.data(),
                                    r.curves.size(), path};
    return r;
}

EnergyChartLines EnergyChartLinesOf(const EnergyDiagram& d, const EnergyShownUnits& u, std::string_view name,
                                    std::string_view equationName, std::string_view referenceKey) {
    EnergyChartLines lines;
    // P-h puts h on x and P on y; any other chart is drawn as T-s, with s on x and T on y.
    const bool ph = d.chart == EnergyChart::PH;
    lines.ph = ph;
    const auto shown = [&](char q, std::vector<double> values) {
        for (double& x : values) x = u.show(q, x);
        return values;
    };
    // x and y of the chart in the units shown.
    const auto curve = [&](int family, std::string label, const std::vector<double>& T, const std::vector<double>& P,
                           const std::vector<double>& h, const std::vector<double>& s) {
        lines.xs.push_back(ph ? shown('h', h) : shown('s', s));
        lines.ys.push_back(ph ? shown('P', P) : shown('T', T));
        lines.labels.push_back(std::move(label));
        lines.families.push_back(family);
        lines.styles.push_back(EnergyLine);
    };
    // The dome's two sides come first, with family -1, so curves 0 and 1 are always liquid and
    // gas, as the header promises.
    curve(-1, {}, d.dome.T, d.dome.P, d.dome.hLiq, d.dome.sLiq);
    curve(-1, {}, d.dome.T, d.dome.P, d.dome.hGas, d.dome.sGas);
    std::string letters;
    // Families are numbered by first appearance, so letters[i] is the quantity of familyNames[i].
    // For example, isolines T, T, P give T family 0 and P family 1.
    for (const Isoline& line : d.isolines) {
        std::size_t family = letters.find(line.quantity);
        if (family == std::string::npos) {
            family = letters.size();
            letters += line.quantity;
            lines.familyNames.emplace_back(EnergyFamilyName(line.quantity));
        }
        // Quality lines read like "x = 0.5"; the others read like "300 K", with the unit of the
        // shown system.
        const std::string label = line.quantity == 'x' ? "x = " + ShortestNumber(line.label)
                                                       : ShortestNumber(line.label) + " " + u.unitOf(line.quantity);
        curve(static_cast<int>(family), label, line.T, line.P, line.h, line.s);
    }
    // A continuation joins the family of an isoline already drawn. Its style overwrites the
    // EnergyLine that curve() just pushed.
    for (const Continuation& piece : d.continuations) {
        const std::size_t family = letters.find(piece.quantity);
        if (family == std::string::npos) continue;  // its isoline is out of the chart
        curve(static_cast<int>(family), {}, piece.T, piece.P, piece.h, piece.s);
        lines.styles.back() = piece.unstable ? EnergyUnstable : EnergyMetastable;
    }
    // The dome whole and the hot end beside it.
    const double ylo = ph ? u.show('P', d.Pmin) : u.show('T', d.Tmin);
    const double yhi = ph ? u.show('P', d.Pmax) : u.show('T', d.Tmax);
    double xlo = INFINITY, xhi = -INFINITY;
    // The x range comes from the dome (family -1) and the isotherms on P-h or the isobars on T-s.
    // Only points whose y lies within the range count; a NaN y fails the test and is skipped.
    for (std::size_t k = 0; k < lines.xs.size(); ++k) {
        const int f = lines.families[k];
        if (f >= 0 && letters[static_cast<std::size_t>(f)] != (ph ? 'T' : 'P')) continue;
        for (std::size_t i = 0; i < lines.xs[k].size(); ++i) {
            const double y = lines.ys[k][i];
            if (!(y >= std::min(ylo, yhi) && y <= std::max(ylo, yhi))) continue;
            xlo = std::min(xlo, lines.xs[k][i]);
            xhi = std::max(xhi, lines.xs[k][i]);
        }
    }
    // A 3% margin on each side: with xlo 100 and xhi 300, pad is 6 and the axis runs from 94 to
    // 306.
    const double pad = 0.03 * (xhi - xlo);
    lines.xmin = xlo - pad;
    lines.xmax = xhi + pad;
    lines.ymin = std::min(ylo, yhi);
    lines.ymax = std::max(ylo, yhi);
    lines.criticalX = ph ? u.show('h', d.hc) : u.show('s', d.sc);
    lines.criticalY = ph ? u.show('P', d.Pc) : u.show('T', d.Tc);
    lines.title = std::string(name) + ": " + std::string(equationName) + ", " + (ph ? "P-h" : "T-s") +
                  " (reference: " + std::string(referenceKey) + ")";
    lines.xLabel = ph ? "h (" + u.unitOf('h') + ")" : "s (" + u.unitOf('s') + ")";
    lines.yLabel = ph ? "P (" + u.unitOf('P') + ")" : "T (" + u.unitOf('T') + ")";
    return lines;
}

// Each side goes through add under the same name, so both sides share one legend family. The loop
// runs over T's size, so h, s and P must be at least as long.
void AddOtherDome(EnergyChartLines& lines, const EnergyShownUnits& u, const EnergyDiagram::Dome& dome,
                  const std::string& name) {
    for (const bool gas : {false, true}) {
        const std::vector<double>& h = gas ? dome.hGas : dome.hLiq;
        const std::vector<double>& s = gas ? dome.sGas : dome.sLiq;
        std::vector<double> x, y;
        for (std::size_t i = 0; i < dome.T.size(); ++i) {
            x.push_back(lines.ph ? u.show('h', h[i]) : u.show('s', s[i]));
            y.push_back(lines.ph ? u.show('P', dome.P[i]) : u.show('T', dome.T[i]));
        }
        lines.add(name, EnergyOtherDome, std::move(x), std::move(y));
    }
}
