// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exported data file of a run: UTF-8 with a byte-order mark, comma
// separated, one line per grid point, every value with five decimals.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_records.h"

// The bytes of the data file of a run of the given data type (VP, VT, TP).
// Throws std::invalid_argument for any other type.
// With `significant` > 0 every value is written as "%.<significant>g" would
// write it instead: enough digits in units where five decimals are not.
std::string dataFileText(int typeSelect, const RunState& state, int significant = 0);

// Appends the header line, then one line per row: the row's values of the
// columns in order, joined by ',', each as "%.5f" would write it ("nan" for
// any NaN). Every line ends in '\n'. No byte-order mark. The shortest column
// sets the number of rows.
void appendDataFile(std::string& out, std::string_view header,
                    std::span<const std::vector<double>* const> columns, int significant = 0);
