// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The molecular formula in Hill order, which is what people type and read:
// carbon, then hydrogen, then the other elements alphabetically; without
// carbon, all of them alphabetically. A count of one is not written.

#include <string>
#include <string_view>

// From a structure formula such as "CH3(CH2)18CH3", "OCO" or a ring written
// "-(CH2)5-": "C20H42", "CO2", "C5H10". A text that is no single compound's
// formula (the mixture "(N2)0.781 (O2)0.209 (Ar)0.01", anything with
// characters other than elements, counts, parentheses, ring bonds and
// spaces) comes back unchanged.
std::string hillFormula(std::string_view structure);
