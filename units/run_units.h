// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run's values in the units chosen for output: the same records, their
// temperatures, pressures and volumes converted, for the files and texts that
// show them. Without a choice (K, atm, L/mol) nothing here is needed.

#include <span>
#include <string>
#include <string_view>

#include "family_table.h"
#include "run_records.h"
#include "units.h"

// A copy of the state's values that a run of the data type shows (scalars
// and diagram arrays) in `units`; the rest copied as they are.
RunState shownState(int typeSelect, const RunState& state, const UnitSystem& units);

// A copy of the inputs with every temperature, pressure and volume in `units`.
RunInputs shownInputs(const RunInputs& inputs, const UnitSystem& units);

// "Volume(m3/mol)": a quantity in its model unit keeps the data file's own
// column name ("Volume(L)", "Pressure(atm)", "Temperature(K)").
std::string columnName(std::string_view quantity, Quantity q, const UnitSystem& units);

// The data file of the run, and the long table of a family, with the values
// and the header in `units`, each value with ten significant digits; byte
// for byte dataFileText and familyCsvText for K, atm and L/mol.
std::string dataFileTextIn(int typeSelect, const RunState& state, const UnitSystem& units);
std::string familyCsvTextIn(int typeSelect, std::span<const FamilyCurve> curves, const UnitSystem& units);

// The JSON member ,"units":{"T":"K","P":"Pa","V":"m3/mol"} with the names
// the options take; empty for K, atm and L/mol.
std::string jsonUnitsMember(const UnitSystem& units);
