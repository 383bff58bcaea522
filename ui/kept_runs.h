// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs whose curves stay on the chart after their results window is gone:
// those kept for comparison until QUIT, and the earlier members of a family.

#include <memory>
#include <vector>

#include "run_records.h"
#include "volume_translation.h"

struct KeptRun {
    std::shared_ptr<const RunInputs> inputs;
    std::shared_ptr<const RunState> state;  // of a run without error, the model's own volumes
    VolumeTranslation translation;  // chosen when it was kept: its curve shows V - c
};
using KeptRuns = std::vector<KeptRun>;
