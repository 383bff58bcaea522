// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs that the tests and the benchmarks share.

#include <string>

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

// Methane with inputs for every data type: V-P at 150 K from 5 to 60 atm,
// V-T at 10 atm and T-P at 0.1 L/mol, both from 100 to 180 K.
inline RunInputs methaneInputs(int type, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "methane";
    in.outfile = std::string("methane(") + dataTypeLabel(type) + ")";
    in.Tc = 190.6;   // K
    in.Pc = 45.4;    // atm
    in.w = 0.011;
    in.Tin = 150;    // K
    in.Pinit = 5;    // atm
    in.Pfin = 60;    // atm
    in.Pin = 10;     // atm
    in.Vin = 0.1;    // L/mol
    in.Tinit = 100;  // K
    in.Tfin = 180;   // K
    in.div = div;
    return in;
}

// What the input window offers after methane's V-P run of methaneInputs.
inline RunInputs lastMethaneRun(WholeNumber div) {
    const RunInputs run = methaneInputs(VP, div);
    RunInputs in;
    in.Mname_last = run.Mname;
    in.Tc_last = run.Tc;
    in.Pc_last = run.Pc;
    in.w_last = run.w;
    in.Tin_last = run.Tin;
    in.Pinit_last = run.Pinit;
    in.Pfin_last = run.Pfin;
    in.div_last = run.div;
    return in;
}
