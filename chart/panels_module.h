// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Several views of one run side by side in one figure, written by the figure
// module for a program without windows. No Qt in this header.

#include <cstddef>
#include <vector>

#include "isotherm_views.h"

struct PanelCurve {
    CurveRole role;
    const double* x;
    const double* y;
    std::size_t count;
};

struct PanelRequest {
    const char* xLabel;  // UTF-8, "Pressure (atm)"
    const char* yLabel;
    bool logX, logY;
    const PanelCurve* curves;
    std::size_t curveCount;
    bool marked;  // a state marked at (markX, markY)
    double markX, markY;
};

struct PanelsFigureRequest {
    const char* title;  // UTF-8
    const PanelRequest* panels;
    std::size_t panelCount;
    const char* path;  // format by its extension
};

inline constexpr const char* PanelsEntryName = "barovane_write_panels_figure";
// Writes the figure; 0 on success, else nonzero with the reason in `error`.
using PanelsEntry = int (*)(const PanelsFigureRequest* request, char* error, std::size_t errorSize);

// The panels of `views` with their axis titles and log axes; `curves` holds
// what the panels point into.
inline std::vector<PanelRequest> PanelRequestsOf(const std::vector<View>& views, bool logVolume, bool logPressure,
                                                 std::vector<std::vector<PanelCurve>>& curves) {
    curves.assign(views.size(), {});
    std::vector<PanelRequest> panels;
    for (std::size_t k = 0; k < views.size(); ++k) {
        const View& v = views[k];
        for (const ViewCurve& c : v.curves) curves[k].push_back({c.role, c.x.data(), c.y.data(), c.x.size()});
        const bool pressureX = v.key == ViewKey::GP || v.key == ViewKey::ZP;
        const bool pressureY = v.key == ViewKey::PV || v.key == ViewKey::PT;
        panels.push_back({ViewXTitle(v.key), ViewYTitle(v.key), (v.key == ViewKey::PV && logVolume) || (pressureX && logPressure),
                          pressureY && logPressure, curves[k].data(), curves[k].size(), v.markX.has_value(),
                          v.markX.value_or(0), v.markY.value_or(0)});
    }
    return panels;
}
