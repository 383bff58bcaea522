// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_units.h"

#include <limits>

namespace {

// Each row holds the energy name, the entropy name, the energy and entropy factors, and whether
// the unit is per mass. Per-mass factors are per gram: 1 kJ/kg equals 1 J/g, so both factors are
// 1.
constexpr EnergyUnit Units[] = {
    {"J/mol", "J/(mol K)", 1, 1, false},
    {"kJ/mol", "kJ/(mol K)", 1000, 1000, false},
    {"kJ/kg", "kJ/(kg K)", 1, 1, true},
    {"J/g", "J/(g K)", 1, 1, true},
    // 1 Btu/lb = 2.326 kJ/kg and 1 Btu/(lb R) = 4.1868 kJ/(kg K), both by definition;
    // per lbmol the same numbers per mol.
    {"Btu/lb", "Btu/(lb R)", 2.326, 4.1868, true},
    {"Btu/lbmol", "Btu/(lbmol R)", 2.326, 4.1868, false},
};

// Dividing by the molar mass turns per mol into per gram. For example, 5000 J/mol in kJ/kg with M
// = 50 g/mol gives 5000 / 50 / 1 = 100.
double per(double value, double unit, bool perMass, double molarMass) {
    if (!perMass) return value / unit;
    // The negated test also catches zero, negative and NaN molar masses, and answers NaN.
    if (!(molarMass > 0)) return std::numeric_limits<double>::quiet_NaN();
    return value / molarMass / unit;
}

// The inverse of per: 100 kJ/kg with M = 50 gives 100 × 1 × 50 = 5000 J/mol.
double back(double value, double unit, bool perMass, double molarMass) {
    if (!perMass) return value * unit;
    if (!(molarMass > 0)) return std::numeric_limits<double>::quiet_NaN();
    return value * unit * molarMass;
}

}  // namespace

std::span<const EnergyUnit> allEnergyUnits() { return Units; }

const EnergyUnit* energyUnitNamed(std::string_view name) {
    for (const EnergyUnit& u : Units)
        if (u.name == name) return &u;
    return nullptr;
}

const EnergyUnit& joulePerMol() { return Units[0]; }

// Presets share rows: "classic" and "si" give J/mol, "ksi" and "eur" give kJ/kg, and "us" gives
// Btu/lb. Any other preset gives null.
const EnergyUnit* energyUnitOfPreset(std::string_view preset) {
    if (preset == "classic" || preset == "si") return &Units[0];
    if (preset == "ksi" || preset == "eur") return &Units[2];
    if (preset == "us") return &Units[4];
    return nullptr;
}

double energyIn(double joulesPerMol, const EnergyUnit& unit, double molarMass) {
    return per(joulesPerMol, unit.joules, unit.perMass, molarMass);
}
double entropyIn(double joulesPerMolKelvin, const EnergyUnit& unit, double molarMass) {
    return per(joulesPerMolKelvin, unit.joulesPerKelvin, unit.perMass, molarMass);
}
double energyFrom(double value, const EnergyUnit& unit, double molarMass) {
    return back(value, unit.joules, unit.perMass, molarMass);
}
double entropyFrom(double value, const EnergyUnit& unit, double molarMass) {
    return back(value, unit.joulesPerKelvin, unit.perMass, molarMass);
}
