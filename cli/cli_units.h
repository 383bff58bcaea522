// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line's units: the values typed with them, and --units,
// --temperature-unit, --pressure-unit, --volume-unit and --molar-mass.

#include <optional>
#include <string>
#include <string_view>

#include "quantity_reader.h"
#include "run_records.h"
#include "typed_units.h"
#include "units.h"

struct Compound;

// What the options asked for; the problem of a usage error when they do not
// read. The molar mass comes from --molar-mass, else from the substance.
struct CliUnitsParse {
    UnitSystem units;
    std::optional<std::string> problem;
};
CliUnitsParse cliUnits(std::optional<std::string_view> preset, std::optional<std::string_view> temperature,
                       std::optional<std::string_view> pressure, std::optional<std::string_view> volume,
                       std::optional<std::string_view> molarMass, const Compound* substance);

// The quantity of an input field; nothing for the acentric factor.
std::optional<Quantity> quantityOfField(double RunInputs::*field);

// The field's value typed with an optional unit, as readQuantity reads it;
// the acentric factor takes none.
QuantityRead readField(double RunInputs::*field, std::string_view text, double molarMass);

// The constant of a data type typed as a list or a range, with units.
ValueList readFieldList(double RunInputs::*field, std::string_view text, double molarMass);

// The field's value or list typed in a unit other than the model's, named
// as the run's refusal lines name the field ("Tin"); nothing otherwise.
std::optional<TypedUnit> typedField(double RunInputs::*field, std::string_view text, double molarMass);
