// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "run_progress.h"
#include "run_records.h"

// The records of one computed run.
struct DiagramRun {
    Substance substance;
    RunState state;
};

// Largest data division a run accepts: a million intervals.
inline constexpr WholeNumber MaxDivision = 1000000;

// Makes the run's new records, sets up the substance and computes the diagram
// of TypeSelect. Inputs outside the model's domain are not computed: the run
// comes back with ErrorFlag set and one line on `diagnostics` naming the field;
// a run that fails on the way writes one line saying what gave up first.
// `progress`, when given, counts the grid points as they are done.
DiagramRun RunDiagram(const RunInputs& inputs, std::ostream& diagnostics, RunProgress* progress = nullptr);
