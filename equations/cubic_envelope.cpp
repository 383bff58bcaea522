// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_envelope.h"

#include <algorithm>
#include <cmath>

#include "cubic_departures.h"
#include "envelope_tracing.h"

namespace {

// V/b at the critical point: eliminating a/RT from dP/dV = d2P/dV2 = 0 leaves
// D D' = (x - 1)(D'^2 - D) in x = V/b, with D = (x + d1)(x + d2): one root
// above 1, found by bisection to the last bit.
double criticalVolumeRatio(const CubicConstants& c) {
    // g is positive below the root and negative above it, and the bisection picks which end to
    // move by that sign. For van der Waals, d1 = d2 = 0, g is x^2 (3 - x), so the root is 3.
    const auto g = [&](double x) {
        const double D = (x + c.d1) * (x + c.d2);
        const double dD = 2 * x + (c.d1 + c.d2);
        return D * dD - (x - 1) * (dD * dD - D);
    };
    // The bracket starts at [1, 2], and hi doubles while g is still positive there, up to 1e6. For
    // van der Waals g(2) = 4 and g(4) = -16, so the search runs in [1, 4].
    double lo = 1, hi = 2;
    while (g(hi) > 0 && hi < 1e6) hi *= 2;
    for (int i = 0; i < 2000; ++i) {
        const double mid = 0.5 * (lo + hi);
        // Once the midpoint equals an end, no double lies between the ends, so the loop stops long
        // before its 2000 steps.
        if (mid <= lo || mid >= hi) break;
        (g(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The generic cubic's operations, for the envelope's numerics.
struct CubicOperations {
    // Held by reference: each wrapper below builds these operations as a temporary around the
    // caller's model, which lives through the whole call.
    const CubicModel& model;

    double b() const { return model.b; }
    double Tc() const { return model.Tc; }
    double attraction(double T) const { return CubicAttraction(model, T); }
    double pressure(double T, double V, double a) const { return CubicPressure(model, T, V, a); }
    double slope(double T, double V, double a) const { return CubicSlope(model, T, V, a); }
    double curvature(double T, double V, double a) const { return CubicCurvature(model, T, V, a); }
    double work(double T, double V1, double V2, double a) const { return CubicWork(model, T, V1, V2, a); }
    double criticalVolumeRatio() const { return ::criticalVolumeRatio(model.constants); }
    // The attraction term is largest at V = b.
    double attractionBound(double a) const { return a / CubicDenominator(model, model.b); }
    // d ln alpha / dT, taken as alpha'/alpha; it is 0 for the constant alpha of AlphaForm::One.
    double lnAttractionSlope(double T) const { return CubicAlphaSlope(model, T) / CubicAlpha(model, T); }
    // Past 4a/(RT) beyond Vc, dP/dV is not negative for every equation: widened until it is.
    static constexpr bool widensSpinodalBound = true;
};

}  // namespace

std::optional<CriticalPoint> CubicCriticalPoint(const CubicModel& model) {
    // Every wrapper passes envelope_tracing the same operations, so its shared numerics run on
    // this equation's pressure, slopes and alpha.
    return envelope_tracing::criticalPoint(CubicOperations{model});
}

std::optional<SpinodalState> CubicSpinodalAt(const CubicModel& model, const CriticalPoint& critical, double T) {
    return envelope_tracing::spinodalAt(CubicOperations{model}, critical, T);
}

std::optional<SaturationState> CubicSaturationAt(const CubicModel& model, const CriticalPoint& critical, double T) {
    return envelope_tracing::saturationAt(CubicOperations{model}, critical, T);
}

std::optional<SaturationTemperature> CubicSaturationTemperatureAt(const CubicModel& model,
                                                                 const CriticalPoint& critical, double P) {
    return envelope_tracing::saturationTemperatureAt(CubicOperations{model}, critical, P);
}

std::optional<PhaseEnvelope> CubicPhaseEnvelope(const CubicModel& model, int points, double Vmax) {
    return envelope_tracing::phaseEnvelope(CubicOperations{model}, points, Vmax);
}

std::optional<IsothermLoop> CubicIsothermLoop(const CubicModel& model, const CriticalPoint& critical, double T,
                                              double Peq, double Vliq, double Vgas, int points) {
    return envelope_tracing::isothermLoop(CubicOperations{model}, critical, T, Peq, Vliq, Vgas, points);
}

std::optional<SaturatedProperties> CubicSaturatedAt(const CubicModel& model, double T) {
    // The critical point is solved anew on each call, and nothing comes back where either it or
    // the saturation fails.
    const auto critical = CubicCriticalPoint(model);
    if (!critical) return std::nullopt;
    const auto sat = CubicSaturationAt(model, *critical, T);
    if (!sat) return std::nullopt;
    // The ideal gas enthalpy depends on T alone, so at one T the difference of the two residual
    // enthalpies is the heat of vaporization itself.
    const double Hliq = CubicDepartureAt(model, T, sat->Vliq).H;
    const double Hgas = CubicDepartureAt(model, T, sat->Vgas).H;
    return SaturatedProperties{T, sat->P, sat->Vliq, sat->Vgas, Hliq, Hgas, Hgas - Hliq};
}
