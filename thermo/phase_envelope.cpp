// SPDX-License-Identifier: GPL-3.0-or-later
#include "phase_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "envelope_tracing.h"
#include "eos_calculus.h"
#include "peng_robinson.h"

namespace {

// Peng-Robinson's own operations, for the envelope's numerics.
struct PengRobinsonOperations {
    // Held by reference: each wrapper below builds this adapter for one call, so the tracing reads
    // the substance's m, b and Tc as they stand at that moment.
    const Substance& substance;

    double b() const { return substance.b; }
    double Tc() const { return substance.Tc; }
    double attraction(double T) const { return AttractionAt(substance, T).a; }
    double pressure(double T, double V, double a) const { return EosPressure(substance, T, V, a); }
    double slope(double T, double V, double a) const { return EosSlope(substance, T, V, a); }
    double curvature(double T, double V, double a) const { return EosCurvature(substance, T, V, a); }
    double work(double T, double V1, double V2, double a) const { return EosWork(substance, T, V1, V2, a); }

    // V/b at the critical point: the real root of v^3 - 3v^2 - 3v - 3, by Cardano.
    double criticalVolumeRatio() const {
        // Putting v = y + 1 turns the cubic into y^3 - 6y - 8 = 0, whose Cardano root is cbrt(4 +
        // sqrt 8) + cbrt(4 - sqrt 8); numerically 1 + 1.8973 + 1.0541 = 3.9514.
        const double s = 2 * std::numbers::sqrt2;
        return 1 + std::cbrt(4 + s) + std::cbrt(4 - s);
    }
    // a / (2 b^2): the denominator V^2 + 2bV - b^2 at V = b.
    double attractionBound(double a) const { return a / (2 * substance.b * substance.b); }
    // This is d ln(alpha)/dT. Since ln alpha is twice the log of root = 1 + m(1 - sqrt Tr),
    // differentiating gives -m / (root sqrt Tr Tc). For m = 0.5, Tr = 0.64 and Tc = 300 K that is
    // -0.5 / (1.1 x 0.8 x 300), about -0.00189 per K.
    double lnAttractionSlope(double T) const {
        const double sqrtTr = std::pow(T / substance.Tc, 0.5);
        return -substance.m / ((1 + substance.m * (1 - sqrtTr)) * sqrtTr * substance.Tc);
    }
    static constexpr bool widensSpinodalBound = false;
};

}  // namespace

// Each wrapper hands a fresh adapter to the shared envelope_tracing code, which does all the
// numerics; none of them reads or writes a run.
std::optional<CriticalPoint> ModelCriticalPoint(const Substance& substance) {
    return envelope_tracing::criticalPoint(PengRobinsonOperations{substance});
}

std::optional<SpinodalState> SpinodalAt(const Substance& substance, const CriticalPoint& critical, double T) {
    return envelope_tracing::spinodalAt(PengRobinsonOperations{substance}, critical, T);
}

std::optional<SaturationState> SaturationAt(const Substance& substance, const CriticalPoint& critical, double T) {
    return envelope_tracing::saturationAt(PengRobinsonOperations{substance}, critical, T);
}

std::optional<SaturationTemperature> SaturationTemperatureAt(const Substance& substance,
                                                            const CriticalPoint& critical, double P) {
    return envelope_tracing::saturationTemperatureAt(PengRobinsonOperations{substance}, critical, P);
}

std::optional<PhaseEnvelope> TracePhaseEnvelope(const Substance& substance, int points, double Vmax) {
    return envelope_tracing::phaseEnvelope(PengRobinsonOperations{substance}, points, Vmax);
}

// Only V-P and V-T runs have a volume axis. Infinities and NaNs among the run's volumes are
// skipped. When none is finite, largest stays at minus infinity and infinity is returned. For
// example, volumes 0.05, inf and 2.4 give 2.4.
double DiagramVolumeLimit(int typeSelect, const RunState& state) {
    const double none = std::numeric_limits<double>::infinity();
    if (typeSelect != VP && typeSelect != VT) return none;
    double largest = -none;  // L/mol
    for (double V : state.Volume) {
        if (std::isfinite(V)) largest = std::max(largest, V);
    }
    return std::isfinite(largest) ? largest : none;
}

std::optional<IsothermLoop> TraceIsothermLoop(const Substance& substance, const CriticalPoint& critical, double T,
                                              double Peq, double Vliq, double Vgas, int points) {
    return envelope_tracing::isothermLoop(PengRobinsonOperations{substance}, critical, T, Peq, Vliq, Vgas, points);
}
