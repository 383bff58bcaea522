// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values said back in the unit they were typed in: a refused "-300 degC" is
// named as typed, not as the -26.85 K it became, and a list's runs are
// listed in its own unit.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "units.h"

// A field whose value was typed with a unit other than the model's.
struct TypedUnit {
    std::string field;       // "Tin", as the refusal lines name it
    const Unit* unit;        // never the model's own
    std::string spelling;    // as typed: "degC", "°C", "C"
    double molarMass = 0;    // g/mol, for a per-mass volume
};

// The unit the values of `text` were typed in, one value, a list or a range,
// when it is one unit other than the model's; nothing when the text has no
// unit, mixes units or does not read.
std::optional<TypedUnit> typedUnitOf(std::string field, std::string_view text, Quantity quantity,
                                     double molarMass = 0);

// A refusal line, "Tin = -26.85: must be a positive number", with the value
// said as typed: "Tin = -300 degC (-26.85 K): must be a positive number".
// Lines of other fields, or of fields typed in the model's unit, come back
// as they are; so does every line of a text of several.
std::string problemAsTyped(std::string_view lines, std::span<const TypedUnit> typed);

// "3 runs: 150 °C, 175 °C, 200 °C": the runs of a list in the unit it was
// typed in; `unit` null gives the model's units, as familySummary does.
std::string familySummaryIn(const std::vector<double>& values, int typeSelect, const Unit* unit,
                            double molarMass = 0);

// A value in `unit` with up to 10 significant digits, as a typed value
// reads back: "-300", "1.01325".
std::string shortValueText(double value);
