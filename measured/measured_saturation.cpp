// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_saturation.h"

#include <algorithm>
#include <cmath>

#include "substance_library.h"

namespace {

// Only a compound carrying both a vapour-pressure and a liquid-density correlation is returned, so
// every measured-liquid query below except the vapour-pressure doubt gives none without either
// one.
const Compound* withBoth(std::string_view name) {
    const Compound* c = SubstanceLibrary::builtin().find(name);
    return c && c->vapourPressure && c->liquidDensity ? c : nullptr;
}

std::optional<MeasuredState> stateOf(const Compound& c, double T) {
    // Both correlations must cover T, since the state pairs their two values at the same
    // temperature.
    if (!c.vapourPressure->covers(T) || !c.liquidDensity->covers(T)) return std::nullopt;
    const double P = c.vapourPressure->atm(T);  // atm
    // kmol/m^3 is mol/L: its inverse is the volume in L/mol.
    const double V = 1 / c.liquidDensity->value(T);
    // A NaN or infinite pressure or volume, or a non-positive volume, drops the state instead of
    // passing it on to be drawn.
    if (!std::isfinite(P) || !std::isfinite(V) || !(V > 0)) return std::nullopt;
    return MeasuredState{T, P, V};
}

}  // namespace

std::optional<MeasuredLiquidSide> MeasuredLiquidSaturation(std::string_view name, double Tlo, double Thi, int points) {
    const Compound* c = withBoth(name);
    if (!c || points < 2) return std::nullopt;
    const double from = std::max({Tlo, c->vapourPressure->Tmin, c->liquidDensity->Tmin});  // K
    const double to = std::min({Thi, c->vapourPressure->Tmax, c->liquidDensity->Tmax});    // K
    if (!(from < to)) return std::nullopt;
    MeasuredLiquidSide side;
    for (int i = 0; i < points; ++i) {
        // The last point is set to the end itself, so rounding cannot leave it just short; for 200
        // to 300 K with 5 points this gives 200, 225, 250, 275 and 300 K.
        const double T = i == points - 1 ? to : from + (to - from) * i / (points - 1);
        // A point whose state fails is skipped, so the three vectors stay the same length but may
        // hold fewer than `points` entries.
        if (const auto s = stateOf(*c, T)) {
            side.T.push_back(s->T);
            side.P.push_back(s->P);
            side.V.push_back(s->V);
        }
    }
    if (side.T.empty()) return std::nullopt;
    return side;
}

std::optional<MeasuredState> MeasuredLiquidAt(std::string_view name, double T) {
    const Compound* c = withBoth(name);
    return c ? stateOf(*c, T) : std::nullopt;
}

std::optional<MeasuredState> MeasuredLiquidAtPressure(std::string_view name, double P) {
    const Compound* c = withBoth(name);
    if (!c || !(P > 0)) return std::nullopt;
    const VapourPressure& vp = *c->vapourPressure;
    // ln P of the correlation rises with T over its range: bisect there.
    double lo = vp.Tmin, hi = vp.Tmax;  // K
    const double target = std::log(P);
    // A pressure outside what the correlation gives at its two ends has no temperature in range,
    // so none is returned before bisecting.
    if (!(std::log(vp.atm(lo)) <= target && target <= std::log(vp.atm(hi)))) return std::nullopt;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const double mid = lo + (hi - lo) / 2;
        // Stops once the midpoint can no longer fall strictly between the bounds in floating
        // point, even before the 200 iterations are used.
        if (mid <= lo || mid >= hi) break;
        (std::log(vp.atm(mid)) < target ? lo : hi) = mid;
    }
    // The midpoint of the final bracket is the temperature, and stateOf still rejects it where the
    // density correlation does not cover it.
    return stateOf(*c, lo + (hi - lo) / 2);
}

std::optional<DoubtfulRange> MeasuredLiquidDoubt(std::string_view name) {
    const Compound* c = withBoth(name);
    if (!c) return std::nullopt;
    const CorrelationConsistency trust = ConsistencyOf(*c);
    const auto& p = trust.vapourPressure.doubtful;
    const auto& d = trust.liquidDensity.doubtful;
    // With both in doubt, the range whose doubt starts at the lower temperature is returned.
    if (p && d) return p->above <= d->above ? p : d;
    return p ? p : d;
}

std::optional<DoubtfulRange> MeasuredVapourPressureDoubt(std::string_view name) {
    const Compound* c = SubstanceLibrary::builtin().find(name);
    // Needs only the vapour-pressure correlation, so the compound is looked up directly instead of
    // through withBoth.
    if (!c || !c->vapourPressure) return std::nullopt;
    return ConsistencyOf(*c).vapourPressure.doubtful;
}
