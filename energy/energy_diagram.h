// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The P-h and T-s diagrams of an equation: its dome from the exact
// saturation up to its critical point, and families of isolines on round
// values. Stable states only. Units: K, atm, L/mol (the equation's own
// volumes before translation), J/mol, J/(mol K).

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "state_energy.h"

enum class EnergyChart { PH, TS };

// What an isoline holds constant: T, P, s, h, v or x.
struct Isoline {
    char quantity;
    double value;  // K, atm, J/(mol K), J/mol, L/mol as shown (after translation), or the gas fraction
    double label;  // the round value in the units shown
    std::vector<double> T, P, h, s;
    std::vector<double> V;  // the equation's own volume, L/mol (before translation)
    std::vector<double> x;  // the gas fraction inside the dome, NaN outside
};

// A piece of an isotherm (P-h) or isobar (T-s) inside the dome through
// states the equation has there but that do not last: metastable from a
// saturated phase to its spinodal, unstable between the spinodals. Points
// of no positive pressure are left out, splitting a piece.
struct Continuation {
    char quantity;  // 'T' or 'P'
    double value;   // K or atm
    bool unstable;
    std::vector<double> T, P, h, s, V;  // K, atm, J/mol, J/(mol K), L/mol (the equation's own)
};

struct EnergyDiagram {
    EnergyChart chart;
    struct Dome {
        std::vector<double> T, P, hLiq, hGas, sLiq, sGas;
        std::vector<double> Vliq, Vgas;  // the equation's own, L/mol
    } dome;
    double Tc, Pc, hc, sc;  // the equation's critical point
    double Vc;              // L/mol, the equation's own
    double Tmin, Tmax, Pmin, Pmax;  // the ranges drawn: K, atm
    std::vector<Isoline> isolines;
    std::vector<Continuation> continuations;  // when asked
};

struct EnergyDiagramRequest {
    EnergyChart chart = EnergyChart::PH;
    // NaN: the default, the whole dome from half the critical temperature
    // and the supercritical region beside it.
    double Tmin, Tmax, Pmin, Pmax;
    std::string families;  // letters of T, P, s, h, v, x; empty: the chart's own
    // A value of the quantity (T, P, s, h, v) in the units shown and back, so
    // that the lines fall on values round in those units; none: as computed.
    std::function<double(char, double)> show, unshow;
    // The isotherms' (isobars') continuations inside the dome.
    bool continuation = false;
    // The dome and the critical point alone, without isolines.
    bool domeOnly = false;
};

// The diagram, or the one line saying why there is none.
std::variant<EnergyDiagram, std::string> ComputeEnergyDiagram(const EnergyModel& energy,
                                                              const EnergyDiagramRequest& request);

// About 8 to 15 round values (1, 2, 2.5 or 5 times a power of ten) inside [lo, hi].
std::vector<double> RoundValues(double lo, double hi);
// Round values 1, 2, 5 times powers of ten inside [lo, hi], lo > 0, for a log scale.
std::vector<double> RoundLogValues(double lo, double hi);
