// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A second, independent solution of the same Peng-Robinson equations, in
// extended precision and by bisection only: slow, but it cannot miss a root.
// Tests hold the program's states against it. Units: K, atm, L/mol.

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace independent {

using real = long double;

// The program's constants, written out again.
inline constexpr real Rgas = 0.08205L;   // L atm/(mol K)
inline constexpr real OmegaA = 0.45724L;
inline constexpr real OmegaB = 0.0778L;
inline const real Sqrt2 = std::sqrt(2.0L);

struct Model {
    real Tc, Pc, w;
    real m, b;

    Model(double tc, double pc, double omega) : Tc(tc), Pc(pc), w(omega) {
        m = 0.37464L + 1.54226L * w - 0.26992L * w * w;
        b = OmegaB * Rgas * Tc / Pc;
    }

    real a(real T) const {
        const real s = 1 + m * (1 - std::sqrt(T / Tc));
        return OmegaA * s * s * Rgas * Rgas * Tc * Tc / Pc;
    }
    real pressure(real T, real V) const {
        return Rgas * T / (V - b) - a(T) / (V * V + 2 * b * V - b * b);
    }
    real slope(real T, real V) const {
        const real D = V * V + 2 * b * V - b * b;
        return -Rgas * T / ((V - b) * (V - b)) + a(T) * (2 * V + 2 * b) / (D * D);
    }
    // ln phi at (T, P) of the state of volume V, in volume form.
    real lnPhi(real T, real P, real V) const {
        const real RT = Rgas * T;
        const real Z = P * V / RT;
        return (Z - 1) - std::log(P * (V - b) / RT) -
               a(T) / (2 * Sqrt2 * b * RT) * std::log((V + (1 + Sqrt2) * b) / (V + (1 - Sqrt2) * b));
    }

    // V/b at the critical point: the real root of v^3 - 3v^2 - 3v - 3 = 0.
    static real criticalRatio() {
        real lo = 3, hi = 5;
        for (int i = 0; i < 200; ++i) {
            const real v = (lo + hi) / 2;
            ((v * v * v - 3 * v * v - 3 * v - 3) < 0 ? lo : hi) = v;
        }
        return (lo + hi) / 2;
    }
    // The temperature at which the isotherm has a horizontal inflection.
    real criticalTemperature() const {
        const real V = criticalRatio() * b;
        real lo = Tc * 0.5L, hi = Tc * 1.5L;  // slope > 0 at lo, < 0 at hi
        for (int i = 0; i < 200; ++i) {
            const real T = (lo + hi) / 2;
            (slope(T, V) > 0 ? lo : hi) = T;
        }
        return (lo + hi) / 2;
    }

    // The two volumes where dP/dV = 0 at T, found from a fine scan in
    // ln(V - b) and bisection; none when the isotherm is monotonic.
    struct Spinodal {
        real Vliq, Vgas;
    };
    std::optional<Spinodal> spinodal(real T) const {
        const real Vcrit = criticalRatio() * b;
        // Where dP/dV is largest lies near the critical volume when T is near
        // the critical temperature; scan around it as well as widely.
        std::vector<real> Vs;
        for (int i = 0; i <= 1500; ++i) Vs.push_back(b + b * std::exp(-12.0L + 30.0L * i / 1500));
        for (int i = -400; i <= 400; ++i) Vs.push_back(Vcrit * (1 + 0.0025L * i / 400));
        std::sort(Vs.begin(), Vs.end());
        std::size_t best = 0;
        for (std::size_t i = 0; i < Vs.size(); ++i) {
            if (slope(T, Vs[i]) > slope(T, Vs[best])) best = i;
        }
        if (!(slope(T, Vs[best]) > 0)) return std::nullopt;
        const auto root = [&](real lo, real hi) {  // slope changes sign once between
            const bool risingAtLo = slope(T, lo) > 0;
            for (int i = 0; i < 100; ++i) {
                const real mid = (lo + hi) / 2;
                ((slope(T, mid) > 0) == risingAtLo ? lo : hi) = mid;
            }
            return (lo + hi) / 2;
        };
        std::size_t i = best;
        while (i > 0 && slope(T, Vs[i]) > 0) --i;
        std::size_t j = best;
        while (j + 1 < Vs.size() && slope(T, Vs[j]) > 0) ++j;
        real upper = Vs[j];
        while (slope(T, upper) > 0) upper *= 2;
        return Spinodal{root(Vs[i], Vs[best]), root(Vs[best], upper)};
    }

    // The volume where the isotherm takes P on a branch where it falls
    // between lo and hi, bisected in ln(V - b).
    real volumeOnBranch(real T, real P, real lo, real hi) const {
        real x = std::log(lo - b), y = std::log(hi - b);
        for (int i = 0; i < 96; ++i) {
            const real mid = (x + y) / 2;
            (pressure(T, b + std::exp(mid)) > P ? x : y) = mid;
        }
        return b + std::exp((x + y) / 2);
    }

    struct Saturation {
        real P, Vliq, Vgas;
    };
    // Equal ln phi of the outer roots, bisected in ln P between the spinodal
    // pressures, the lower one no smaller than the least normal double.
    std::optional<Saturation> saturation(real T) const {
        const auto sp = spinodal(T);
        if (!sp) return std::nullopt;
        const real Pmin = std::max<real>(pressure(T, sp->Vliq), DBL_MIN);
        const real Pmax = pressure(T, sp->Vgas);
        if (!(Pmax > Pmin)) return std::nullopt;
        const real bigV = b + Rgas * T / DBL_MIN * 4;
        const auto liquid = [&](real P) { return volumeOnBranch(T, P, b * (1 + 1e-15L), sp->Vliq); };
        const auto gas = [&](real P) { return volumeOnBranch(T, P, sp->Vgas, bigV); };
        real lo = std::log(Pmin), hi = std::log(Pmax);
        for (int i = 0; i < 90; ++i) {
            const real lnP = (lo + hi) / 2;
            const real P = std::exp(lnP);
            (lnPhi(T, P, liquid(P)) > lnPhi(T, P, gas(P)) ? lo : hi) = lnP;
        }
        const real P = std::exp((lo + hi) / 2);
        return Saturation{P, liquid(P), gas(P)};
    }

    // The temperature whose saturation pressure is P: regula falsi (Illinois)
    // on ln Psat against 1/T, bracketed below the critical temperature; none
    // at or above the critical pressure.
    std::optional<real> saturationTemperature(real P) const {
        const real Tcrit = criticalTemperature();
        const auto g = [&](real x) {  // x = 1/T
            const auto sat = saturation(1 / x);
            return sat ? std::log(sat->P) - std::log(P) : NAN;
        };
        real xlo = 1 / (Tcrit * (1 - 1e-10L)), xhi = 1 / (Tc * 0.002L);  // g(xlo) > 0 > g(xhi)
        real glo = g(xlo), ghi = g(xhi);
        if (!(glo > 0) || !(ghi < 0)) return std::nullopt;
        int side = 0;
        for (int i = 0; i < 200 && (xhi - xlo) > xlo * 1e-17L; ++i) {
            real x = (xlo * ghi - xhi * glo) / (ghi - glo);
            if (!(x > xlo && x < xhi)) x = (xlo + xhi) / 2;
            const real gx = g(x);
            if (gx == 0) return 1 / x;
            if (gx > 0) {
                xlo = x, glo = gx;
                if (side == 1) ghi /= 2;
                side = 1;
            } else {
                xhi = x, ghi = gx;
                if (side == -1) glo /= 2;
                side = -1;
            }
        }
        return 1 / ((xlo * ghi - xhi * glo) / (ghi - glo));
    }
};

}  // namespace independent
