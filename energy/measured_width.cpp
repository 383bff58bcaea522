// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_width.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation_consistency.h"
#include "substance_library.h"

MeasuredWidth MeasuredDomeWidth(const Compound& compound, const EnergyDiagram& d, int points) {
    MeasuredWidth out;
    if (!compound.heatOfVaporization) {
        out.note = "no measured heat of vaporization for " + compound.name;
        return out;
    }
    const PropertyCorrelation& hvap = *compound.heatOfVaporization;
    // With no doubtful range flagged, no upper temperature cutoff applies.
    double Tdoubtful = INFINITY;  // K
    if (const auto& doubtful = ConsistencyOf(compound).heatOfVaporization.doubtful) {
        Tdoubtful = doubtful->above;
        char above[32];
        std::snprintf(above, sizeof above, "%.1f", doubtful->above);
        out.note = "measured heat of vaporization left out above " + std::string(above) + " K: " + doubtful->cause;
    }
    // The dome's last point is the critical point, where the width is none.
    const std::size_t n = d.dome.T.size() > 0 ? d.dome.T.size() - 1 : 0;
    // Sets a stride that gives about `points` temperatures. For example, 121 dome entries give n =
    // 120, and points = 25 gives a step of 4, so 30 temperatures are used.
    const std::size_t step = std::max<std::size_t>(1, n / static_cast<std::size_t>(std::max(points, 1)));
    for (std::size_t i = 0; i < n; i += step) {
        const double T = d.dome.T[i];
        if (!hvap.covers(T) || T > Tdoubtful) continue;
        const double dH = hvap.value(T) / 1000;  // J/kmol to J/mol
        if (!std::isfinite(dH)) continue;
        out.T.push_back(T);
        out.P.push_back(d.dome.P[i]);
        // The width is measured from the model's own saturated liquid, so it shows the model's
        // liquid shifted by the measured heat.
        out.h.push_back(d.dome.hLiq[i] + dH);
        out.s.push_back(d.dome.sLiq[i] + dH / T);
    }
    // A note that explains a doubtful range is kept; otherwise the note says the correlation's
    // range misses the dome.
    if (out.T.empty() && out.note.empty()) out.note = "the measured heat of vaporization's range misses the dome";
    return out;
}
