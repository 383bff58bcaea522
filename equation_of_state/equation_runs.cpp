// SPDX-License-Identifier: GPL-3.0-or-later
#include "equation_runs.h"

// The substance and the model come straight from the generic cubic, Peng-Robinson included. The
// three calls below go through EquationOfStateOf, which routes Peng-Robinson to its own code.
Substance EquationSubstance(Equation equation, const RunInputs& inputs) { return CubicSubstance(equation, inputs); }

CubicModel EquationModel(Equation equation, const RunInputs& inputs) { return CubicModelOf(equation, inputs); }

std::string EquationInputProblem(Equation equation, const RunInputs& inputs) {
    return EquationOfStateOf(equation).inputProblem(inputs);
}

Family EquationFamilyOf(Equation equation, const RunInputs& base, const std::vector<double>& values) {
    return EquationOfStateOf(equation).familyOf(base, values);
}

DiagramRun RunEquationDiagram(Equation equation, const RunInputs& inputs, std::ostream& diagnostics,
                              RunProgress* progress) {
    return EquationOfStateOf(equation).run(inputs, diagnostics, progress);
}

// Overlays always come from the generic cubic, whatever the equation.
EquationOverlays OverlaysOf(Equation equation, int typeSelect, const DiagramRun& run, int points) {
    return CubicOverlaysOf(equation, typeSelect, run, points);
}
