// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a compound's correlations agree with its critical point and with
// each other before they judge any equation of state. A correlation fitted
// far from the critical point can run off there; the part of its range that
// strays is named doubtful, shown, and kept out of the statistics.
// Units: K, atm, L/mol, J/mol.

#include <optional>
#include <string>

struct Compound;

// Misses of the critical point larger than this fraction call a correlation
// into question.
inline constexpr double AtCriticalTolerance = 0.10;
// How far from the corresponding-states estimate a questioned correlation
// may stray before its range is doubtful; these estimates are good to a few
// per cent for sound data.
inline constexpr double ReferenceTolerance = 0.05;
// Highest T/Tc of the Clapeyron check: the virial vapour volume holds below.
inline constexpr double ClapeyronHighTr = 0.8;

// Strays closer to Tc than this fraction of it are not named doubtful: there
// the steep ends of a correlation and of its estimate part by more than
// either's error, and no comparison goes so far.
inline constexpr double CriticalRegionTr = 0.95;

struct DoubtfulRange {
    double above = 0;    // K
    std::string reason;  // one line, UTF-8
    std::string cause;   // its first half, for a note with little room
};

struct PropertyConsistency {
    // The correlation at Tc over the critical value: P(Tc)/Pc for the vapour
    // pressure, rho(Tc) Vc for the liquid density; none where it cannot be
    // had (no Zc for Vc).
    std::optional<double> atCritical;
    // The acentric factor the vapour-pressure correlation gives at 0.7 Tc,
    // to set beside the library's w; the vapour pressure only.
    std::optional<double> acentric;
    // The mean of Hvap / (T dv dP/dT) over the checked range; the heat of
    // vaporization only.
    std::optional<double> clapeyron;
    std::optional<DoubtfulRange> doubtful;  // none where the whole range is sound
};

struct CorrelationConsistency {
    PropertyConsistency vapourPressure;
    PropertyConsistency liquidDensity;
    PropertyConsistency heatOfVaporization;
};

CorrelationConsistency ConsistencyOf(const Compound& compound);

// Corresponding-states estimates the checks lean on, from Tc (K), Pc (atm), w
// and Zc: the vapour pressure (atm), the saturated liquid volume (L/mol) and
// the saturated vapour volume at P (atm) from the second virial coefficient.
double CorrespondingStatesVapourPressure(double T, double Tc, double Pc, double w);
double RackettLiquidVolume(double T, double Tc, double Pc, double Zc);
double VirialVapourVolume(double T, double P, double Tc, double Pc, double w);
