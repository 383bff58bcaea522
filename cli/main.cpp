// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli_core.h"
#include "huge_pages.h"
#include "standard_descriptors.h"

int main(int argc, char** argv) {
    takeClosedStandardDescriptors();
    // A file-size limit then fails the write with an error we report, instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    keepLargeBlocksOnHugePages();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return runCli(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
