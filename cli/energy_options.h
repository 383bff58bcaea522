// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The energy half of a run on the command line: --properties, --cp,
// --reference and --energy-unit, and the members they add to a run's JSON.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "energy_units.h"
#include "run_driver.h"
#include "state_energy.h"

// The options as typed, taken out of the arguments.
struct EnergyOptions {
    bool properties = false;
    std::optional<std::string> cp, reference, energyUnit;
    std::optional<std::string> unitsPreset;  // --units, left in the arguments
    std::optional<std::string> problem;      // a usage error
    bool given() const { return properties || cp || reference || energyUnit; }
};
EnergyOptions takeEnergyOptions(std::vector<std::string_view>& args);

// What the energies of a run are computed and written with.
struct EnergySettings {
    IdealGasHeatCapacity cp;
    Reference reference = Reference::Ideal;
    const EnergyUnit* unit = &joulePerMol();
    double molarMass = 0;  // g/mol; 0 when unknown
};

// The settings, or the usage error: an unknown value, no heat capacity for
// the substance (naming --cp), a per-mass unit without a molar mass.
std::variant<EnergySettings, std::string> energySettings(const EnergyOptions& options, std::string_view substanceName,
                                                         double molarMass);

// The energy model of `equation` for the run's inputs (the model's, T-P's
// Vin already moved by c), or the line refusing the reference state.
std::variant<EnergyModel, std::string> runEnergyModel(const EnergySettings& settings, Equation equation,
                                                      const RunInputs& inputs, double c);

// The note that the heat capacity is extrapolated, when T (K) from Tlo to Thi,
// or the ideal reference's 298.15 K, leaves its range; empty otherwise.
std::string extrapolationNote(const EnergySettings& settings, std::string_view name, double Tlo, double Thi);
// The same for the temperatures of a run.
std::string extrapolationNote(const EnergySettings& settings, std::string_view name, int typeSelect,
                              const RunState& state);

// ,"reference":...,"energyUnits":{...},"Enthalpy":[...],... for the run,
// which holds the equation's own volumes.
std::string propertiesJsonMembers(const EnergySettings& settings, const EnergyModel& energy, int typeSelect,
                                  const DiagramRun& run, double Vin);

// The run's JSON with "Gibbs" and "Z" added to its "loop" overlay, if any:
// the isotherm's loop as the overlays draw it, null where its pressure is not positive.
void addLoopProperties(std::string& json, const EnergySettings& settings, const EnergyModel& energy,
                       Equation equation, const DiagramRun& run);
