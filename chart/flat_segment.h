// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The run's curve as drawn: its points in index order, and where the run has
// two phases, the saturated states (Vliq, Peq) and (Vgas, Peq) of V-P, or
// (Vliq, Teq) and (Vgas, Teq) of V-T, set in between the grid points they
// lie between. A grid equally spaced in volume may hold one point of the
// band [Vliq, Vgas] or none near the critical point; without them the line
// would cut a chord where the model is flat. The added points have keys
// halfway between indices, so that their markers can be left out: the
// markers stay the data file's points.

#include <QVector>

#include "run_records.h"

class QCPCurveData;

QVector<QCPCurveData> drawnRunPoints(const RunInputs& inputs, const RunState& state);

// Gives the run's curve those points, when they add any; true then.
class FastCurve;
bool drawFlatSegment(FastCurve* curve, const RunInputs& inputs, const RunState& state);
