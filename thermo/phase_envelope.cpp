// SPDX-License-Identifier: GPL-3.0-or-later
#include "phase_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "eos_calculus.h"
#include "bracketed_root.h"
#include "peng_robinson.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Largest finite double, and the smallest positive normal one.
constexpr double Largest = std::numeric_limits<double>::max();
constexpr double SmallestNormal = std::numeric_limits<double>::min();

// V/b at the critical point: the real root of v^3 - 3v^2 - 3v - 3, by Cardano.
double criticalVolumeRatio() {
    const double s = 2 * std::numbers::sqrt2;
    return 1 + std::cbrt(4 + s) + std::cbrt(4 - s);
}

double attraction(const Substance& substance, double T) { return AttractionAt(substance, T).a; }

// Everything that one temperature of the envelope needs.
struct Isotherm {
    const Substance& substance;
    double T;   // K
    double a;   // L^2 atm/mol^2
    double RT;  // L atm/mol

    Isotherm(const Substance& s, double temperature)
        : substance(s), T(temperature), a(attraction(s, temperature)), RT(R * temperature) {}

    double pressure(double V) const { return EosPressure(substance, T, V, a); }

    ValueSlope slopeAndCurvature(double V) const {
        return {EosSlope(substance, T, V, a), EosCurvature(substance, T, V, a)};
    }

    // Volume at which the isotherm takes P between lo and hi, where it is monotonic.
    double volumeAt(double P, double lo, double hi, double start, bool rising) const {
        const auto f = [&](double V) { return ValueSlope{pressure(V) - P, EosSlope(substance, T, V, a)}; };
        return bracketedRoot(f, lo, hi, start, rising);
    }
};

// The spinodal volumes lie on either side of the critical volume below the
// critical temperature, where dP/dV > 0; dP/dV < 0 near b and at large V.
std::optional<SpinodalState> spinodal(const Isotherm& iso, double Vc) {
    const double b = iso.substance.b;
    const auto f = [&](double V) { return iso.slopeAndCurvature(V); };
    // Above 4a/(RT) past Vc, dP/dV is negative whatever T.
    const double upper = Vc + 4 * iso.a / iso.RT;  // L/mol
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
std::optional<Coexistence> coexistence(const Substance& substance, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm iso(substance, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(sp->Pgas > 0)) return std::nullopt;
    const double b = substance.b;

    const auto liquidVolume = [&](double P) {
        // The attraction term never exceeds a / (2 b^2), so this start lies
        // left of the root, where Newton's steps on the convex branch stay.
        return iso.volumeAt(P, b, sp->Vliq, b + iso.RT / (P + iso.a / (2 * b * b)), false);
    };
    const auto gasVolume = [&](double P) {
        return iso.volumeAt(P, sp->Vgas, b + iso.RT / P, b + iso.RT / P - iso.a / iso.RT, false);
    };
    const auto excessWork = [&](double lnP) {
        const double P = std::exp(lnP);
        const double Vliq = liquidVolume(P);
        const double Vgas = gasVolume(P);
        const double PdV = P * (Vgas - Vliq);
        return ValueSlope{(EosWork(substance, T, Vliq, Vgas, iso.a) - PdV) / iso.RT, -PdV / iso.RT};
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

}  // namespace

std::optional<CriticalPoint> ModelCriticalPoint(const Substance& substance) {
    const double b = substance.b;
    const double Tc = substance.Tc;
    if (!(b > 0 && std::isfinite(b) && Tc > 0 && std::isfinite(Tc))) return std::nullopt;
    const double V = criticalVolumeRatio() * b;  // L/mol
    // dP/dV at the critical volume: positive below the critical temperature,
    // negative above it.
    const auto slope = [&](double T) { return EosSlope(substance, T, V, attraction(substance, T)); };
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
    const double P = EosPressure(substance, T, V, attraction(substance, T));
    if (!(P > 0 && std::isfinite(P))) return std::nullopt;
    return CriticalPoint{T, P, V};
}

std::optional<SpinodalState> SpinodalAt(const Substance& substance, const CriticalPoint& critical, double T) {
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    return spinodal(Isotherm(substance, T), critical.V);
}

std::optional<SaturationState> SaturationAt(const Substance& substance, const CriticalPoint& critical, double T) {
    const auto both = coexistence(substance, critical, T);
    if (!both) return std::nullopt;
    return both->saturation;
}

std::optional<SaturationTemperature> SaturationTemperatureAt(const Substance& substance,
                                                            const CriticalPoint& critical, double P) {
    if (!(P >= SmallestNormal && P < critical.P)) return std::nullopt;
    const double lnP = std::log(P);
    // A temperature (K) whose saturation pressure lies below P: halve the
    // distance to where there is none until there is one.
    double Tlow = 0.5 * critical.T;
    double Thigh = critical.T;
    for (int i = 0;; ++i) {
        if (i == 200) return std::nullopt;
        const auto sat = SaturationAt(substance, critical, Tlow);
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
    std::optional<SaturationState> last;
    const auto f = [&](double x) {
        const double T = 1 / x;  // K
        last = SaturationAt(substance, critical, T);
        if (!last) return ValueSlope{NaN, NaN};
        const Isotherm iso(substance, T);
        const double sqrtTr = std::pow(T / substance.Tc, 0.5);
        // d ln a / dT, 1/K
        const double dlna = -substance.m / ((1 + substance.m * (1 - sqrtTr)) * sqrtTr * substance.Tc);
        const double free = EosWork(substance, T, last->Vliq, last->Vgas, 0);     // L atm/mol
        const double work = EosWork(substance, T, last->Vliq, last->Vgas, iso.a);  // L atm/mol
        const double dPdT = (free / T - dlna * (free - work)) / (last->Vgas - last->Vliq);  // atm/K
        return ValueSlope{std::log(last->P) - lnP, -T * T * dPdT / last->P};
    };
    const double x = bracketedRoot(f, 1 / critical.T, 1 / Tlow, 1 / (0.5 * (Tlow + critical.T)), false);
    if (!std::isfinite(x)) return std::nullopt;
    const double T = 1 / x;
    const auto sat = SaturationAt(substance, critical, T);
    if (!sat) return std::nullopt;
    return SaturationTemperature{T, *sat};
}

std::optional<PhaseEnvelope> TracePhaseEnvelope(const Substance& substance, int points, double Vmax) {
    const auto critical = ModelCriticalPoint(substance);
    if (!critical) return std::nullopt;
    const double Tc = critical->T;  // K

    // Temperatures as Tc (1 - t): t from t0 down to 0.
    double t0 = std::max(0.0, 1 - DomeLowestTr * substance.Tc / Tc);
    const auto gasVolume = [&](double t) {
        const auto sat = SaturationAt(substance, *critical, Tc * (1 - t));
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
        const auto both = coexistence(substance, *critical, T);
        if (both) append(T, both->saturation, both->spinodal);
    }
    // The dome and both spinodal branches meet at the critical point.
    const double V = critical->V, P = critical->P;
    append(Tc, {P, V, V}, {V, P, V, P});
    return envelope;
}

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
    if (!(T > 0 && T < critical.T)) return std::nullopt;
    const Isotherm iso(substance, T);
    const auto sp = spinodal(iso, critical.V);
    if (!sp || !(Vliq > substance.b && Vliq < sp->Vliq && sp->Vgas < Vgas && std::isfinite(Vgas))) {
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
            loop.above = EosWork(substance, T, Vmid, Vgas, iso.a) - Peq * (Vgas - Vmid);
            loop.below = Peq * (Vmid - Vliq) - EosWork(substance, T, Vliq, Vmid, iso.a);
        }
    }
    return loop;
}
