// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole runs with any equation, by its key in the run's inputs: calls of the
// one interface, for the callers that hold an Equation.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cubic_runs.h"
#include "equation_of_state.h"

// The generic cubic's substance and model of `equation`, Peng-Robinson's too.
Substance EquationSubstance(Equation equation, const RunInputs& inputs);
CubicModel EquationModel(Equation equation, const RunInputs& inputs);

std::string EquationInputProblem(Equation equation, const RunInputs& inputs);
Family EquationFamilyOf(Equation equation, const RunInputs& base, const std::vector<double>& values);
DiagramRun RunEquationDiagram(Equation equation, const RunInputs& inputs, std::ostream& diagnostics,
                              RunProgress* progress = nullptr);

// The envelope and, for a V-P run below Tc, the loop of a compared
// equation's run, each by the generic cubic.
using EquationOverlays = CubicOverlays;
EquationOverlays OverlaysOf(Equation equation, int typeSelect, const DiagramRun& run, int points);
