// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two forms behind EquationOfStateOf.

#include "equation_of_state.h"

// Peng-Robinson by the model's own code.
const EquationOfState& PengRobinsonEquationOfState();
