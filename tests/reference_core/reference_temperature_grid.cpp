// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_temperature_grid.h"

#include <cstddef>

namespace reference_core {

// The number of points comes from the array's size and the step from div. A size of div + 1 ends
// on Tfin: for example, 200 to 300 K over 40 divisions gives 2.5 K steps. A Tfin below Tinit gives
// a falling grid.
void FillTemperatureGrid(const RunInputs& inputs, RunState& state) {
    const double step = (inputs.Tfin - inputs.Tinit) / static_cast<double>(inputs.div);  // K
    for (std::size_t i = 0; i < state.Temperature.size(); ++i) {
        state.Temperature[i] = inputs.Tinit + step * static_cast<double>(i);
    }
}

}  // namespace reference_core
