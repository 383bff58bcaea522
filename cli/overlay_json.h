// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cubic_equation.h"
#include "measured_file.h"
#include "run_driver.h"
#include "units.h"

// The overlays of a run as JSON members, each led by a comma, to go before
// the closing brace of jsonText: the model's "critical" point, its "dome"
// and "spinodal"; for V-P the "loop" of the isotherm through the two-phase
// range with its equal "areas"; for T-P the library's measured vapour
// pressure of the named compound, "correlation" (empty arrays for a name the
// library does not know), with its "doubtful" range where it has one. The run is only read. The overlays are those of
// the run's equation; values in `units`, the areas in their pressure times
// their volume. With a volume translation, the run holds the model's own
// volumes and every volume written is V - shift (L/mol); the areas, which a
// shift leaves as they are, are written unchanged.
std::string overlayJsonMembers(int typeSelect, const DiagramRun& run, Equation equation = Equation::PengRobinson,
                               const UnitSystem& units = {}, double shift = 0);

// --measured FILE beside --overlays: the user's points as a member led by a
// comma, "measured" with its "source" (the file's name) and T, P and Vliq in
// `units`, null where the file gives no value.
std::string measuredJsonMember(const MeasuredPoints& points, const std::string& source, const UnitSystem& units);
