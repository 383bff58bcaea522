// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The model's state under a cursor over one view of an isotherm: from the
// coordinate the view reads (v on P-v, P on G-P, Z-P and P-T, s on T-s) the
// model's own state is solved, not the nearest drawn point; where the view
// shows several states at that coordinate (the loop's three volumes at one
// pressure) the one whose other coordinate is nearest the cursor's.

#include <functional>
#include <optional>

#include "isotherm_views.h"

struct IsothermCursor {
    const EnergyModel* energy;
    double T;  // K
    std::optional<IsothermPhases> phases;
    double Pmin, Pmax;  // atm, the range the views show
};

// Where a state lies in a view: (v, P), (P, G), (P, Z), (T, P) or (s, T).
struct ViewPoint {
    double x, y;
};
// How far a point of the view lies from the cursor, as the screen shows it.
using CursorDistance = std::function<double(const ViewPoint&)>;

// At (x, y) in the view's data coordinates (volumes as shown); none where
// the view holds no state there (a volume below the co-volume, a pressure
// outside the range). Of the candidates, the nearest by `distance`; without
// one, by the view's y alone.
std::optional<ModelState> StateUnderCursor(const IsothermCursor& cursor, ViewKey view, double x, double y,
                                           const CursorDistance& distance = {});
// On P-v, the state under a cursor at (v, P) on the equilibrium isotherm (a
// run's own curve: the flat segment where the phases coexist, never the
// loop): at the cursor's volume, or at its pressure where a branch runs
// steeply; whichever lies nearer by `distance`. None outside the range of
// pressures.
std::optional<ModelState> EquilibriumStateUnderCursor(const IsothermCursor& cursor, double v, double P,
                                                      const CursorDistance& distance);
ViewPoint PointInView(const ModelState& state, ViewKey view);
