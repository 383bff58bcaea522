// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the command line in the test's process, as a shell would call it.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_core.h"

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline CliResult runWith(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = runCli(views, out, err);
    return {status, out.str(), err.str()};
}

// Arguments joined: `methane + isotherm`.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
