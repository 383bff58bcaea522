// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run_records.h"

// One JSON object with the run's type, name, error flag and the values of
// its data type (VP, VT or TP); numbers in shortest round-trip form, NaN and
// infinities as null; bytes of the name that are not UTF-8 as U+FFFD. Ends in a line feed. Throws std::invalid_argument for
// any other type.
std::string jsonText(int typeSelect, std::string_view name, const RunState& state);

// The members of that object from "error" to its last array, without braces,
// appended to `out`.
void appendRunMembers(std::string& out, int typeSelect, const RunState& state);

// A JSON string literal of `s` appended to `out`; UTF-8 passes through.
void appendJsonString(std::string& out, std::string_view s);

// Appends x as jsonText writes numbers: shortest round-trip form, or null.
void appendJsonNumber(std::string& out, double x);

// Appends the values as a JSON array of such numbers.
void appendJsonArray(std::string& out, const std::vector<double>& values);
