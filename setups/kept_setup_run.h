// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A setup's kept curve computed again as it was when it was kept: with its
// own equation, and under its translation an isochore at Vin + c.

#include <memory>

#include "chart_setup.h"
#include "equation_runs.h"

struct KeptSetupRun {
    std::shared_ptr<const DiagramRun> run;  // the model's own volumes
    VolumeTranslation translation;          // its curve shows V - c
};
KeptSetupRun runKeptSetup(const KeptSetup& kept);
