// SPDX-License-Identifier: GPL-3.0-or-later
#include "isotherm_cursor.h"

#include <cmath>
#include <vector>

namespace {

// Steps of the bisection in ln V that finds a volume by its entropy.
constexpr int EntropySteps = 80;

// The candidate nearest the cursor.
std::optional<ModelState> nearest(const std::vector<ModelState>& states, ViewKey view, double y,
                                  const CursorDistance& far) {
    std::optional<ModelState> best;
    double distance = INFINITY;
    for (const ModelState& s : states) {
        const ViewPoint at = PointInView(s, view);
        const double d = far ? far(at) : std::fabs(at.y - y);
        if (d < distance) {
            distance = d;
            best = s;
        }
    }
    return best;
}

// The stable single phase at V (L/mol, the equation's own) whose entropy is
// s, V between lo and hi where S rises with V: at one temperature
// (dS/dV)_T = (dP/dT)_V > 0.
std::optional<ModelState> byEntropy(const IsothermCursor& c, double s, double lo, double hi) {
    const auto S = [&](double V) { return EnergyAt(*c.energy, c.T, V).S; };
    if (!(lo < hi) || !(s >= S(lo) && s <= S(hi))) return std::nullopt;
    for (int step = 0; step < EntropySteps && hi > lo * (1 + 1e-15); ++step) {
        const double mid = std::sqrt(lo * hi);
        (S(mid) < s ? lo : hi) = mid;
    }
    return SinglePhaseStateAt(*c.energy, c.T, std::sqrt(lo * hi), c.phases);
}

}  // namespace

std::optional<ModelState> EquilibriumStateUnderCursor(const IsothermCursor& c, double v, double P,
                                                      const CursorDistance& distance) {
    const EnergyModel& e = *c.energy;
    std::vector<ModelState> states;
    const double V = v + e.c;  // the equation's own
    if (V > e.model.b)
        states.push_back(EquilibriumStateAt(e, c.T, V, c.phases));
    if (P > 0)
        for (const ModelState& s : StatesAtPressure(e, c.T, P, c.phases))
            if (s.stability == Stability::Stable)
                states.push_back(s);
    std::erase_if(states, [&](const ModelState& s) { return !(s.P >= c.Pmin * (1 - 1e-9) && s.P <= c.Pmax * (1 + 1e-9)); });
    if (states.empty()) return std::nullopt;
    return nearest(states, ViewKey::PV, P, distance);
}

ViewPoint PointInView(const ModelState& state, ViewKey view) {
    switch (view) {
    case ViewKey::GP: return {state.P, state.energy.G};
    case ViewKey::ZP: return {state.P, state.energy.Z};
    case ViewKey::PT: return {state.T, state.P};
    case ViewKey::TS: return {state.energy.S, state.T};
    case ViewKey::PV: break;
    }
    return {state.V, state.P};
}

std::optional<ModelState> StateUnderCursor(const IsothermCursor& c, ViewKey view, double x, double y,
                                           const CursorDistance& distance) {
    const EnergyModel& e = *c.energy;
    switch (view) {
    case ViewKey::PV: {
        const double V = x + e.c;  // the equation's own
        std::vector<ModelState> states;
        if (V > e.model.b) {
            states.push_back(SinglePhaseStateAt(e, c.T, V, c.phases));
            // Between the saturated volumes the flat segment and the loop both pass.
            if (c.phases && V > c.phases->Vliq && V < c.phases->Vgas)
                states.push_back(EquilibriumStateAt(e, c.T, V, c.phases));
        }
        // Where a branch runs steeply (the liquid), the cursor's pressure tells more than its volume.
        if (distance && y >= c.Pmin && y <= c.Pmax && y > 0)
            for (const ModelState& s : StatesAtPressure(e, c.T, y, c.phases)) states.push_back(s);
        if (states.empty()) return std::nullopt;
        return nearest(states, view, y, distance);
    }
    case ViewKey::GP:
    case ViewKey::ZP:
    case ViewKey::PT: {
        const double P = view == ViewKey::PT ? y : x;
        if (!(P >= c.Pmin && P <= c.Pmax && P > 0)) return std::nullopt;
        std::vector<ModelState> states = StatesAtPressure(e, c.T, P, c.phases);
        if (view != ViewKey::PT) return nearest(states, view, y, distance);
        // The isotherm on P-T stands for its stable states: the least G.
        std::optional<ModelState> stable;
        for (const ModelState& s : states)
            if (!stable || s.energy.G < stable->energy.G) stable = s;
        return stable;
    }
    case ViewKey::TS: {
        const auto atP = [&](double P, bool liquid) -> std::optional<double> {
            const std::vector<ModelState> states = StatesAtPressure(e, c.T, P, c.phases);
            if (states.empty()) return std::nullopt;
            return (liquid ? states.front() : states.back()).V + e.c;
        };
        const auto densest = atP(c.Pmax, true), thinnest = atP(c.Pmin, false);
        if (!densest || !thinnest) return std::nullopt;
        if (!c.phases) return byEntropy(c, x, *densest, *thinnest);
        const double sL = EnergyAt(e, c.T, c.phases->Vliq).S, sG = EnergyAt(e, c.T, c.phases->Vgas).S;
        if (x > sL && x < sG) return TwoPhaseStateAt(e, c.T, *c.phases, (x - sL) / (sG - sL));
        return x <= sL ? byEntropy(c, x, *densest, c.phases->Vliq) : byEntropy(c, x, c.phases->Vgas, *thinnest);
    }
    }
    return std::nullopt;
}
