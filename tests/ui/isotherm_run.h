// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A V-P run of a substance at 0.8 Tc from 5 to 50 atm, for the windows that
// open from its results.

#include <string>

#include "run_records.h"

inline RunInputs isothermRun(const char* name, double Tc, double Pc, double w, int eos = 0) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = name;
    in.Tc = Tc;  // K
    in.Pc = Pc;  // atm
    in.w = w;
    in.eos = eos;
    in.outfile = std::string(name) + "(V-P)";
    in.Tin = 0.8 * Tc;  // K
    in.Pinit = 5;       // atm
    in.Pfin = 50;       // atm
    in.div = 50;
    return in;
}
