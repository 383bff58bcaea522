// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole runs with the generic cubic: the same records, refusals and failure
// lines as the model's runs, every state from the equation's own bracketed
// solves.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cubic_envelope.h"
#include "run_driver.h"

// The model of `equation` for the run's substance.
CubicModel CubicModelOf(Equation equation, const RunInputs& inputs);

// The substance of a run with `equation`: its m and b, the critical volume as
// the model's run takes it (the volume of the cubic's root at Tc and Pc) and
// the equation's own critical point.
Substance CubicSubstance(Equation equation, const RunInputs& inputs);

// The line RunCubicDiagram would refuse `inputs` with: the model's, but for
// T-P's Vin, which must lie above this equation's own co-volume b.
std::string CubicInputProblem(Equation equation, const RunInputs& inputs);

// FamilyOf with each member checked as `equation` runs it.
Family CubicFamilyOf(Equation equation, const RunInputs& base, const std::vector<double>& values);

// RunDiagram with `equation`.
DiagramRun RunCubicDiagram(Equation equation, const RunInputs& inputs, std::ostream& diagnostics,
                           RunProgress* progress = nullptr);

// The equation's phase envelope and, for a V-P run below Tc, the loop of
// its isotherm: what the overlays of a run draw.
struct CubicOverlays {
    std::optional<PhaseEnvelope> envelope;
    std::optional<IsothermLoop> loop;
};
CubicOverlays CubicOverlaysOf(Equation equation, int typeSelect, const DiagramRun& run, int points);
