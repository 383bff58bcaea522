// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's spine: input window, computation, results window, again
// until QUIT.

#include <iosfwd>

#include "run_records.h"

// Runs passes while RetryFlag is 1 and returns when QUIT is pressed, or when
// the input window is closed without RUN (then nothing is computed).
// `inputs` keeps the last values between passes; run diagnostics go to
// `diagnostics`. Needs a QApplication; each window runs in its own event loop.
// Returns the number of runs computed.
int runRetryLoop(RunInputs& inputs, std::ostream& diagnostics);
