// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Peng-Robinson residual enthalpy, and from it the heat of vaporization.
// Units: K, atm, L/mol; heats in J/mol.

#include "run_records.h"

// Joules in one litre-atmosphere, exact: the one factor from the model's
// L atm to J, for every equation and every energy.
inline constexpr double JoulePerLitreAtm = 101.325;

// H - H(ideal gas) (L atm/mol) at T (K) and V (L/mol), P (atm) the model's
// pressure there.
double ResidualEnthalpy(const Substance& substance, double T, double V, double P);

// The heat of vaporization (J/mol) at T (K) between the saturated volumes
// Vliq and Vgas (L/mol) at the saturation pressure P (atm): the difference of
// the two phases' residual enthalpies, their ideal-gas parts being equal.
double HeatOfVaporization(const Substance& substance, double T, double P, double Vliq, double Vgas);
