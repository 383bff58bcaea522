// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The units of enthalpy, entropy and Gibbs energy. The energy properties are
// computed in J/mol and J/(mol K); they are converted only as they go out.

#include <optional>
#include <span>
#include <string_view>

struct EnergyUnit {
    std::string_view name;         // of the energy, as typed and written: "kJ/kg"
    std::string_view entropyName;  // "kJ/(kg K)", per degree Rankine with Btu
    // One of the unit in J/mol, or in J/g where per mass: exact by definition
    // (the International Table Btu is 2.326 J/g and 4.1868 J/(g K) per degree R).
    double joules;
    double joulesPerKelvin;  // one entropy unit, J/(mol K) or J/(g K)
    bool perMass;            // per kg, g or lb: also divided by the molar mass
};

std::span<const EnergyUnit> allEnergyUnits();
const EnergyUnit* energyUnitNamed(std::string_view name);
const EnergyUnit& joulePerMol();
// "J/mol, kJ/mol, kJ/kg, J/g, Btu/lb or Btu/lbmol"
inline constexpr std::string_view EnergyUnitNames = "J/mol, kJ/mol, kJ/kg, J/g, Btu/lb or Btu/lbmol";

// The presets' energy units: classic and si J/mol, ksi and eur kJ/kg, us Btu/lb.
const EnergyUnit* energyUnitOfPreset(std::string_view preset);

// J/mol and J/(mol K) into the unit; NaN for a per-mass unit without a
// positive molar mass (g/mol).
double energyIn(double joulesPerMol, const EnergyUnit& unit, double molarMass);
double entropyIn(double joulesPerMolKelvin, const EnergyUnit& unit, double molarMass);
// And back, for values typed in the unit.
double energyFrom(double value, const EnergyUnit& unit, double molarMass);
double entropyFrom(double value, const EnergyUnit& unit, double molarMass);
