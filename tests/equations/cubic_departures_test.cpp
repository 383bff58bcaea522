// SPDX-License-Identifier: GPL-3.0-or-later
// The departure functions against the same quantities found another way: by
// integrating the equation's own pressure numerically in long double, with
// no closed form shared with the code.

#include <boost/math/quadrature/exp_sinh.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include "cubic_departures.h"
#include "cubic_envelope.h"
#include "peng_robinson.h"

namespace {

using real = long double;

// The pressure of the model at (T, V) in long double, alpha and a differenced
// in T by a central step for da/dT.
real pressureAt(const CubicModel& m, real T, real V) {
    const real a = CubicAttraction(m, static_cast<double>(T));
    return R * T / (V - m.b) - a / ((V + m.constants.d1 * m.b) * (V + m.constants.d2 * m.b));
}

// da/dT by central differences of a(T), extrapolated (Richardson) to h^4.
real attractionSlope(const CubicModel& m, real T) {
    const auto central = [&](real h) {
        return (static_cast<real>(CubicAttraction(m, static_cast<double>(T + h))) -
                CubicAttraction(m, static_cast<double>(T - h))) / (2 * h);
    };
    const real h = 1e-2L * T;
    return (4 * central(h / 2) - central(h)) / 3;
}

// dP/dT at constant V.
real pressureSlopeT(const CubicModel& m, real V, real aSlope) {
    const real D = (V + m.constants.d1 * m.b) * (V + m.constants.d2 * m.b);
    return R / (V - m.b) - aSlope / D;
}

// The integral of f from V to infinity, by a double-exponential rule.
template <class F>
real toInfinity(F f, real V) {
    boost::math::quadrature::exp_sinh<real> rule;
    return rule.integrate([&](real t) { return f(V + t); }, 1e-15L);
}

struct Case {
    Equation equation;
    double Tc, Pc, w;  // K, atm
    double T, V;       // K, L/mol
};

const Case Cases[] = {
    {Equation::PengRobinson, 190.564, 45.39, 0.0115, 150, 0.040},   // methane, compressed liquid
    {Equation::PengRobinson, 190.564, 45.39, 0.0115, 250, 0.6},     // supercritical gas
    {Equation::PengRobinson, 647.096, 217.7, 0.3449, 450, 30.0},    // water vapour
    {Equation::SoaveRedlichKwong, 369.83, 41.9, 0.1523, 300, 0.088}, // propane, compressed liquid
    {Equation::RedlichKwong, 304.13, 72.8, 0.2236, 350, 0.3},
    {Equation::VanDerWaals, 126.2, 33.5, 0.0377, 100, 1.5},
    {Equation::PengRobinson78, 568.7, 24.5, 0.5, 600, 0.8},
};

}  // namespace

TEST(CubicDepartures, AgreeWithIntegralsOfThePressure) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(EquationName(c.equation));
        const CubicModel m = MakeCubicModel(c.equation, c.Tc, c.Pc, c.w);
        const real T = c.T, V = c.V;
        const real P = pressureAt(m, T, V);
        const real aSlope = attractionSlope(m, T);
        const real Z = P * V / (R * T);
        // U - U(ideal) = integral from V to infinity of (P - T dP/dT) dV'.
        const real U = toInfinity([&](real v) { return pressureAt(m, T, v) - T * pressureSlopeT(m, v, aSlope); }, V);
        // S(T, V) - S(ideal, T, V) = -integral from V to infinity of (dP/dT - R/V') dV'.
        const real Sv = -toInfinity([&](real v) { return pressureSlopeT(m, v, aSlope) - R / v; }, V);
        const real H = U + (P * V - R * T);
        const real S = Sv + R * std::log(Z);  // at the same P rather than V
        // A - A(ideal, T, V) = integral from V to infinity of (P - R T/V') dV'.
        const real A = toInfinity([&](real v) { return pressureAt(m, T, v) - R * T / v; }, V);
        const real G = A + (P * V - R * T) - R * T * std::log(Z);

        const Departure d = CubicDepartureAt(m, c.T, c.V);
        const double scale = R * c.T;  // L atm/mol
        EXPECT_NEAR(d.P, static_cast<double>(P), 1e-12 * std::fabs(static_cast<double>(P)) + 1e-12);
        EXPECT_NEAR(d.Z, static_cast<double>(Z), 1e-12);
        EXPECT_NEAR(d.H, static_cast<double>(H), 1e-9 * scale);
        EXPECT_NEAR(d.Sv, static_cast<double>(Sv), 1e-9 * R);
        EXPECT_NEAR(d.S, static_cast<double>(S), 1e-9 * R);
        EXPECT_NEAR(d.G, static_cast<double>(G), 1e-9 * scale);
        EXPECT_NEAR(d.lnPhi, static_cast<double>(G / (R * T)), 1e-9);
        // G = H - T S, in the closed forms too.
        EXPECT_NEAR(d.G, d.H - c.T * d.S, 1e-10 * scale);
    }
}

TEST(CubicDepartures, PengRobinsonsFugacityCoefficientIsTheModels) {
    // The model's own closed form, with its rounded constants.
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, 190.564, 45.39, 0.0115);
    for (const double V : {0.045, 0.5, 20.0}) {
        const double T = 160;
        const Departure d = CubicDepartureAt(m, T, V);
        const ZCubic cubic = CubicCoefficients(m, T, d.P, CubicAttraction(m, T));
        EXPECT_NEAR(d.lnPhi, CubicLnPhi(m, cubic, d.Z), 1e-12);
    }
}

TEST(CubicDepartures, NoFugacityWherePressureIsNotPositive) {
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, 647.096, 217.7, 0.3449);
    const Departure d = CubicDepartureAt(m, 300, 0.04);  // stretched liquid
    ASSERT_LT(d.P, 0);
    EXPECT_TRUE(std::isnan(d.lnPhi) && std::isnan(d.S) && std::isnan(d.G));
    EXPECT_TRUE(std::isfinite(d.H) && std::isfinite(d.Sv));
}
