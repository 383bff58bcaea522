// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readout shows on the curve of a V-P run: the model's own state
// under the mouse (on the flat segment, the mixture), not the nearest
// computed point, which on a sparse branch may lie far away.

#include <functional>

#include "chart_readout.h"

struct RunInputs;
struct RunState;
struct UnitSystem;

// For the run's curve as the chart shows it: `shift` gives its volume
// translation now (L/mol, 0 for none) and `units` the axes' units. The run's
// own saturated states mark the flat segment, so that the readout stands on
// the line drawn. Nothing for another data type.
ChartReadout::ExactAt IsothermRunExactAt(const RunInputs& inputs, const RunState& state,
                                         std::function<double()> shift, std::function<UnitSystem()> units);
