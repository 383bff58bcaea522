// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number typed with its unit, "25 °C", "1bar", "0.5 m3/kg", read into the
// model's unit. Without a unit a value is in K, atm or L/mol, as always.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "units.h"
#include "value_list.h"

struct QuantityRead {
    std::optional<double> value;  // in the model's unit
    // Why a number with a unit was refused, to follow the quoted text: a
    // unit of another quantity, one unknown, or a per-mass volume without a
    // molar mass. Empty when the text is simply not a number.
    std::string problem;
};

// A decimal number as readDecimal reads it, then optionally a unit of
// `quantity`, with or without white space between. Without one, `unit` is
// taken, or the model's own unit when that is null. `molarMass` (g/mol, 0 when
// unknown) serves the per-mass volumes.
QuantityRead readQuantity(std::string_view text, Quantity quantity, double molarMass = 0,
                          const Unit* unit = nullptr);

// A value list as readValueList reads it, each value with an optional unit:
// "1 bar, 5 bar", "150:200:6 K" (a unit after the count serves both ends,
// which may also carry their own), "25 degC". Values in the model's unit;
// text without units reads exactly as readValueList reads it.
ValueList readQuantityList(std::string_view text, Quantity quantity, double molarMass = 0);

// The unit each value of a value or a list was typed in, in order, with its
// spelling; a null unit for a value typed without one. Empty when the text
// does not read as numbers.
struct UnitSpelled {
    const Unit* unit;
    std::string_view spelling;
};
std::vector<UnitSpelled> unitsTyped(std::string_view text);

// "temperature", "pressure", "molar volume".
std::string_view quantityName(Quantity quantity);
