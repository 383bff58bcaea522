// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The point cap of a family (MaxFamilyPoints) counted over everything kept
// for comparison, so that "Keep for comparison" cannot pile up more curves
// than a family may hold.

#include <optional>
#include <string>

#include "kept_runs.h"

// Why keeping `adding` beside `kept` is refused, naming the points it would
// make; nothing when the total stays within the cap.
std::optional<std::string> keptCapProblem(const KeptRuns& kept, const KeptRuns& adding);

class QWidget;

// Says the refusal in `window`, in the line above its chart, and on stderr.
void showKeepRefused(QWidget* window, const std::string& problem);
