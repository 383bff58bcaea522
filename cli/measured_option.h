// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --measured FILE beside a run's figure: the user's own points in place of the
// library's on --draw measured.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "measured_file.h"

struct MeasuredOption {
    std::optional<std::string> path;
    std::optional<std::string> problem;  // a usage error
};

// Takes --measured and its FILE out of `args`.
MeasuredOption takeMeasuredOption(std::vector<std::string_view>& args);

struct LoadedPoints {
    std::shared_ptr<const MeasuredPoints> points;
    std::string source;  // the file's name, as the legend gives it
};

// The file read, with the molar mass (g/mol) of the run's substance from
// `molarMass` or else the library's compound `name`; the one line
// "FILE: line N: what" when it cannot be.
std::variant<LoadedPoints, std::string> loadMeasuredOption(const std::string& path, double molarMass, std::string_view name);
