// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_envelope.h"

#include <algorithm>
#include <cmath>

#include "bracketed_root.h"
#include "cubic_departures.h"
#include "peng_robinson.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double SmallestNormal = std::numeric_limits<double>::min();

// V/b at the critical point: eliminating a/RT from dP/dV = d2P/dV2 = 0 leaves
// D D' = (x - 1)(D'^2 - D) in x = V/b, with D = (x + d1)(x + d2): one root
// above 1, found by bisection to the last bit.
double criticalVolumeRatio(const CubicConstants& c) {
    const auto g = [&](double x) {
        const double D = (x + c.d1) * (x + c.d2);
        const double dD = 2 * x + (c.d1 + c.d2);
        return D * dD - (x - 1) * (dD * dD - D);
    };
    double lo = 1, hi = 2;
    while (g(hi) > 0 && hi < 1e6) hi *= 2;
    for (int i = 0; i < 2000; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (g(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

struct Isotherm {
    const CubicModel& model;
    double T;   // K
    double a;   // L^2 atm/mol^2
    double RT;  // L atm/mol

    Isotherm(const CubicModel& m, double temperature)
        : model(m), T(temperature), a(CubicAttraction(m, temperature)), RT(R * temperature) {}

    double pressure(double V) const { return CubicPressure(model, T, V, a); }
    double slope(double V) const { return CubicSlope(model, T, V, a); }

    double volumeAt(double P, double lo, double hi, double start, bool rising) const {
        const auto f = [&](double V) { return ValueSlope{pressure(V) - P, slope(V)}; };
        return bracketedRoot(f, lo, hi, start, rising);
    }
};

// Below the critical temperature dP/dV > 0 at the critical volume, negative
// near b and at large V: a spinodal volume on either side.
std::optional<SpinodalState> spinodal(const Isotherm& iso, double Vc) {
    const double b = iso.model.b;
    const auto f = [&](double V) { return ValueSlope{iso.slope(V), CubicCurvature(iso.model, iso.T, V, iso.a)}; };
    double upper = Vc + 4 * iso.a / iso.RT;  // L/mol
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

// Equal fugacities are equal areas: the mean pressure of the isotherm between
// the outer roots equals the pressure. As a function of ln P, (work - P dV)/RT
// falls and is convex; Newton's steps inside the spinodal pressures converge.
std::optional<Coexistence> coexistence(const CubicModel& model, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm iso(model, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(sp->Pgas > 0)) return std::nullopt;
    const double b = model.b;
    // The attraction term is largest at V = b.
    const double attractionMax = iso.a / CubicDenominator(model, b);  // atm

    const auto liquidVolume = [&](double P) {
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
        return ValueSlope{(CubicWork(model, T, Vliq, Vgas, iso.a) - PdV) / iso.RT, -PdV / iso.RT};
    };

    const double lowest = std::max(SmallestNormal, iso.RT / (Largest / 4));  // atm
    const double lo = std::log(std::max(sp->Pliq, lowest));
    const double hi = std::log(sp->Pgas);
    const double start = sp->Pliq > 0 ? 0.5 * (lo + hi) : std::max(hi - 0.5, 0.5 * (lo + hi));
    const double lnP = bracketedRoot(excessWork, lo, hi, start, false);
    if (!std::isfinite(lnP) || (!(sp->Pliq > lowest) && lnP - lo <= 4 * RootTolerance * std::fabs(lo))) {
        return std::nullopt;
    }
    const double P = std::exp(lnP);
    const double Vliq = liquidVolume(P);
    const double Vgas = gasVolume(P);
    if (!(Vliq > b && Vliq < Vgas)) return std::nullopt;
    return Coexistence{{P, Vliq, Vgas}, *sp};
}

}  // namespace

std::optional<CriticalPoint> CubicCriticalPoint(const CubicModel& model) {
    const double b = model.b;
    const double Tc = model.Tc;
    if (!(b > 0 && std::isfinite(b) && Tc > 0 && std::isfinite(Tc))) return std::nullopt;
    const double V = criticalVolumeRatio(model.constants) * b;  // L/mol
    const auto slope = [&](double T) { return CubicSlope(model, T, V, CubicAttraction(model, T)); };
    double lo = Tc, hi = Tc;  // K
    for (int i = 0; i < 100 && !(slope(lo) > 0); ++i) lo *= 0.9;
    for (int i = 0; i < 100 && !(slope(hi) < 0); ++i) hi *= 1.1;
    if (!(slope(lo) > 0 && slope(hi) < 0)) return std::nullopt;
    for (int i = 0; i < RootStepCap; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (slope(mid) > 0 ? lo : hi) = mid;
    }
    const double T = 0.5 * (lo + hi);
    const double P = CubicPressure(model, T, V, CubicAttraction(model, T));
    if (!(P > 0 && std::isfinite(P))) return std::nullopt;
    return CriticalPoint{T, P, V};
}

std::optional<SpinodalState> CubicSpinodalAt(const CubicModel& model, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    return spinodal(Isotherm(model, T), critical.V);
}

std::optional<SaturationState> CubicSaturationAt(const CubicModel& model, const CriticalPoint& critical, double T) {
    const auto both = coexistence(model, critical, T);
    if (!both) return std::nullopt;
    return both->saturation;
}

std::optional<SaturationTemperature> CubicSaturationTemperatureAt(const CubicModel& model,
                                                                 const CriticalPoint& critical, double P) {
    if (!(P >= SmallestNormal && P < critical.P)) return std::nullopt;
    const double lnP = std::log(P);
    double Tlow = 0.5 * critical.T;
    double Thigh = critical.T;
    for (int i = 0;; ++i) {
        if (i == 200) return std::nullopt;
        const auto sat = CubicSaturationAt(model, critical, Tlow);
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
        const auto sat = CubicSaturationAt(model, critical, T);
        if (!sat) return ValueSlope{NaN, NaN};
        const double a = CubicAttraction(model, T);
        const double dlna = CubicAlphaSlope(model, T) / CubicAlpha(model, T);  // 1/K
        const double free = CubicWork(model, T, sat->Vliq, sat->Vgas, 0);  // L atm/mol
        const double work = CubicWork(model, T, sat->Vliq, sat->Vgas, a);  // L atm/mol
        const double dPdT = (free / T - dlna * (free - work)) / (sat->Vgas - sat->Vliq);  // atm/K
        return ValueSlope{std::log(sat->P) - lnP, -T * T * dPdT / sat->P};
    };
    const double x = bracketedRoot(f, 1 / critical.T, 1 / Tlow, 1 / (0.5 * (Tlow + critical.T)), false);
    if (!std::isfinite(x)) return std::nullopt;
    const double T = 1 / x;
    const auto sat = CubicSaturationAt(model, critical, T);
    if (!sat) return std::nullopt;
    return SaturationTemperature{T, *sat};
}

std::optional<PhaseEnvelope> CubicPhaseEnvelope(const CubicModel& model, int points, double Vmax) {
    const auto critical = CubicCriticalPoint(model);
    if (!critical) return std::nullopt;
    const double Tc = critical->T;  // K
    double t0 = std::max(0.0, 1 - DomeLowestTr * model.Tc / Tc);
    const auto gasVolume = [&](double t) {
        const auto sat = CubicSaturationAt(model, *critical, Tc * (1 - t));
        return sat ? sat->Vgas : NaN;
    };
    if (!(Vmax > critical->V)) {
        t0 = 0;
    } else if (t0 > 0 && gasVolume(t0) > Vmax) {
        double lo = 0, hi = t0;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            (gasVolume(mid) > Vmax ? hi : lo) = mid;
        }
        t0 = lo;
    }
    PhaseEnvelope envelope{*critical, {}, {}, {}, {}, {}, {}, {}, {}};
    const auto append = [&](double T, const SaturationState& s, const SpinodalState& sp) {
        envelope.T.push_back(T);
        envelope.P.push_back(s.P);
        envelope.Vliq.push_back(s.Vliq);
        envelope.Vgas.push_back(s.Vgas);
        envelope.spinodalVliq.push_back(sp.Vliq);
        envelope.spinodalPliq.push_back(sp.Pliq);
        envelope.spinodalVgas.push_back(sp.Vgas);
        envelope.spinodalPgas.push_back(sp.Pgas);
    };
    const int below = t0 > 0 ? std::max(points, 2) - 1 : 0;
    for (int k = 0; k < below; ++k) {
        // Closer together towards the top, where the dome narrows as sqrt(t).
        const double s = 1 - static_cast<double>(k) / below;
        const double T = Tc * (1 - t0 * (s * s * s));
        const auto both = coexistence(model, *critical, T);
        if (both) append(T, both->saturation, both->spinodal);
    }
    const double V = critical->V, P = critical->P;
    append(Tc, {P, V, V}, {V, P, V, P});
    return envelope;
}

std::optional<IsothermLoop> CubicIsothermLoop(const CubicModel& model, const CriticalPoint& critical, double T,
                                              double Peq, double Vliq, double Vgas, int points) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm iso(model, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(Vliq > model.b && Vliq < sp->Vliq && sp->Vgas < Vgas && std::isfinite(Vgas))) return std::nullopt;
    const double edges[] = {Vliq, sp->Vliq, sp->Vgas, Vgas};
    const double span = std::log(Vgas / Vliq);
    constexpr int LeastPerPart = 8;
    IsothermLoop loop{{}, {}, 0, 0, NaN, NaN, NaN};
    loop.Volume.push_back(Vliq);
    for (int part = 0; part < 3; ++part) {
        const double from = edges[part], to = edges[part + 1];
        const double share = std::log(to / from) / span;
        const int n = std::max(LeastPerPart, static_cast<int>(std::lround(share * std::max(points, 0))));
        for (int i = 1; i <= n; ++i) loop.Volume.push_back(i == n ? to : from * std::exp(std::log(to / from) * i / n));
        if (part == 0) loop.liquidSpinodal = loop.Volume.size() - 1;
        if (part == 1) loop.gasSpinodal = loop.Volume.size() - 1;
    }
    loop.Pressure.reserve(loop.Volume.size());
    for (double V : loop.Volume) loop.Pressure.push_back(iso.pressure(V));
    if (Peq > sp->Pliq && Peq < sp->Pgas) {
        const double Vmid = iso.volumeAt(Peq, sp->Vliq, sp->Vgas, 0.5 * (sp->Vliq + sp->Vgas), true);
        if (std::isfinite(Vmid)) {
            loop.Vmid = Vmid;
            loop.above = CubicWork(model, T, Vmid, Vgas, iso.a) - Peq * (Vgas - Vmid);
            loop.below = Peq * (Vmid - Vliq) - CubicWork(model, T, Vliq, Vmid, iso.a);
        }
    }
    return loop;
}

std::optional<SaturatedProperties> CubicSaturatedAt(const CubicModel& model, double T) {
    const auto critical = CubicCriticalPoint(model);
    if (!critical) return std::nullopt;
    const auto sat = CubicSaturationAt(model, *critical, T);
    if (!sat) return std::nullopt;
    const double Hliq = CubicDepartureAt(model, T, sat->Vliq).H;
    const double Hgas = CubicDepartureAt(model, T, sat->Vgas).H;
    return SaturatedProperties{T, sat->P, sat->Vliq, sat->Vgas, Hliq, Hgas, Hgas - Hliq};
}
