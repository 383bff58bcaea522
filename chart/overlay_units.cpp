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
    bool redrawn = false;
    for (const auto& [kind, action] : switches_) {
        if (!action->isChecked())
            continue;
        hide(kind);
        show(kind);
        redrawn = true;
    }
    if (redrawn)
        emit switched();
}
