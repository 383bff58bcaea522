// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --type P-h and --type T-s: the energy diagrams on the command line,
// written as JSON or as one long CSV table.

#include <iosfwd>
#include <span>
#include <string_view>

// Whether the line asks for an energy diagram.
bool asksEnergyDiagram(std::span<const std::string_view> args);

// Runs it; the usual exit statuses; nothing written on failure.
int runEnergyDiagram(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
