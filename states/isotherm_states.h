// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The model's exact state anywhere on an isotherm, not the nearest point of a
// run: what a cursor over any view of that isotherm stands on. And the
// isotherm's Gibbs energy against pressure, whose stable branches cross at the
// saturation pressure: the equal areas seen from another side, with the
// spinodal pressures at its cusps. Units: K, atm; volumes L/mol, the
// equation's own (before the translation) unless said; energies J/mol.

#include <optional>
#include <vector>

#include "cubic_equation.h"
#include "state_energy.h"

enum class Stability { Stable, Metastable, Unstable };

// "stable", "metastable", "unstable".
const char* StabilityName(Stability stability);

// Where the isotherm's phases part, below the critical temperature.
struct IsothermPhases {
    double Peq;           // saturation pressure, atm
    double Vliq, Vgas;    // saturated volumes, L/mol
    double spinodalVliq;  // where dP/dV = 0 on the liquid side, L/mol
    double spinodalVgas;  // ... on the gas side, L/mol
};

// From the equation's exact saturation; none at or above its critical
// temperature. A caller showing a run passes the run's own saturated states
// instead, so that the mixture matches the run's flat segment.
std::optional<IsothermPhases> IsothermPhasesAt(const CubicModel& model, double T);

struct ModelState {
    double T;  // K
    double P;  // atm
    double V;  // L/mol, as shown: after the translation
    StateEnergy energy;
    Stability stability;
    double quality;  // gas fraction of a two-phase mixture; NaN for one phase
};

// One phase at the equation's own volume V (L/mol).
ModelState SinglePhaseStateAt(const EnergyModel& energy, double T, double V,
                              const std::optional<IsothermPhases>& phases);
// The saturated phases mixed with the gas fraction x.
ModelState TwoPhaseStateAt(const EnergyModel& energy, double T, const IsothermPhases& phases, double x);
// What the equilibrium isotherm stands for at the equation's own volume V:
// the mixture between the saturated volumes, one phase outside them.
ModelState EquilibriumStateAt(const EnergyModel& energy, double T, double V,
                              const std::optional<IsothermPhases>& phases);
// Every single-phase state at P (atm), by rising volume: the liquid first.
std::vector<ModelState> StatesAtPressure(const EnergyModel& energy, double T, double P,
                                         const std::optional<IsothermPhases>& phases);

// A part of the isotherm of one stability, by rising volume.
struct GibbsBranch {
    Stability stability;
    std::vector<double> V;  // L/mol, the equation's own
    std::vector<double> P;  // atm
    std::vector<double> G;  // J/mol
};

// G against P between Pmin and Pmax (atm, 0 < Pmin < Pmax): below the
// critical temperature the stable liquid, the metastable liquid, the unstable
// part, the metastable gas and the stable gas, as far as each reaches into
// the range; above it one stable part. Each part has `points` states at
// volumes in geometric steps; where the pressure is not positive there is no
// G and the part stops.
std::vector<GibbsBranch> GibbsAgainstPressure(const EnergyModel& energy, double T,
                                              const std::optional<IsothermPhases>& phases, double Pmin,
                                              double Pmax, int points);
