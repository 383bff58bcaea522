// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant of a diagram typed as one value, a list of values or a range
// with a count: "150", "150, 170, 190.6, 200", "150:200:6".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run_records.h"

// Most values a list or a range may hold.
inline constexpr std::size_t MaxFamilyValues = 100;

struct ValueList {
    std::vector<double> values;  // in the order typed; a range rises or falls
    bool single = false;         // one plain number, as a single run takes it
    std::string problem;         // why the text was refused; empty when read
};

// One number as readDecimal reads it; or numbers separated by commas, each
// read the same way; or "from:to:count", count values (2 to MaxFamilyValues)
// evenly spaced from `from` to `to`, both included. White space around each
// part is ignored. Anything else, an empty item (a trailing comma included)
// or more than MaxFamilyValues values, is refused with `problem` saying why.
ValueList readValueList(std::string_view text);

// The runs a list or a range asks for as the constant of data type
// `typeSelect` (K, atm or L/mol), to show before they run, so that a
// decimal comma read as a list cannot pass unseen: "2 runs: 150 K, 5 K".
// A long list shows its first three values and its last. Empty for fewer
// than two values.
std::string familySummary(const std::vector<double>& values, int typeSelect);
// The same with each value written by `valueText`, unit and all.
std::string familySummary(const std::vector<double>& values, const std::function<std::string(double)>& valueText);

// One member of a family by its constant: "Tin = 150 K".
std::string familyMemberName(int typeSelect, double value);
// The range "from:to:count" as readValueList makes it, or refused when count
// is below 2 or above MaxFamilyValues.
ValueList valueRange(double from, double to, WholeNumber count);
