// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run in words, as the legend, the readout and the results window show it.

#include <QString>

#include "run_records.h"
#include "units.h"

// The run's curve: "Methane, 152.0 K", "Ethane, 10.0 atm", "0.1 L/mol"
// when the name is blank.
QString runLabel(const RunInputs& inputs);
// The same with the constant in `units`, a negative one with the true
// minus ("Methane, −123.15 °C"); as above for K, atm and L/mol.
QString runLabel(const RunInputs& inputs, const UnitSystem& units);

// False where the results window shows dashes for the equilibrium values:
// at or above Tc (V-P) or Pc (V-T), and where the run left no two phases.
bool hasTwoPhases(const RunInputs& inputs, const RunState& state);

// The equilibrium values of a V-P or V-T run on one line, with the results
// window's decimals ("Peq = 12.34 atm   Vliq = 0.041 L/mol   Vgas = 1.234 L/mol");
// "no two phases" where the window shows dashes; empty for T-P.
QString equilibriumLine(const RunInputs& inputs, const RunState& state);
// The same in `units`, each value as finely as above; as above for K, atm
// and L/mol.
QString equilibriumLine(const RunInputs& inputs, const RunState& state, const UnitSystem& units);
