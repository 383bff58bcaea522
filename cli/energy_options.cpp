// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_options.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "equation_of_state.h"
#include "equation_runs.h"
#include "json_text.h"
#include "phase_envelope.h"
#include "run_energies.h"
#include "substance_library.h"
#include "utf8_text.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Always writes a leading comma, so every member built with it can only follow an existing member
// of an object, never open one.
void appendKey(std::string& out, std::string_view key) {
    out += ',';
    appendJsonString(out, key);
    out += ':';
}

// Takes the vector by value, converts each element in place with the chosen unit and molar mass,
// and returns it; a per-mass unit relies on the molarMass > 0 check in energySettings.
std::vector<double> energiesIn(std::vector<double> values, const EnergySettings& s) {
    for (double& x : values) x = energyIn(x, *s.unit, s.molarMass);
    return values;
}
std::vector<double> entropiesIn(std::vector<double> values, const EnergySettings& s) {
    for (double& x : values) x = entropyIn(x, *s.unit, s.molarMass);
    return values;
}

}  // namespace

namespace {

// Only problem is set, so a caller that sees it ignores the other fields; the arguments may
// already be partly consumed when this is returned.
EnergyOptions refused(std::string problem) {
    EnergyOptions options;
    options.problem = std::move(problem);
    return options;
}

}  // namespace

// Each recognised option is erased from args together with its value, and the loop continues at
// the same index. For example, "--cp 1,2,3,4,5 --eos pr" leaves "--eos pr" in args with cp set to
// "1,2,3,4,5". The first usage error stops the scan.
EnergyOptions takeEnergyOptions(std::vector<std::string_view>& args) {
    EnergyOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --units is only copied, not erased, so other parsers still see it; a later --units
        // replaces an earlier one, and one with no value following is ignored.
        if (args[i] == "--units" && i + 1 < args.size()) options.unitsPreset = std::string(args[i + 1]);
        if (args[i] == "--properties") {
            if (options.properties) return refused("option --properties given twice");
            options.properties = true;
            // When i is 0, the decrement wraps the unsigned index, and the loop's ++i wraps it
            // back to 0, so the element that moved into slot i is examined next.
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            continue;
        }
        std::optional<std::string>* slot = args[i] == "--cp"            ? &options.cp
                                           : args[i] == "--reference"   ? &options.reference
                                           : args[i] == "--energy-unit" ? &options.energyUnit
                                                                        : nullptr;
        if (!slot) continue;
        const std::string name(args[i]);
        if (*slot) return refused("option " + name + " given twice");
        // A value starting with "--" counts as missing, so "--cp --x" is refused, but a
        // single-dash value such as "-5" is accepted.
        if (i + 1 == args.size() || args[i + 1].starts_with("--")) return refused("option " + name + " needs a value");
        *slot = std::string(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return options;
}

// The checks run in a fixed order (reference, unit, per-mass molar mass, heat capacity), and the
// first failure is the message returned.
std::variant<EnergySettings, std::string> energySettings(const EnergyOptions& options, std::string_view substanceName,
                                                         double molarMass) {
    EnergySettings settings;
    settings.molarMass = molarMass;
    if (options.reference) {
        const auto reference = ReferenceOfKey(*options.reference);
        if (!reference) return "--reference: unknown reference state " + quotedText(*options.reference) + " (ideal, nbp, iir or ashrae)";
        settings.reference = *reference;
    }
    if (options.energyUnit) {
        settings.unit = energyUnitNamed(*options.energyUnit);
        if (!settings.unit) {
            return "--energy-unit: unknown unit " + quotedText(*options.energyUnit) + " (" + std::string(EnergyUnitNames) + ")";
        }
    } else if (options.unitsPreset) {
        if (const EnergyUnit* u = energyUnitOfPreset(*options.unitsPreset)) settings.unit = u;
    }
    // The negated comparison also refuses a NaN molar mass, as well as zero and negative values.
    if (settings.unit->perMass && !(molarMass > 0)) {
        return "--energy-unit " + std::string(settings.unit->name) + " is per mass: give the molar mass with --molar-mass";
    }
    if (options.cp) {
        const HeatCapacityParse cp = readHeatCapacityPolynomial(*options.cp);
        if (!cp.cp) return "--cp: " + quotedText(*options.cp) + ": " + cp.problem;
        settings.cp = *cp.cp;
    } else {
        const Compound* compound = SubstanceLibrary::builtin().byName(substanceName);
        // A compound that is known but has no idealGasCp is refused the same way as an unknown
        // name, with the hint to pass --cp.
        if (!compound || !compound->idealGasCp) {
            return "no ideal-gas heat capacity for " + quotedText(substanceName) +
                   ": give it with --cp A,B,C,D,E (A + B T + C T^2 + D T^3 + E T^4 in J/(mol K))";
        }
        settings.cp = *compound->idealGasCp;
    }
    return settings;
}

// Packs MakeEnergyModel's result into the variant: the model on success, otherwise its problem
// text.
std::variant<EnergyModel, std::string> runEnergyModel(const EnergySettings& settings, Equation equation,
                                                      const RunInputs& inputs, double c) {
    EnergyModelMade made =
        MakeEnergyModel(EquationModel(equation, inputs), settings.cp, c, settings.reference, settings.molarMass);
    if (!made.energy) return made.problem;
    return *made.energy;
}

std::string extrapolationNote(const EnergySettings& settings, std::string_view name, double Tlo, double Thi) {
    const IdealGasHeatCapacity& cp = settings.cp;
    // Widening the range to IdealReferenceT means an in-range run still gets a note when the
    // reference temperature lies outside the polynomial's range. With cover 200–1000 K and a run
    // over 150–400 K, only Tlo fails, giving "extrapolated to 150 K".
    Tlo = std::min(Tlo, IdealReferenceT);
    Thi = std::max(Thi, IdealReferenceT);
    if (cp.covers(Tlo) && cp.covers(Thi)) return {};
    std::string note = "note: the ideal-gas heat capacity of " + quotedText(name) + " holds from " +
                       failureNumber(cp.Tmin) + " to " + failureNumber(cp.Tmax) + " K; it is extrapolated to ";
    note += cp.covers(Tlo) ? failureNumber(Thi) + " K" : failureNumber(Tlo) + " K";
    if (!cp.covers(Tlo) && !cp.covers(Thi)) note += " and " + failureNumber(Thi) + " K";
    return note;
}

std::string extrapolationNote(const EnergySettings& settings, std::string_view name, int typeSelect,
                              const RunState& state) {
    // A VP run has the single temperature state.T. Other types take the extremes of
    // state.Temperature; when that is empty, lo stays infinite and no note is made.
    if (typeSelect == VP) return extrapolationNote(settings, name, state.T, state.T);
    double lo = INFINITY, hi = -INFINITY;
    for (const double T : state.Temperature) {
        lo = std::min(lo, T);
        hi = std::max(hi, T);
    }
    return std::isfinite(lo) ? extrapolationNote(settings, name, lo, hi) : std::string();
}

// Z and the log fugacity coefficients are written unconverted, while enthalpy, entropy and Gibbs
// energy go through the chosen unit. TP runs get per-point phase arrays; other types get only the
// first phase values, as scalars, when any exist.
std::string propertiesJsonMembers(const EnergySettings& settings, const EnergyModel& energy, int typeSelect,
                                  const DiagramRun& run, double Vin) {
    const RunEnergies e = RunEnergiesOf(energy, typeSelect, run.state, Vin);
    std::string out;
    appendKey(out, "reference");
    appendJsonString(out, ReferenceKey(settings.reference));
    appendKey(out, "energyUnits");
    out += "{\"h\":";
    appendJsonString(out, settings.unit->name);
    out += ",\"s\":";
    appendJsonString(out, settings.unit->entropyName);
    out += '}';
    const auto array = [&](std::string_view key, const std::vector<double>& values) {
        appendKey(out, key);
        appendJsonArray(out, values);
    };
    array("Enthalpy", energiesIn(e.H, settings));
    array("Entropy", entropiesIn(e.S, settings));
    array("Gibbs", energiesIn(e.G, settings));
    array("Z", e.Z);
    array("LnFugacityCoefficient", e.lnPhi);
    if (typeSelect == TP) {
        array("hLiq", energiesIn(e.hLiq, settings));
        array("hGas", energiesIn(e.hGas, settings));
        array("sLiq", entropiesIn(e.sLiq, settings));
        array("sGas", entropiesIn(e.sGas, settings));
    } else if (!e.hLiq.empty()) {
        const auto scalar = [&](std::string_view key, double value) {
            appendKey(out, key);
            appendJsonNumber(out, value);
        };
        scalar("hLiq", energyIn(e.hLiq[0], *settings.unit, settings.molarMass));
        scalar("hGas", energyIn(e.hGas[0], *settings.unit, settings.molarMass));
        scalar("sLiq", entropyIn(e.sLiq[0], *settings.unit, settings.molarMass));
        scalar("sGas", entropyIn(e.sGas[0], *settings.unit, settings.molarMass));
    }
    return out;
}

void addLoopProperties(std::string& json, const EnergySettings& settings, const EnergyModel& energy,
                       Equation equation, const DiagramRun& run) {
    // The new members go just before the first '}' after the "loop" key, so the loop object must
    // contain no nested object ahead of its own closing brace.
    const std::size_t at = json.find("\"loop\":{");
    if (at == std::string::npos) return;
    const std::size_t end = json.find('}', at);
    const RunState& state = run.state;
    // The same loop as the overlay's, point for point.
    const EquationOfState& eos = EquationOfStateOf(equation);
    std::optional<IsothermLoop> loop;
    // No critical point, or T at or above Tc, leaves loop empty; "Gibbs" and "Z" are then still
    // written, as empty arrays.
    if (const auto critical = eos.criticalPoint(run.substance); critical && state.T < run.substance.Tc) {
        loop = eos.loop(run.substance, *critical, state.T, state.Peq, state.Vliq, state.Vgas, OverlayPoints);
    }
    std::vector<double> G, Z;
    if (loop) {
        for (std::size_t i = 0; i < loop->Volume.size(); ++i) {
            // Points with non-positive pressure get NaN in both arrays, so both keep one entry per
            // loop volume and stay aligned with the overlay.
            const bool positive = loop->Pressure[i] > 0;
            const StateEnergy s = EnergyAt(energy, state.T, loop->Volume[i]);
            G.push_back(positive ? energyIn(s.G, *settings.unit, settings.molarMass) : NaN);
            Z.push_back(positive ? s.Z : NaN);
        }
    }
    std::string members;
    appendKey(members, "Gibbs");
    appendJsonArray(members, G);
    appendKey(members, "Z");
    appendJsonArray(members, Z);
    json.insert(end, members);
}
