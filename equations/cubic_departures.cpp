// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_departures.h"

#include <cmath>
#include <limits>

#include "peng_robinson.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The integral of 1/((V' + d1 b)(V' + d2 b)) dV' from infinity to V, mol/L
// (negative): partial fractions, or -1/(V + d b) where the shifts meet.
double integralFromInfinity(const CubicModel& model, double V) {
    const double b = model.b;
    const double d1 = model.constants.d1, d2 = model.constants.d2;
    return d1 == d2 ? -1 / (V + d1 * b) : std::log((V + d2 * b) / (V + d1 * b)) / ((d1 - d2) * b);
}

}  // namespace

double CubicAttractionSlope(const CubicModel& model, double T) {
    return model.constants.OmegaA * CubicAlphaSlope(model, T) * (R * R) * (model.Tc * model.Tc) / model.Pc;
}

Departure CubicDepartureAt(const CubicModel& model, double T, double V) {
    const double b = model.b;
    const double a = CubicAttraction(model, T);
    const double aSlope = CubicAttractionSlope(model, T);  // L^2 atm/(mol^2 K)
    const double integral = integralFromInfinity(model, V);  // mol/L
    const double P = CubicPressure(model, T, V, a);
    const double RT = R * T;  // L atm/mol
    Departure d{};
    d.P = P;
    d.Z = P * V / RT;
    d.H = (P * V - R * T) + (a - T * aSlope) * integral;
    // The repulsion's R ln((V - b)/V) and the attraction's -a' times the integral.
    d.Sv = R * std::log((V - b) / V) - aSlope * integral;
    if (P > 0) {
        const double ZminusB = P * (V - b) / RT;  // Z - B
        d.S = R * std::log(ZminusB) - aSlope * integral;
        d.lnPhi = ((d.Z - 1) - std::log(ZminusB)) + a * integral / RT;
        d.G = RT * d.lnPhi;
    } else {
        d.S = d.lnPhi = d.G = NaN;
    }
    return d;
}
