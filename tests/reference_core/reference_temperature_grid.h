// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run_records.h"

namespace reference_core {

// Temperature[i] = Tinit + ((Tfin - Tinit) / div) i for every point of the run (K).
void FillTemperatureGrid(const RunInputs& inputs, RunState& state);

}  // namespace reference_core
