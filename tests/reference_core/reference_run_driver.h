// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "run_records.h"

namespace reference_core {

// The records of one computed run.
struct DiagramRun {
    Substance substance;
    RunState state;
};

// Largest data division a run accepts: a million intervals.
inline constexpr WholeNumber MaxDivision = 1000000;

// Makes the run's new records, sets up the substance and computes the diagram
// of TypeSelect. Inputs outside the model's domain are not computed: the run
// comes back with ErrorFlag set and one line on `diagnostics` naming the field.
DiagramRun RunDiagram(const RunInputs& inputs, std::ostream& diagnostics);

}  // namespace reference_core
