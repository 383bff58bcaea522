// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs that the chart and file tests and the save benchmark share.

#include "run_records.h"

// The ethane-like isotherm of the reference chart that the save benchmark is
// measured against: P = R T / (V - b) - a / (V^2 + 2 b V - b^2), n + 1 points.
inline RunState referenceIsotherm(int n) {
    constexpr double R = 0.08205, T = 250.0, a = 6.0, b = 0.045;  // L atm/(mol K), K, L^2 atm/mol^2, L/mol
    RunState s(n);
    for (int i = 0; i <= n; ++i) {
        const double v = 0.06 + i * (2.0 - 0.06) / n;  // L/mol
        s.Volume[i] = v;
        s.Pressure[i] = R * T / (v - b) - a / (v * v + 2 * b * v - b * b);
    }
    return s;
}

// Inputs of a V-P run of ethane at 250 K that crosses the two-phase band.
inline RunInputs ethaneIsothermInputs(WholeNumber div) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "ethane";
    in.outfile = "ethane(V-P)";
    in.Tc = 305.3;   // K
    in.Pc = 48.2;    // atm
    in.w = 0.099;
    in.Tin = 250.0;  // K
    in.Pinit = 5.0;  // atm
    in.Pfin = 40.0;  // atm
    in.div = div;
    return in;
}
