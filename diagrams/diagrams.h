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

// Shared with the rival equations' runs, which build the same grids.
// An isotherm's band point next to the gas branch set to Vgas, closing the
// line at Peq: the last band point on a grid of rising volumes, the first
// where they fall (Vfin below Vinit).
void CloseIsothermLine(RunState& state, double Vinit, double Vfin);
// An isobar's pair of points that straddles Teq set to the two ends of its
// flat segment; on a falling grid the pair is mirrored.
void PlaceIsobarFlatSegment(RunState& state, double Teq, bool rising);
