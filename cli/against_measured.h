// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --against-measured NAME|CAS|all: how far the model is from the library's
// measured data of one compound, or of every compound.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "measured_comparison.h"

struct AgainstMeasuredOutcome {
    std::optional<std::string> usageProblem;  // the arguments were not understood
    std::optional<std::string> failure;       // the one line saying why nothing was written
    std::optional<std::string> inputProblem;  // --measured FILE cannot be read: "FILE: line N: what"
    std::string bytes;                        // what to write
    std::optional<std::string> output;        // --output FILE; the standard output without it
    std::optional<std::string> figure;        // --figure FILE
    std::optional<MeasuredComparison> comparison;  // of the one compound
};

// Reads and runs the command line that holds --against-measured.
AgainstMeasuredOutcome againstMeasured(std::span<const std::string_view> args);

// The chart of the deviation in per cent against T/Tc, one curve per
// property, written to `path` as Save Fig writes a chart; the reason when it cannot.
std::optional<std::string> writeDeviationFigure(const std::string& path, const std::optional<MeasuredComparison>& comparison);
