// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a P-h or T-s chart in the units shown: the dome, the
// isolines with their labels, the axes' ranges and texts, ready to be drawn
// by the figure module. The command line writes them to a file, the desktop
// shows them.

#include <string>
#include <string_view>
#include <vector>

#include "energy_diagram.h"
#include "energy_module.h"
#include "energy_units.h"
#include "units.h"

// The units a chart shows its quantities in.
struct EnergyShownUnits {
    UnitSystem units;
    const EnergyUnit* energy = &joulePerMol();
    double molarMass = 0;  // g/mol, for per-mass energies

    // A model value of T, P, v, h or s in the units shown, and back; any
    // other quantity (x) as it is.
    double show(char q, double model) const;
    double unshow(char q, double shown) const;
    // The unit a label and an axis carry: "K", "kJ/kg"; empty for x.
    std::string unitOf(char q) const;
};

// The family's name in the legend: "isotherms", ..., "quality".
const char* EnergyFamilyName(char q);

struct EnergyChartLines {
    bool ph = true;
    // Curve 0 is the dome's liquid side, 1 its gas side, then one per
    // isoline of the diagram, in its order, then one per continuation of
    // an isoline drawn; then the curves added.
    std::vector<std::vector<double>> xs, ys;
    std::vector<std::string> labels;
    std::vector<int> families;  // index into familyNames; -1 the dome
    std::vector<int> styles;    // EnergyCurveStyle
    std::vector<std::string> familyNames;
    std::string title, xLabel, yLabel;
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1;  // the axes, shown units
    double criticalX = 0, criticalY = 0;

    // Another curve of the chart's axes in the units shown, under the name
    // `family` (a family of its own, or the one of that name).
    void add(const std::string& family, int style, std::vector<double> x, std::vector<double> y,
             std::string label = {});
    // What the figure module draws, pointing into this, to `path`.
    struct Request {
        std::vector<EnergyFigureCurve> curves;
        std::vector<const char*> names;
        EnergyFigureRequest request;
    };
    Request request(const char* path) const;
};

// The chart of the diagram: x and y of each line, h or s and P or T, in
// `units`; the x range the isotherms (isobars) span within the y range,
// with a margin; the title names the substance, equation and reference.
EnergyChartLines EnergyChartLinesOf(const EnergyDiagram& d, const EnergyShownUnits& units, std::string_view name,
                                    std::string_view equationName, std::string_view referenceKey);

// Another dome beside the chart's, under `name` in the legend: its liquid
// side, then its gas side, in `units`.
void AddOtherDome(EnergyChartLines& lines, const EnergyShownUnits& units, const EnergyDiagram::Dome& dome,
                  const std::string& name);

// The shortest text that reads back as x; empty where x is not finite.
std::string ShortestNumber(double x);
