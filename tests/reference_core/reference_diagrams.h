// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three diagrams. Each fills its arrays and equilibrium values in the run
// and never stops early: a capped iteration only sets ErrorFlag.

#include "run_records.h"

namespace reference_core {

// V-P: the isotherm at Tin from the volume at Pfin to the volume at Pinit.
void ComputeIsotherm(const RunInputs& inputs, const Substance& substance, RunState& state);

// V-T: the isobar at Pin from Tinit to Tfin.
void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state);

// T-P: the isochore at Vin from Tinit to Tfin, with the vapour-pressure curve.
void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state);

}  // namespace reference_core
