// SPDX-License-Identifier: GPL-3.0-or-later
// The overlays' texts in the units chosen for the chart.

#include <QAction>

#include "chart_overlays.h"
#include "chart_units.h"

QString ChartOverlays::valueIn(double model, Quantity q, int decimals) const {
    return shownValue(model, q, decimals, units_);
}

void ChartOverlays::setUnits(const UnitSystem& units) {
    if (units.T == units_.T && units.P == units_.P && units.V == units_.V && units.molarMass == units_.molarMass)
        return;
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
