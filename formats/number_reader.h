// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers typed by the user. Locale-independent: the decimal separator is
// always '.', whatever the desktop's language.

#include <optional>
#include <string_view>

#include "run_records.h"

// A decimal number: surrounding white space ignored, optional sign, then a
// decimal numeral (single '_' allowed between digits) or inf / infinity / nan
// in any letter case. Values beyond the double range become a signed infinity
// or a signed zero. Anything else is nullopt.
std::optional<double> readDecimal(std::string_view text);

// A whole number: surrounding white space ignored, optional sign, decimal
// digits (single '_' allowed between digits). No point, no exponent; nullopt
// when it does not fit a WholeNumber.
std::optional<WholeNumber> readWhole(std::string_view text);
