// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Open measured data…": the user's own measured points, from a CSV or a data
// book's saturation table, drawn by the measured overlays in place of the
// library's and named by their file in the legend.

#include <QString>
#include <functional>
#include <optional>

#include "run_records.h"

class ChartFigure;
class QWidget;

// The chosen path, or nothing when the user cancels.
using OpenMeasuredDialog = std::function<std::optional<QString>(QWidget* parent)>;
// Tests put a dialog of their own here; an empty function restores the real one.
void setOpenMeasuredDialog(OpenMeasuredDialog dialog);

// Adds the action to the chart's menu. A file that cannot be read leaves the
// chart as it was and is said in `owner`, above the chart, and on stderr as
// one line naming the file, the line and the fault.
void offerOpenMeasured(QWidget* owner, ChartFigure& fig, const RunInputs& inputs);
