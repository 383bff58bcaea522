// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Enthalpy, entropy and Gibbs energy of the equation's states: the ideal gas
// from its heat capacity, plus the equation's departure functions, relative
// to a reference state. Everything with the model's own R (0.08205 L atm/(mol K),
// 8.3137 J/(mol K)), the ideal gas's -R ln(P/P0) included, so that the
// energies agree with the equation's P-V-T. Units: K, atm, L/mol; energies in
// J/mol and J/(mol K).

#include <optional>
#include <string>
#include <string_view>

#include "cubic_equation.h"
#include "ideal_gas_heat_capacity.h"

// The ideal gas's state at which h = 0 and s = 0 under the ideal reference.
inline constexpr double IdealReferenceT = 298.15;  // K
inline constexpr double IdealReferenceP = 1;       // atm

enum class Reference { Ideal, NormalBoilingPoint, Iir, Ashrae };

// "ideal", "nbp", "iir", "ashrae".
const char* ReferenceKey(Reference reference);
std::optional<Reference> ReferenceOfKey(std::string_view key);

struct StateEnergy {
    double H;      // J/mol
    double S;      // J/(mol K)
    double G;      // J/mol
    double Z;      // P V / (R T) with the volume as shown, dimensionless
    double lnPhi;  // NaN where P <= 0
};

// One equation for one compound with its heat capacity, translation and
// reference state.
struct EnergyModel {
    CubicModel model;
    IdealGasHeatCapacity cp;
    double c = 0;  // volume translation, L/mol: shown volumes are V - c
    Reference reference = Reference::Ideal;
    double H0 = 0;  // added to every enthalpy so that the reference holds, J/mol
    double S0 = 0;  // ... every entropy, J/(mol K)
};

// The model with its reference offsets found; or the one line saying why
// the reference state does not exist for it (naming the reference).
struct EnergyModelMade {
    std::optional<EnergyModel> energy;
    std::string problem;
};
// molarMass (g/mol) is needed by iir only, whose values are per kilogram.
EnergyModelMade MakeEnergyModel(const CubicModel& model, const IdealGasHeatCapacity& cp, double c,
                                Reference reference, double molarMass);

// At T (K) and the equation's own volume V (L/mol, before translation).
StateEnergy EnergyAt(const EnergyModel& energy, double T, double V);

// The two saturated phases at T (volumes Vliq, Vgas, L/mol, the equation's
// own) mixed with the gas fraction x.
StateEnergy MixtureAt(const EnergyModel& energy, double T, double Vliq, double Vgas, double x);

// The saturated liquid at the reference state's temperature, or none where
// the equation has no two phases there; NaN temperature for the ideal one.
double ReferenceTemperature(Reference reference);
