// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Substances set up as a run sets them up, for tests and benchmarks.

#include "peng_robinson.h"

// The inputs that name a substance.
struct Species {
    const char* name;
    double Tc;  // K
    double Pc;  // atm
    double w;   // dimensionless
};

inline constexpr Species kMethane = {"methane", 190.6, 45.4, 0.011};

// The substance with m, b and Vc derived.
inline Substance setUp(const Species& sp) {
    Substance s{sp.name, sp.Tc, sp.Pc, sp.w};
    RunState scratch(0);
    SetupSubstance(s, scratch);
    return s;
}

inline Substance methane() { return setUp(kMethane); }
