#pragma once

// Substances set up as a run sets them up, for tests and benchmarks.

#include <string>

#include "peng_robinson.h"

inline Substance setUpSubstance(std::string name, double Tc, double Pc, double w) {
    Substance s{std::move(name), Tc, Pc, w};  // K, atm, dimensionless
    RunState scratch(0);
    SetupSubstance(s, scratch);
    return s;
}

inline Substance methane() { return setUpSubstance("methane", 190.6, 45.4, 0.011); }
