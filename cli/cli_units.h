// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line's units: the values typed with them, and --units,
// --temperature-unit, --pressure-unit, --volume-unit and --molar-mass.

#include <optional>
#include <string>
#include <string_view>

#include "field_quantities.h"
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
