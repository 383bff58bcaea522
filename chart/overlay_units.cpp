// SPDX-License-Identifier: GPL-3.0-or-later
// The overlays' texts in the units chosen for the chart.

#include <QAction>

#include "chart_overlays.h"
#include "chart_units.h"

QString ChartOverlays::valueIn(double model, Quantity q, int decimals) const {
    return shownValue(model, q, decimals, units_);
}

void ChartOverlays::setUnits(const UnitSystem& units) {
    // Drawn again even for the same units: a translated volume unit keeps
    // its address while its shift changes.
    units_ = units;
    std::vector<Kind> on;
    for (const auto& [kind, action] : switches_)
        if (action->isChecked())
            on.push_back(kind);
    showAgain(on);
}
