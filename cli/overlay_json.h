#pragma once

#include <string>

#include "run_driver.h"

// The overlays of a run as JSON members, each led by a comma, to go before
// the closing brace of jsonText: the model's "critical" point, its "dome"
// and "spinodal", and for V-P the "loop" of the isotherm through the
// two-phase range with its equal "areas". The run is only read.
std::string overlayJsonMembers(int typeSelect, const DiagramRun& run);
