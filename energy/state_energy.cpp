// SPDX-License-Identifier: GPL-3.0-or-later
#include "state_energy.h"

#include <cmath>
#include <limits>

#include "cubic_departures.h"
#include "cubic_envelope.h"
#include "departure.h"
#include "peng_robinson.h"

namespace {

// NaN marks a reference with no fixed temperature. The ideal one has no saturated liquid, and
// nbp's temperature is solved from the equation at 1 atm inside MakeEnergyModel.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The model's R in J/(mol K): 0.08205 x 101.325 = 8.3137...
constexpr double Rj = R * JoulePerLitreAtm;

// One row per Reference, tying it to its command-line key and its saturated-liquid temperature.
// ReferenceKey, ReferenceOfKey and ReferenceTemperature all scan this one table.
struct Entry {
    Reference reference;
    const char* key;
    double T;  // K of its saturated liquid
};

constexpr Entry Entries[] = {
    {Reference::Ideal, "ideal", NaN},
    {Reference::NormalBoilingPoint, "nbp", NaN},  // where Psat = 1 atm
    {Reference::Iir, "iir", 273.15},
    {Reference::Ashrae, "ashrae", 233.15},
};

// Without the reference's offsets.
StateEnergy rawAt(const EnergyModel& e, double T, double V) {
    // The departure is taken at the equation's own volume. The translation c then takes c·P off
    // the enthalpy and c·P/(R T) off ln phi, while the entropy gets no such term.
    const Departure d = CubicDepartureAt(e.model, T, V);
    const double shift = e.c * d.P;  // L atm/mol
    StateEnergy s{};
    s.H = e.cp.enthalpy(IdealReferenceT, T) + (d.H - shift) * JoulePerLitreAtm;
    // The ideal gas at (T, R T / V) and the departure at constant volume:
    // finite also where the equation's pressure is not positive.
    s.S = e.cp.entropy(IdealReferenceT, T) - Rj * std::log(R * T / (V * IdealReferenceP)) +
          d.Sv * JoulePerLitreAtm;
    // Z uses V - c, the shown volume, so it matches the translated P-V-T and not the equation's
    // own volume.
    s.Z = d.P * (V - e.c) / (R * T);
    s.lnPhi = d.lnPhi - shift / (R * T);
    return s;
}

// Offsets are added only here, after any mixing, so MixtureAt adds H0 and S0 once. G is formed
// from the offset H and S, so it carries H0 - T·S0.
StateEnergy finish(const EnergyModel& e, StateEnergy s, double T) {
    s.H += e.H0;
    s.S += e.S0;
    s.G = s.H - T * s.S;
    return s;
}

}  // namespace

// A Reference missing from the table falls back to "ideal". The reverse lookup below instead
// returns none for an unknown key, so a bad key can be refused.
const char* ReferenceKey(Reference reference) {
    for (const Entry& e : Entries)
        if (e.reference == reference) return e.key;
    return "ideal";
}

std::optional<Reference> ReferenceOfKey(std::string_view key) {
    for (const Entry& e : Entries)
        if (key == e.key) return e.reference;
    return std::nullopt;
}

// NaN for ideal and nbp comes from the table; NaN for a value not in the table comes from the
// fallthrough.
double ReferenceTemperature(Reference reference) {
    for (const Entry& e : Entries)
        if (e.reference == reference) return e.T;
    return NaN;
}

EnergyModelMade MakeEnergyModel(const CubicModel& model, const IdealGasHeatCapacity& cp, double c,
                                Reference reference, double molarMass) {
    // Offsets start at zero. Under the ideal reference they stay zero, so h and s are zero only at
    // the ideal gas at IdealReferenceT and IdealReferenceP.
    EnergyModel e{model, cp, c, reference, 0, 0};
    if (reference == Reference::Ideal) return {e, {}};
    const std::string name = std::string("--reference ") + ReferenceKey(reference);
    const auto critical = CubicCriticalPoint(model);
    // Every non-ideal reference needs a saturated liquid, and the saturation solvers need the
    // critical point.
    if (!critical) return {std::nullopt, name + ": the equation has no critical point for this substance"};
    double T = ReferenceTemperature(reference);
    std::optional<SaturationState> sat;
    // nbp solves for the saturation temperature at 1 atm. Its result carries both that temperature
    // and the saturated volumes.
    if (reference == Reference::NormalBoilingPoint) {
        const auto boiling = CubicSaturationTemperatureAt(model, *critical, 1.0);
        if (!boiling) {
            return {std::nullopt, name + ": the equation has no normal boiling point for this substance (its critical "
                                         "pressure is not above 1 atm)"};
        }
        T = boiling->T;
        sat = boiling->saturation;
    } else {
        sat = CubicSaturationAt(model, *critical, T);
        if (!sat) {
            return {std::nullopt, name + ": no saturated liquid at " + (reference == Reference::Iir ? "0" : "-40") +
                                      " °C, where this substance is above its critical temperature"};
        }
    }
    // This is checked after saturation, so a substance above its critical temperature reports that
    // problem even when the molar mass is also missing.
    if (reference == Reference::Iir && !(molarMass > 0)) {
        return {std::nullopt, name + ": per kilogram, it needs the molar mass (--molar-mass)"};
    }
    // The offsets make finish() return the reference values for this liquid. For example, with
    // molarMass 44 g/mol and liquid.H = -20000 J/mol, h = 8800, so H0 = 28800 and the liquid's
    // finished H is 8800 J/mol.
    const StateEnergy liquid = rawAt(e, T, sat->Vliq);
    // iir: 200 kJ/kg and 1 kJ/(kg K), i.e. J/g, per mole.
    const double h = reference == Reference::Iir ? 200 * molarMass : 0;  // J/mol
    const double s = reference == Reference::Iir ? 1 * molarMass : 0;    // J/(mol K)
    e.H0 = h - liquid.H;
    e.S0 = s - liquid.S;
    return {e, {}};
}

StateEnergy EnergyAt(const EnergyModel& energy, double T, double V) {
    return finish(energy, rawAt(energy, T, V), T);
}

// A lever rule in the gas mole fraction x: x = 0 gives the saturated liquid and x = 1 the
// saturated gas, with G formed afterwards from the mixed H and S.
StateEnergy MixtureAt(const EnergyModel& energy, double T, double Vliq, double Vgas, double x) {
    const StateEnergy l = rawAt(energy, T, Vliq);
    const StateEnergy g = rawAt(energy, T, Vgas);
    StateEnergy s{};
    s.H = (1 - x) * l.H + x * g.H;
    s.S = (1 - x) * l.S + x * g.S;
    s.Z = (1 - x) * l.Z + x * g.Z;
    // Equal in both phases at saturation; the gas's where they part by rounding.
    s.lnPhi = g.lnPhi;
    return finish(energy, s, T);
}
