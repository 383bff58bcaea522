// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Derivatives and integral of the Peng-Robinson pressure along an isotherm,
// in closed form. Units: K, atm, L/mol.

#include "run_records.h"

// dP/dV (atm mol/L) of EosPressure at T (K) and V (L/mol), with the
// attraction parameter a of T (L^2 atm/mol^2).
double EosSlope(const Substance& substance, double T, double V, double a);

// d2P/dV2 (atm mol^2/L^2) of EosPressure at T, V, with the a of T.
double EosCurvature(const Substance& substance, double T, double V, double a);

// The integral of EosPressure dV from V1 to V2 (L/mol) at T, with the a of T:
// L atm/mol. Written with log1p of the relative step so that it keeps its
// digits when V1 and V2 nearly meet.
double EosWork(const Substance& substance, double T, double V1, double V2, double a);
