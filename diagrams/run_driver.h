// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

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

// The line RunDiagram would refuse `inputs` with, naming the field and its
// value; empty when it would compute them.
std::string InputProblem(const RunInputs& inputs);

// Most diagram points the runs of one family hold together, with the chart's
// copies a few hundred MB: enough for 20 curves of 200,000 intervals or 100
// of 40,000, well short of a desktop's memory.
inline constexpr WholeNumber MaxFamilyPoints = 5000000;

// One run per value of the data type's constant, in order. When any member
// would be refused, or the family holds more than MaxFamilyPoints points, no
// member is given and `problem` says which value and why.
struct Family {
    std::vector<RunInputs> members;
    std::string problem;
};
Family FamilyOf(const RunInputs& base, const std::vector<double>& values);
