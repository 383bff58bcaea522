// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three diagrams. Each fills its arrays and equilibrium values in the run
// and never stops early: a capped iteration only sets ErrorFlag. The grid
// points of V-T and T-P are spread over the cores; `progress`, when given,
// counts them as they are done.

#include "run_progress.h"
#include "run_records.h"

// V-P: the isotherm at Tin from the volume at Pfin to the volume at Pinit.
void ComputeIsotherm(const RunInputs& inputs, const Substance& substance, RunState& state);

// V-T: the isobar at Pin from Tinit to Tfin.
void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state);
void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state, RunProgress* progress);

// T-P: the isochore at Vin from Tinit to Tfin, with the vapour-pressure curve.
void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state);
void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state, RunProgress* progress);
