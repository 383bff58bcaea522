// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The energy properties of every state of a computed run, aligned with its
// points. Inside the dome a state is the mixture of the two saturated phases
// that the run's point stands for. Units: J/mol, J/(mol K).

#include <vector>

#include "run_records.h"
#include "state_energy.h"

struct RunEnergies {
    std::vector<double> H, S, G, Z, lnPhi;
    // The saturated phases of a two-phase V-P or V-T run: one value each
    // (empty otherwise); of a T-P run, one per temperature, NaN where that
    // temperature has no two phases.
    std::vector<double> hLiq, hGas, sLiq, sGas;
};

// The run holds the equation's own volumes (before translation); Vin is a
// T-P run's, L/mol.
RunEnergies RunEnergiesOf(const EnergyModel& energy, int typeSelect, const RunState& state, double Vin);

// Along an isotherm at T (K) through the equation's own volumes (L/mol).
std::vector<StateEnergy> IsothermEnergies(const EnergyModel& energy, double T, const std::vector<double>& V);
