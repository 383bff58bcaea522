// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The critical point, the spinodal, the saturation and the envelope of a
// cubic equation, and its isotherm's loop, written once for Peng-Robinson's
// own path and the generic cubic. Each gives its operations in its own
// arithmetic, so that each keeps its bits:
//   b(), Tc()                 co-volume (L/mol) and critical temperature (K)
//   attraction(T)             a, L^2 atm/mol^2
//   pressure, slope, curvature (T, V, a): P, dP/dV, d2P/dV2
//   work(T, V1, V2, a)        the integral of P dV, L atm/mol
//   criticalVolumeRatio()     V/b at the critical point
//   attractionBound(a)        the attraction term's largest value, at V = b, atm
//   lnAttractionSlope(T)      d ln a / dT, 1/K
//   widensSpinodalBound       whether 4a/(RT) past Vc may fall short of the gas spinodal
// Units: K, atm, L/mol.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "bracketed_root.h"
#include "peng_robinson.h"
#include "phase_envelope.h"

namespace envelope_tracing {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Largest finite double, and the smallest positive normal one.
inline constexpr double Largest = std::numeric_limits<double>::max();
inline constexpr double SmallestNormal = std::numeric_limits<double>::min();

// Everything that one temperature of the envelope needs.
template <class Operations>
struct Isotherm {
    const Operations& eq;
    double T;   // K
    double a;   // L^2 atm/mol^2
    double RT;  // L atm/mol

    Isotherm(const Operations& e, double temperature)
        : eq(e), T(temperature), a(e.attraction(temperature)), RT(R * temperature) {}

    double pressure(double V) const { return eq.pressure(T, V, a); }
    double slope(double V) const { return eq.slope(T, V, a); }

    // Volume at which the isotherm takes P between lo and hi, where it is monotonic.
    double volumeAt(double P, double lo, double hi, double start, bool rising) const {
        const auto f = [&](double V) { return ValueSlope{pressure(V) - P, slope(V)}; };
        return bracketedRoot(f, lo, hi, start, rising);
    }
};

// The spinodal volumes lie on either side of the critical volume below the
// critical temperature, where dP/dV > 0; dP/dV < 0 near b and at large V.
template <class Operations>
std::optional<SpinodalState> spinodal(const Isotherm<Operations>& iso, double Vc) {
    const double b = iso.eq.b();
    const auto f = [&](double V) { return ValueSlope{iso.slope(V), iso.eq.curvature(iso.T, V, iso.a)}; };
    // Above 4a/(RT) past Vc, Peng-Robinson's dP/dV is negative whatever T.
    double upper = Vc + 4 * iso.a / iso.RT;  // L/mol
    if constexpr (Operations::widensSpinodalBound)
        for (int i = 0; i < 64 && !(iso.slope(upper) < 0); ++i) upper = Vc + 2 * (upper - Vc);
    const double Vliq = bracketedRoot(f, b, Vc, 0.5 * (b + Vc), true);
    const double Vgas = bracketedRoot(f, Vc, upper, Vc + 0.25 * (upper - Vc), false);
    if (!(Vliq > b && Vliq < Vc && Vgas > Vc && Vgas < upper)) return std::nullopt;
    return SpinodalState{Vliq, iso.pressure(Vliq), Vgas, iso.pressure(Vgas)};
}

struct Coexistence {
    SaturationState saturation;
    SpinodalState spinodal;
};

// The saturation pressure is where the isotherm's mean pressure between the
// outer roots equals the pressure itself (equal areas, hence equal
// fugacities). As a function of ln P, (work - P dV) / RT falls and is convex,
// so Newton's steps on it, kept within the spinodal pressures, converge from
// any start; the work integral keeps this accurate up to the critical point.
template <class Operations>
std::optional<Coexistence> coexistence(const Operations& eq, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm<Operations> iso(eq, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(sp->Pgas > 0)) return std::nullopt;
    const double b = eq.b();
    const double attractionMax = eq.attractionBound(iso.a);  // atm

    const auto liquidVolume = [&](double P) {
        // The attraction term never exceeds its value at b, so this start lies
        // left of the root, where Newton's steps on the convex branch stay.
        return iso.volumeAt(P, b, sp->Vliq, b + iso.RT / (P + attractionMax), false);
    };
    const auto gasVolume = [&](double P) {
        return iso.volumeAt(P, sp->Vgas, b + iso.RT / P, b + iso.RT / P - iso.a / iso.RT, false);
    };
    const auto excessWork = [&](double lnP) {
        const double P = std::exp(lnP);
        const double Vliq = liquidVolume(P);
        const double Vgas = gasVolume(P);
        const double PdV = P * (Vgas - Vliq);
        return ValueSlope{(eq.work(T, Vliq, Vgas, iso.a) - PdV) / iso.RT, -PdV / iso.RT};
    };

    // The least pressure tried: a normal double at which the gas volume,
    // about RT/P, is still one.
    const double lowest = std::max(SmallestNormal, iso.RT / (Largest / 4));  // atm
    const double lo = std::log(std::max(sp->Pliq, lowest));
    const double hi = std::log(sp->Pgas);

    const double start = sp->Pliq > 0 ? 0.5 * (lo + hi) : std::max(hi - 0.5, 0.5 * (lo + hi));
    const double lnP = bracketedRoot(excessWork, lo, hi, start, false);
    // Pressed against `lowest`, the saturation pressure has no double to be.
    if (!std::isfinite(lnP) || (!(sp->Pliq > lowest) && lnP - lo <= 4 * RootTolerance * std::fabs(lo))) {
        return std::nullopt;
    }
    const double P = std::exp(lnP);
    const double Vliq = liquidVolume(P);
    const double Vgas = gasVolume(P);
    if (!(Vliq > b && Vliq < Vgas)) return std::nullopt;
    return Coexistence{{P, Vliq, Vgas}, *sp};
}

template <class Operations>
std::optional<CriticalPoint> criticalPoint(const Operations& eq) {
    const double b = eq.b();
    const double Tc = eq.Tc();
    if (!(b > 0 && std::isfinite(b) && Tc > 0 && std::isfinite(Tc))) return std::nullopt;
    const double V = eq.criticalVolumeRatio() * b;  // L/mol
    // dP/dV at the critical volume: positive below the critical temperature,
    // negative above it.
    const auto slope = [&](double T) { return eq.slope(T, V, eq.attraction(T)); };
    double lo = Tc;  // K
    double hi = Tc;  // K
    for (int i = 0; i < 100 && !(slope(lo) > 0); ++i) lo *= 0.9;
    for (int i = 0; i < 100 && !(slope(hi) < 0); ++i) hi *= 1.1;
    if (!(slope(lo) > 0 && slope(hi) < 0)) return std::nullopt;
    for (int i = 0; i < RootStepCap; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (slope(mid) > 0 ? lo : hi) = mid;
    }
    const double T = 0.5 * (lo + hi);
    const double P = eq.pressure(T, V, eq.attraction(T));
    if (!(P > 0 && std::isfinite(P))) return std::nullopt;
    return CriticalPoint{T, P, V};
}

template <class Operations>
std::optional<SpinodalState> spinodalAt(const Operations& eq, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    return spinodal(Isotherm<Operations>(eq, T), critical.V);
}

template <class Operations>
std::optional<SaturationState> saturationAt(const Operations& eq, const CriticalPoint& critical, double T) {
    const auto both = coexistence(eq, critical, T);
    if (!both) return std::nullopt;
    return both->saturation;
}

template <class Operations>
std::optional<SaturationTemperature> saturationTemperatureAt(const Operations& eq, const CriticalPoint& critical,
                                                             double P) {
    if (!(P >= SmallestNormal && P < critical.P)) return std::nullopt;
    const double lnP = std::log(P);
    // A temperature (K) whose saturation pressure lies below P: halve the
    // distance to where there is none until there is one.
    double Tlow = 0.5 * critical.T;
    double Thigh = critical.T;
    for (int i = 0;; ++i) {
        if (i == 200) return std::nullopt;
        const auto sat = saturationAt(eq, critical, Tlow);
        if (sat && sat->P < P) break;
        if (sat) {
            Thigh = Tlow;
            Tlow *= 0.8;
        } else {
            const double mid = 0.5 * (Tlow + Thigh);
            if (mid <= Tlow || mid >= Thigh) return std::nullopt;
            Tlow = mid;
        }
    }
    // ln Psat against 1/T is nearly a line; its slope is Clapeyron's.
    const auto f = [&](double x) {
        const double T = 1 / x;  // K
        const auto sat = saturationAt(eq, critical, T);
        if (!sat) return ValueSlope{NaN, NaN};
        const double a = eq.attraction(T);
        const double dlna = eq.lnAttractionSlope(T);                // 1/K
        const double free = eq.work(T, sat->Vliq, sat->Vgas, 0);   // L atm/mol
        const double work = eq.work(T, sat->Vliq, sat->Vgas, a);   // L atm/mol
        const double dPdT = (free / T - dlna * (free - work)) / (sat->Vgas - sat->Vliq);  // atm/K
        return ValueSlope{std::log(sat->P) - lnP, -T * T * dPdT / sat->P};
    };
    const double x = bracketedRoot(f, 1 / critical.T, 1 / Tlow, 1 / (0.5 * (Tlow + critical.T)), false);
    if (!std::isfinite(x)) return std::nullopt;
    const double T = 1 / x;
    const auto sat = saturationAt(eq, critical, T);
    if (!sat) return std::nullopt;
    return SaturationTemperature{T, *sat};
}

template <class Operations>
std::optional<PhaseEnvelope> phaseEnvelope(const Operations& eq, int points, double Vmax) {
    const auto critical = criticalPoint(eq);
    if (!critical) return std::nullopt;
    const double Tc = critical->T;  // K

    // Temperatures as Tc (1 - t): t from t0 down to 0.
    double t0 = std::max(0.0, 1 - DomeLowestTr * eq.Tc() / Tc);
    const auto gasVolume = [&](double t) {
        const auto sat = saturationAt(eq, *critical, Tc * (1 - t));
        return sat ? sat->Vgas : NaN;
    };
    if (!(Vmax > critical->V)) {
        t0 = 0;
    } else if (t0 > 0 && gasVolume(t0) > Vmax) {
        // The saturated gas volume shrinks as T rises: bisect for Vmax.
        double lo = 0;
        double hi = t0;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            (gasVolume(mid) > Vmax ? hi : lo) = mid;
        }
        t0 = lo;
    }

    PhaseEnvelope envelope{*critical, {}, {}, {}, {}, {}, {}, {}, {}};
    const auto append = [&](double T, const SaturationState& saturation, const SpinodalState& spinodal) {
        envelope.T.push_back(T);
        envelope.P.push_back(saturation.P);
        envelope.Vliq.push_back(saturation.Vliq);
        envelope.Vgas.push_back(saturation.Vgas);
        envelope.spinodalVliq.push_back(spinodal.Vliq);
        envelope.spinodalPliq.push_back(spinodal.Pliq);
        envelope.spinodalVgas.push_back(spinodal.Vgas);
        envelope.spinodalPgas.push_back(spinodal.Pgas);
    };
    const int below = t0 > 0 ? std::max(points, 2) - 1 : 0;
    for (int k = 0; k < below; ++k) {
        // t falls as the cube of the distance to the top: the dome's width goes
        // as sqrt(t), so its points come closer together near the top.
        const double s = 1 - static_cast<double>(k) / below;
        const double T = Tc * (1 - t0 * (s * s * s));
        const auto both = coexistence(eq, *critical, T);
        if (both) append(T, both->saturation, both->spinodal);
    }
    // The dome and both spinodal branches meet at the critical point.
    const double V = critical->V, P = critical->P;
    append(Tc, {P, V, V}, {V, P, V, P});
    return envelope;
}

template <class Operations>
std::optional<IsothermLoop> isothermLoop(const Operations& eq, const CriticalPoint& critical, double T, double Peq,
                                         double Vliq, double Vgas, int points) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm<Operations> iso(eq, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(Vliq > eq.b() && Vliq < sp->Vliq && sp->Vgas < Vgas && std::isfinite(Vgas))) {
        return std::nullopt;
    }

    // Points evenly spaced in ln V over the whole loop, each of the three
    // parts keeping its own ends so that the spinodal volumes are points.
    const double edges[] = {Vliq, sp->Vliq, sp->Vgas, Vgas};
    const double span = std::log(Vgas / Vliq);
    constexpr int LeastPerPart = 8;
    IsothermLoop loop{{}, {}, 0, 0, NaN, NaN, NaN};
    loop.Volume.push_back(Vliq);
    for (int part = 0; part < 3; ++part) {
        const double from = edges[part];
        const double to = edges[part + 1];
        const double share = std::log(to / from) / span;
        const int n = std::max(LeastPerPart, static_cast<int>(std::lround(share * std::max(points, 0))));
        for (int i = 1; i <= n; ++i) {
            loop.Volume.push_back(i == n ? to : from * std::exp(std::log(to / from) * i / n));
        }
        if (part == 0) loop.liquidSpinodal = loop.Volume.size() - 1;
        if (part == 1) loop.gasSpinodal = loop.Volume.size() - 1;
    }
    loop.Pressure.reserve(loop.Volume.size());
    for (double V : loop.Volume) loop.Pressure.push_back(iso.pressure(V));

    // The loop crosses Peq a third time between the spinodal volumes, where it rises.
    if (Peq > sp->Pliq && Peq < sp->Pgas) {
        const double Vmid = iso.volumeAt(Peq, sp->Vliq, sp->Vgas, 0.5 * (sp->Vliq + sp->Vgas), true);
        if (std::isfinite(Vmid)) {
            loop.Vmid = Vmid;
            loop.above = eq.work(T, Vmid, Vgas, iso.a) - Peq * (Vgas - Vmid);
            loop.below = Peq * (Vmid - Vliq) - eq.work(T, Vliq, Vmid, iso.a);
        }
    }
    return loop;
}

}  // namespace envelope_tracing
