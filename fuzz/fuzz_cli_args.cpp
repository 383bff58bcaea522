// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line, as arguments separated by NUL bytes, run in-process with
// both streams kept in memory. The program may refuse it; it must not crash.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_core.h"
#include "number_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);

    for (std::size_t i = 0; i < args.size(); ++i) {
        // The fuzzer must never write files: every --output goes to the stream.
        if (args[i] == "--output" && i + 1 < args.size() && !args[i + 1].starts_with("--")) args[i + 1] = "-";
        // Nor figures: a path under a file cannot be created, whatever its suffix.
        if (args[i] == "--figure" && i + 1 < args.size() && !args[i + 1].starts_with("--"))
            args[i + 1] = "/dev/null/figure" + std::filesystem::path(args[i + 1]).extension().string();
        // Grids of up to a million points are valid but would spend the run on a few inputs.
        if (args[i] == "--div" && i + 1 < args.size()) {
            const auto div = readWhole(args[i + 1]);
            if (div && *div > 2000) return 0;
        }
    }

    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    runCli(views, out, err);
    return 0;
}
