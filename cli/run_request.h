// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The run's command line read into what the run needs: the inputs, the
// outputs asked for, the equations and the units.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_units.h"
#include "energy_options.h"
#include "equation_options.h"
#include "measured_file.h"
#include "run_records.h"
#include "typed_units.h"

struct Request {
    RunInputs inputs;
    bool json = false;
    bool overlays = false;
    std::optional<std::string> output;
    bool outputDash = false;  // --output -: the data on the standard output even with --figure
    int threads = 0;  // 0: all cores
    std::optional<std::string> figure;  // --figure's FILE
    std::optional<std::string> draw;    // --draw's LIST
    // The values of --tin, --pin or --vin when given as a list or a range:
    // one run each. Empty for a single value.
    std::vector<double> family;
    bool familyByComma = false;  // the list was typed with commas
    Equation equation = Equation::PengRobinson;  // --eos
    std::vector<Equation> compare;               // --compare
    std::vector<ComparedTranslation> compareShifts;  // with --translation: one per rival
    UnitSystem units;  // of the output; the inputs' are typed with them
    std::vector<TypedUnit> typed;  // the values typed in other units than K, atm, L/mol
    // --properties: the energies of the run's equation and of each rival.
    std::optional<EnergySettings> energy;
    std::vector<EnergyModel> energyModels;  // the run's, then one per --compare
    // --measured FILE beside --overlays: the user's points and the file's name.
    std::shared_ptr<const MeasuredPoints> measured;
    std::string measuredSource;
};

// The switches, options without a value.
inline constexpr std::string_view overlaysSwitch = "--overlays";
inline constexpr std::string_view quietSwitch = "--quiet";
inline constexpr std::string_view logVolumeSwitch = "--log-volume";
inline constexpr std::string_view logPressureSwitch = "--log-pressure";

// The options of a run, refused with a UsageError naming the first fault.
Request parseRunRequest(std::span<const std::string_view> args);
