// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_units.h"

#include <cmath>

#include "molar_mass.h"
#include "number_reader.h"
#include "substance_library.h"
#include "utf8_text.h"

namespace {

// A unit option's value: a unit of the quantity, or the problem.
std::optional<std::string> pick(const Unit*& slot, std::string_view option, std::string_view text, Quantity q) {
    // A name is accepted only if its unit measures the quantity the option is for, so a pressure
    // unit given to --temperature-unit is refused; on success it is written through the reference
    // into the caller's UnitSystem.
    const Unit* unit = unitNamed(text);
    if (unit && unit->quantity == q) {
        slot = unit;
        return std::nullopt;
    }
    // The message names the option and the text typed, and lists the units that quantity accepts.
    return std::string(option) + ": " + quotedText(text) + " is not a unit of " + std::string(quantityName(q)) +
           " (" + acceptedUnits(q) + ")";
}

}  // namespace

CliUnitsParse cliUnits(std::optional<std::string_view> preset, std::optional<std::string_view> temperature,
                       std::optional<std::string_view> pressure, std::optional<std::string_view> volume,
                       std::optional<std::string_view> molarMass, const Compound* substance) {
    // Without --units, the UnitSystem as default-constructed is the base the other options change.
    CliUnitsParse parse;
    UnitSystem& u = parse.units;
    // The preset is applied first so that --temperature-unit, --pressure-unit and --volume-unit
    // override its units one by one.
    if (preset) {
        const auto chosen = presetNamed(*preset);
        if (!chosen) {
            parse.problem = "--units: unknown unit system " + quotedText(*preset) + " (" + presetNames() + ")";
            return parse;
        }
        u = *chosen;
    }
    // The tuples hold references to u.T, u.P and u.V, so pick writes straight into parse.units.
    const std::tuple<const Unit*&, std::string_view, std::optional<std::string_view>, Quantity> each[] = {
        {u.T, "--temperature-unit", temperature, Quantity::Temperature},
        {u.P, "--pressure-unit", pressure, Quantity::Pressure},
        {u.V, "--volume-unit", volume, Quantity::Volume}};
    for (const auto& [slot, option, text, q] : each) {
        if (!text) continue;
        // The assignment keeps the problem and stops at the first unit that does not read; the
        // options after it are not examined.
        if ((parse.problem = pick(slot, option, *text, q))) return parse;
    }
    // The substance's molar mass is set before --molar-mass is read, so an explicit --molar-mass
    // wins.
    if (substance) u.molarMass = substance->molarMass;
    if (molarMass) {
        const auto M = readMolarMass(*molarMass);
        if (!M) {
            parse.problem = "--molar-mass: " + quotedText(*molarMass) + " " + std::string(MolarMassRange);
            return parse;
        }
        u.molarMass = *M;
    }
    // Checked after both sources of the molar mass; !(x > 0) also catches NaN, and the units are
    // returned along with the problem.
    if (u.V->perMass && !(u.molarMass > 0)) {
        parse.problem = "--volume-unit: " + std::string(u.V->fileName) +
                        " is per mass and needs the molar mass: --molar-mass G_PER_MOL, or a --substance of the library";
    }
    return parse;
}
