// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The long table of a family of runs of one data type: each run's rows of
// its data file, with the run's constant in front, one run after another.

#include <span>
#include <string>
#include <utility>

#include "run_records.h"

// One curve of the table: the inputs whose constant (Tin, Pin or Vin) heads
// its rows, and the run's arrays.
using FamilyCurve = std::pair<const RunInputs*, const RunState*>;

// The header of the long table: the constant's column, then those of the
// data file ("Temperature(K),Volume(L),Pressure(atm)" for V-P). Throws
// std::invalid_argument for a data type other than VP, VT and TP.
std::string familyCsvHeader(int typeSelect);

// Byte-order mark, header, then the rows of every curve in the order given,
// each row its constant followed by the columns dataFileText writes for it,
// all as "%.5f", the constant with more decimals where 5 would show two
// distinct constants alike. No curves gives the header alone. Throws
// std::invalid_argument for an unknown data type or a curve of another one.
// With `significant` > 0 the columns are written as dataFileText writes them
// with it, and each constant in the shortest text that reads back as it.
std::string familyCsvText(int typeSelect, std::span<const FamilyCurve> curves, int significant = 0);
