// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line read into values per option, with the first problem
// found and where it stands, so that problems are reported in line order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct UsageError {
    std::string problem;
};

// A command line as CLI11 read it. Positions are indices into the line.
struct ReadLine {
    std::vector<std::vector<std::string>> values;  // one list per name, in the order given
    std::vector<std::size_t> firstAt;               // where each name first stands; SIZE_MAX if absent
    std::vector<std::string> rest;                  // the arguments no option took, in order
    std::vector<std::size_t> restAt;                // where each of them stands
    std::optional<std::pair<std::size_t, std::string>> problem;  // the first option given twice or without a value

    // Throws the problem, or `other` standing at `at`, whichever stands first.
    void throwFirst(std::size_t at, const std::string& other) const {
        if (problem && problem->first <= at) throw UsageError{problem->second};
        if (at != SIZE_MAX) throw UsageError{other};
        if (problem) throw UsageError{problem->second};
    }
};

// Reads `args` with CLI11. Each of `names` takes the one argument after it,
// whatever it looks like, except `textOption`, which takes the next one only
// when it does not start with "--". An option given twice, or whose value

// Reads `args` with CLI11. Each of `names` takes the one argument after it,
// whatever it looks like, except `textOption`, which takes the next one only
// when it does not start with "--". An option given twice, or whose value
// starts with "--" (the next option: its value was left out), is a problem.
ReadLine readLine(std::span<const std::string_view> args, std::span<const std::string_view> names,
                  std::string_view textOption = {});
