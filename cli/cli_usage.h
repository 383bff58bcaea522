// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of --help: the usage, and the options explained after it.

#include <string_view>

std::string_view cliHelpDetails();
