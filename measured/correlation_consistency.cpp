// SPDX-License-Identifier: GPL-3.0-or-later
#include "correlation_consistency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "departure.h"
#include "peng_robinson.h"
#include "substance_library.h"

namespace {

// Steps of the scan down from the critical end for where a correlation
// rejoins its estimate: fine enough to place the bound within a kelvin.
constexpr int ScanSteps = 400;
// Temperatures of the Clapeyron check, and its lower end in Tc: below it the
// vapour pressures are small and their slopes the least certain part of a fit.
constexpr int ClapeyronPoints = 20;
constexpr double ClapeyronLowTr = 0.5;

std::string fixed(double x, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, x);
    return buffer;
}

// The highest T in [lo, hi] (K), scanning down from hi, at which `relative`
// is within `tolerance`; lo when there is none.
template <typename Relative>
double rejoinsBelow(double lo, double hi, double tolerance, const Relative& relative) {
    for (int i = 0; i <= ScanSteps; ++i) {
        const double T = hi - (hi - lo) * i / ScanSteps;
        const double r = relative(T);
        if (std::isfinite(r) && std::fabs(r - 1) <= tolerance) return T;
    }
    return lo;
}

PropertyConsistency vapourPressureCheck(const Compound& c) {
    PropertyConsistency out;
    const VapourPressure& vp = *c.vapourPressure;
    const double ratio = vp.atm(c.Tc) / c.Pc;
    // The acentric factor's own definition, -log10(P(0.7 Tc)/Pc) - 1.
    const double w = -std::log10(vp.atm(0.7 * c.Tc) / c.Pc) - 1;
    if (std::isfinite(w)) out.acentric = w;
    if (!std::isfinite(ratio)) return out;
    out.atCritical = ratio;
    if (std::fabs(ratio - 1) <= AtCriticalTolerance) return out;
    const double hi = std::min(vp.Tmax, c.Tc);  // K
    const double above = rejoinsBelow(vp.Tmin, hi, ReferenceTolerance, [&](double T) {
        return vp.atm(T) / CorrespondingStatesVapourPressure(T, c.Tc, c.Pc, c.w);
    });
    if (above < std::min(hi, CriticalRegionTr * c.Tc)) {
        const std::string cause = "the vapour-pressure correlation reaches " + fixed(ratio, 2) + " Pc at Tc";
        out.doubtful = DoubtfulRange{
            above, cause + " and strays more than 5 % from corresponding states above " + fixed(above, 1) + " K", cause};
    }
    return out;
}

PropertyConsistency liquidDensityCheck(const Compound& c) {
    PropertyConsistency out;
    if (!c.Zc || !(*c.Zc > 0)) return out;
    const PropertyCorrelation& rho = *c.liquidDensity;  // mol/L
    const double Vc = *c.Zc * R * c.Tc / c.Pc;       // L/mol
    const double ratio = rho.value(c.Tc) * Vc;
    if (!std::isfinite(ratio)) return out;
    out.atCritical = ratio;
    if (std::fabs(ratio - 1) <= AtCriticalTolerance) return out;
    const double hi = std::min(rho.Tmax, c.Tc);  // K
    const double above = rejoinsBelow(rho.Tmin, hi, ReferenceTolerance, [&](double T) {
        return rho.value(T) * RackettLiquidVolume(T, c.Tc, c.Pc, *c.Zc);
    });
    if (above < std::min(hi, CriticalRegionTr * c.Tc)) {
        const std::string cause = "the liquid-density correlation gives " + fixed(ratio, 2) + " times the critical density at Tc";
        out.doubtful = DoubtfulRange{
            above, cause + " and strays more than 5 % from Rackett's above " + fixed(above, 1) + " K", cause};
    }
    return out;
}

// The mean of Hvap / (T (Vgas - Vliq) dP/dT) where the virial vapour holds
// and the vapour pressure is trusted. It names no doubtful range: a vapour
// that associates (acetic acid's gives 0.61) misses it as much as a faulty
// fit, and there the miss is the model's to show.
PropertyConsistency heatOfVaporizationCheck(const Compound& c, const PropertyConsistency& pressure) {
    PropertyConsistency out;
    const VapourPressure& vp = *c.vapourPressure;
    const PropertyCorrelation& hv = *c.heatOfVaporization;  // J/kmol
    const double from = std::max({hv.Tmin, vp.Tmin, ClapeyronLowTr * c.Tc});  // K
    double to = std::min({hv.Tmax, vp.Tmax, ClapeyronHighTr * c.Tc});        // K
    if (pressure.doubtful) to = std::min(to, pressure.doubtful->above);
    if (!(from < to)) return out;
    double sum = 0;
    int n = 0;
    for (int i = 0; i < ClapeyronPoints; ++i) {
        const double T = from + (to - from) * i / (ClapeyronPoints - 1);
        const double h = T * 1e-4;  // K, a central difference well inside the fit's smoothness
        const double P = vp.atm(T);
        const double slope = (std::log(vp.atm(T + h)) - std::log(vp.atm(T - h))) / (2 * h);  // 1/K
        double Vliq = 0;  // L/mol; a vapour hundreds of times larger makes its absence small
        if (c.liquidDensity && c.liquidDensity->covers(T)) Vliq = 1 / c.liquidDensity->value(T);
        else if (c.Zc) Vliq = RackettLiquidVolume(T, c.Tc, c.Pc, *c.Zc);
        const double Vgas = VirialVapourVolume(T, P, c.Tc, c.Pc, c.w);               // L/mol
        const double clapeyron = T * (Vgas - Vliq) * P * slope * JoulePerLitreAtm;  // J/mol
        const double ratio = hv.value(T) * 1e-3 / clapeyron;
        if (!std::isfinite(ratio)) continue;
        sum += ratio;
        ++n;
    }
    if (n > 0) out.clapeyron = sum / n;
    return out;
}

}  // namespace

double CorrespondingStatesVapourPressure(double T, double Tc, double Pc, double w) {
    // Lee and Kesler's form of ln Pr = f0 + w f1.
    const double Tr = T / Tc;
    const double Tr6 = std::pow(Tr, 6);
    const double f0 = 5.92714 - 6.09648 / Tr - 1.28862 * std::log(Tr) + 0.169347 * Tr6;
    const double f1 = 15.2518 - 15.6875 / Tr - 13.4721 * std::log(Tr) + 0.43577 * Tr6;
    return Pc * std::exp(f0 + w * f1);
}

double RackettLiquidVolume(double T, double Tc, double Pc, double Zc) {
    const double Vc = Zc * R * Tc / Pc;  // L/mol
    const double Tr = std::min(T / Tc, 1.0);
    return Vc * std::pow(Zc, std::pow(1 - Tr, 2.0 / 7.0));
}

double VirialVapourVolume(double T, double P, double Tc, double Pc, double w) {
    // Abbott's second virial coefficient, B Pc / (R Tc) = B0 + w B1.
    const double Tr = T / Tc;
    const double B0 = 0.083 - 0.422 / std::pow(Tr, 1.6);
    const double B1 = 0.139 - 0.172 / std::pow(Tr, 4.2);
    const double B = (B0 + w * B1) * R * Tc / Pc;  // L/mol
    return R * T / P + B;
}

CorrelationConsistency ConsistencyOf(const Compound& compound) {
    CorrelationConsistency out;
    if (compound.vapourPressure) out.vapourPressure = vapourPressureCheck(compound);
    if (compound.liquidDensity) out.liquidDensity = liquidDensityCheck(compound);
    if (compound.heatOfVaporization && compound.vapourPressure)
        out.heatOfVaporization = heatOfVaporizationCheck(compound, out.vapourPressure);
    return out;
}
