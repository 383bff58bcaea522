// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The model's own phase envelope: its critical point, the saturation dome
// and the spinodal up to that point, and the loop of a subcritical isotherm
// with the two areas that place its saturation pressure. These never read or
// write a run. Units: K, atm, L/mol.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "run_records.h"

// Where dP/dV = d2P/dV2 = 0. Eliminating the temperature from the two
// conditions leaves V/b as the real root of v^3 - 3v^2 - 3v - 3 = 0
// (v = 1 + cbrt(4 + 2 sqrt2) + cbrt(4 - 2 sqrt2), about 3.9514) whatever the
// constants; the temperature is where dP/dV vanishes at that volume. With the
// rounded 0.45724 and 0.0778 that is slightly below Tc (about 4e-5 Tc / (1 + m)),
// and P and V differ from Pc and the run's Vc in the fourth or fifth digit.
struct CriticalPoint {
    double T;  // K
    double P;  // atm
    double V;  // L/mol
};

// None where the substance's parameters give no critical point.
std::optional<CriticalPoint> ModelCriticalPoint(const Substance& substance);

// The two volumes where dP/dV = 0 at one temperature, with their pressures.
struct SpinodalState {
    double Vliq;  // L/mol
    double Pliq;  // atm, negative at low temperatures
    double Vgas;  // L/mol
    double Pgas;  // atm
};

// At T (K) below the critical point's temperature; none at or above it.
std::optional<SpinodalState> SpinodalAt(const Substance& substance, const CriticalPoint& critical, double T);

// Saturated states at one temperature: equal pressures and equal fugacities.
struct SaturationState {
    double P;     // atm
    double Vliq;  // L/mol
    double Vgas;  // L/mol
};

// At T (K) below the critical point's temperature; none at or above it.
std::optional<SaturationState> SaturationAt(const Substance& substance, const CriticalPoint& critical, double T);

// The saturation temperature at one pressure, with its saturated states.
struct SaturationTemperature {
    double T;  // K
    SaturationState saturation;
};

// At P (atm) below the critical point's pressure, bracketed in temperature
// between the critical point and a temperature whose saturation pressure is
// below P; none where P lies below every saturation pressure that a double
// holds, or at or above the critical pressure.
std::optional<SaturationTemperature> SaturationTemperatureAt(const Substance& substance,
                                                            const CriticalPoint& critical, double P);

// The dome and the spinodal at the same rising temperatures, each closing
// with the critical point.
struct PhaseEnvelope {
    CriticalPoint critical;
    std::vector<double> T;     // K
    std::vector<double> P;     // atm
    std::vector<double> Vliq;  // L/mol
    std::vector<double> Vgas;  // L/mol
    std::vector<double> spinodalVliq;  // L/mol
    std::vector<double> spinodalPliq;  // atm
    std::vector<double> spinodalVgas;  // L/mol
    std::vector<double> spinodalPgas;  // atm
};

// Lowest temperature of the dome as a fraction of Tc.
inline constexpr double DomeLowestTr = 0.4;

// Points of the dome, the spinodal and the loop that a chart draws.
inline constexpr int OverlayPoints = 400;

// The largest finite volume (L/mol) of a V-P or V-T run's diagram, where its
// dome stops; infinity for T-P or when there is none.
double DiagramVolumeLimit(int typeSelect, const RunState& state);

// About `points` temperatures from the larger of 0.4 Tc and the temperature at
// which the saturated gas volume is Vmax (L/mol), closer together towards the
// top, the last one the critical point. With Vmax at or below the critical
// volume only the critical point remains. None without a critical point.
std::optional<PhaseEnvelope> TracePhaseEnvelope(const Substance& substance, int points,
                                                double Vmax = std::numeric_limits<double>::infinity());

// The isotherm at T through the two-phase range, from Vliq to Vgas, and the
// areas between it and the line at Peq.
struct IsothermLoop {
    std::vector<double> Volume;    // L/mol, rising
    std::vector<double> Pressure;  // atm
    // Indices of the two spinodal volumes: metastable liquid up to the first,
    // unstable between them, metastable gas from the second.
    std::size_t liquidSpinodal;
    std::size_t gasSpinodal;
    // Where the loop crosses Peq between the spinodal volumes, L/mol; NaN
    // when Peq lies outside the spinodal pressures, and then so are the areas.
    double Vmid;
    double above;  // L atm/mol, between Vmid and Vgas, where the loop rises over Peq
    double below;  // L atm/mol, between Vliq and Vmid, where it dips under Peq
};

// None unless Vliq < both spinodal volumes < Vgas at T.
std::optional<IsothermLoop> TraceIsothermLoop(const Substance& substance, const CriticalPoint& critical, double T,
                                              double Peq, double Vliq, double Vgas, int points);
