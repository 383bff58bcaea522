// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One isotherm seen several ways at once: P-v, G against P (the swallowtail),
// Z against P, the vapour-pressure curve with the isotherm on it, and T-s.
// Each view's curves carry the stability of the states they pass through, so
// every view draws the metastable and unstable parts alike. Units: K, atm,
// L/mol as shown (after the translation), J/mol and J/(mol K).

#include <optional>
#include <string_view>
#include <vector>

#include "isotherm_states.h"

enum class ViewKey { PV, GP, ZP, PT, TS };

// "pv", "gp", "zp", "pt", "ts", as --panels names them.
const char* ViewKeyName(ViewKey key);
std::optional<ViewKey> ViewKeyOf(std::string_view name);
inline constexpr ViewKey AllViewKeys[] = {ViewKey::PV, ViewKey::GP, ViewKey::ZP, ViewKey::PT, ViewKey::TS};
// Its axis titles: "Pressure (atm)", "Gibbs energy (J/mol)", "Z", ...
const char* ViewXTitle(ViewKey key);
const char* ViewYTitle(ViewKey key);
// Whether the view needs the ideal gas's heat capacity (G and s do; P, v and Z not).
bool ViewNeedsHeatCapacity(ViewKey key);

enum class CurveRole {
    Stable,
    Metastable,
    Unstable,
    Equilibrium,  // the two-phase segment at the saturation pressure
    Saturation,   // the dome, or the vapour-pressure curve
    Isotherm,     // the isotherm where a view shows it as one line (P-T, T-s)
};

struct ViewCurve {
    CurveRole role;
    std::vector<double> x, y;
};

struct View {
    ViewKey key;
    std::vector<ViewCurve> curves;
    // The isotherm's saturated state where the view marks it.
    std::optional<double> markX, markY;
};

// The views of the isotherm at T (K) from Pmin to Pmax (atm), in the order
// asked, with `points` states per part of the isotherm.
std::vector<View> IsothermViews(const EnergyModel& energy, const std::vector<ViewKey>& keys, double T, double Pmin,
                                double Pmax, int points);
