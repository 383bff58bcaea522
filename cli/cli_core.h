// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command-line companion: one diagram computed without windows, written
// as the data file or as JSON.

#include <iosfwd>
#include <span>
#include <string_view>

// Exit statuses of the command line.
inline constexpr int ExitOk = 0;          // run without error
inline constexpr int ExitRunFailed = 1;   // ErrorFlag set, or the output could not be written
inline constexpr int ExitUsage = 2;       // the arguments were not understood; nothing written

// Runs one command line; `args` excludes the program name. Output goes to
// `out` unless --output names a file; diagnostics go to `err`, and so does a
// progress line for long runs when `errIsTerminal`.
int runCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false);

// The usage text printed by --help and after a usage error.
std::string_view cliUsage();
