// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --panels: several views of one isotherm in one figure.

#include <iosfwd>
#include <span>
#include <string_view>

bool asksPanels(std::span<const std::string_view> args);
int runPanels(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
