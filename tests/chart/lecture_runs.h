// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The runs of a lecturer's figures: methane's isotherm at 152 K and CO2's
// isochore at 0.1 L/mol, with the library's constants.

#include <sstream>
#include <string>

#include "run_driver.h"
#include "substance_library.h"

inline RunInputs lectureInputs(int type) {
    const Compound* c = SubstanceLibrary::builtin().find(type == TP ? "Carbon dioxide" : type == VT ? "Ethane" : "Methane");
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = c->name;
    in.Tc = c->Tc;
    in.Pc = c->Pc;
    in.w = c->w;
    in.outfile = c->name + "(" + dataTypeLabel(type) + ")";
    in.Tin = 152;    // K
    in.Pinit = 5;    // atm
    in.Pfin = 60;    // atm
    in.Pin = 10;     // atm
    in.Vin = 0.1;    // L/mol
    in.Tinit = 220;  // K
    in.Tfin = 300;   // K
    in.div = 60;
    return in;
}

inline RunState lectureRun(const RunInputs& in) {
    std::ostringstream quiet;
    return RunDiagram(in, quiet).state;
}
