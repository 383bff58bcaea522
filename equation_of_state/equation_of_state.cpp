// SPDX-License-Identifier: GPL-3.0-or-later
#include "equation_of_state.h"

#include "equation_forms.h"

const EquationOfState& EquationOfStateOf(Equation equation) {
    // The model keeps its own iteration; every other equation is a row of the cubic.
    if (equation == Equation::PengRobinson) return PengRobinsonEquationOfState();
    return CubicEquationOfState(equation);
}
