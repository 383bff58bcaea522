// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The units people type and read. The model computes in K, atm and L/mol;
// values are converted only where they come in and go out, through the one
// table of exact factors in units.cpp.

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class Quantity { Temperature, Pressure, Volume };

struct Unit {
    std::string_view name;     // as shown on axes and labels, e.g. "°C", "m³/mol"
    std::string_view fileName;  // ASCII, as written in files and read back by the options, e.g. "degC"
    Quantity quantity;
    // model = (value - unitZero) * num / den + modelZero, exact by definition.
    long double unitZero;
    long double modelZero;
    long double num;
    long double den;
    bool perMass = false;  // per kg or g: num is further multiplied by the molar mass (g/mol)
};

// Every unit, in the order the accepted units are listed.
std::span<const Unit> allUnits();

// The unit spelled `text` (case matters: mPa is not MPa), of any quantity.
const Unit* unitNamed(std::string_view text);

// "K, °C (degC, C), °F (degF, F), R" and so on: what `quantity` accepts.
std::string acceptedUnits(Quantity quantity);

// The model's own unit of the quantity: K, atm, L/mol.
const Unit& modelUnit(Quantity quantity);

// A value in `unit` into the model's unit and back. `molarMass` (g/mol) is
// used only by per-mass volumes, which give NaN without a positive one.
double toModel(double value, const Unit& unit, double molarMass = 0);
double fromModel(double value, const Unit& unit, double molarMass = 0);

// Decimals that show a value in `unit` as finely as `modelDecimals` show it
// in the model's unit: a volume in m³/mol keeps the digits it had in L/mol.
int decimalsIn(int modelDecimals, const Unit& unit, double molarMass = 0);

// The units in which values are shown and written.
struct UnitSystem {
    const Unit* T = &modelUnit(Quantity::Temperature);
    const Unit* P = &modelUnit(Quantity::Pressure);
    const Unit* V = &modelUnit(Quantity::Volume);
    double molarMass = 0;  // g/mol, for a per-mass volume; 0 when unknown

    const Unit& of(Quantity q) const { return q == Quantity::Temperature ? *T : q == Quantity::Pressure ? *P : *V; }
    // K, atm and L/mol: what everything showed before units could be chosen.
    bool classic() const;
    double show(double model, Quantity q) const { return fromModel(model, of(q), molarMass); }
};

// A named set of units, as --units takes it and the chart's Units menu offers it.
struct UnitPreset {
    std::string_view name;     // as --units takes it: "si"
    std::string_view label;    // as the menu names it: "SI"
    std::string_view T, P, V;  // the units' file names
    UnitSystem system() const;
    std::string title() const;  // "SI: K, Pa, m³/mol"
};

// classic (K, atm, L/mol), si (K, Pa, m³/mol), ksi (K, kPa, L/mol), eur (°C,
// bar, L/mol), us (°F, psia, ft³/lbmol), in the order the menu lists them.
std::span<const UnitPreset> unitPresets();

// The preset's units; nothing for another name.
std::optional<UnitSystem> presetNamed(std::string_view name);
// "classic, si, ksi, eur or us"
std::string presetNames();
