// SPDX-License-Identifier: GPL-3.0-or-later
#include "isotherm_views.h"

#include "cubic_envelope.h"
#include "peng_robinson.h"

namespace {

// Points of the dome and of the vapour-pressure curve.
constexpr int EnvelopePoints = 400;

// One row per view: the key, the name that ViewKeyName and ViewKeyOf translate between, and the
// answer ViewNeedsHeatCapacity gives.
struct Entry {
    ViewKey key;
    const char* name;
    bool needsHeatCapacity;
};
// The three lookups scan these five rows in order; only GP and TS need the heat capacity, as they
// evaluate G or s.
constexpr Entry Entries[] = {
    {ViewKey::PV, "pv", false}, {ViewKey::GP, "gp", true}, {ViewKey::ZP, "zp", false},
    {ViewKey::PT, "pt", false}, {ViewKey::TS, "ts", true},
};

// Stable breaks out to the shared return after the switch, so every path returns a role.
CurveRole roleOf(Stability stability) {
    switch (stability) {
        case Stability::Metastable: return CurveRole::Metastable;
        case Stability::Unstable: return CurveRole::Unstable;
        case Stability::Stable: break;
    }
    return CurveRole::Stable;
}

}  // namespace

// A key outside the five rows falls back to "pv".
const char* ViewKeyName(ViewKey key) {
    for (const Entry& e : Entries)
        if (e.key == key) return e.name;
    return "pv";
}

// The match is exact and case-sensitive: "PV" gives no key.
std::optional<ViewKey> ViewKeyOf(std::string_view name) {
    for (const Entry& e : Entries)
        if (name == e.name) return e.key;
    return std::nullopt;
}

// GP and ZP leave the switch and share the pressure axis with the default.
const char* ViewXTitle(ViewKey key) {
    switch (key) {
    case ViewKey::PV: return "Volume (L/mol)";
    case ViewKey::PT: return "Temperature (K)";
    case ViewKey::TS: return "Entropy (J/(mol K))";
    case ViewKey::GP:
    case ViewKey::ZP: break;
    }
    return "Pressure (atm)";
}

const char* ViewYTitle(ViewKey key) {
    switch (key) {
    case ViewKey::GP: return "Gibbs energy (J/mol)";
    case ViewKey::ZP: return "Z";
    case ViewKey::TS: return "Temperature (K)";
    case ViewKey::PV:
    case ViewKey::PT: break;
    }
    return "Pressure (atm)";
}

bool ViewNeedsHeatCapacity(ViewKey key) {
    for (const Entry& e : Entries)
        if (e.key == key) return e.needsHeatCapacity;
    return false;
}

// The saturated phases and the Gibbs branches are computed once for all requested views; a key
// asked for twice yields two identical views.
std::vector<View> IsothermViews(const EnergyModel& energy, const std::vector<ViewKey>& keys, double T, double Pmin,
                                double Pmax, int points) {
    const auto phases = IsothermPhasesAt(energy.model, T);
    const auto branches = GibbsAgainstPressure(energy, T, phases, Pmin, Pmax, points);
    // False above the critical temperature, where there are no phases, or when the saturation
    // pressure lies outside [Pmin, Pmax]; it gates the tie line and both marks.
    const bool saturatedInRange = phases && phases->Peq >= Pmin && phases->Peq <= Pmax;
    // Computed on the first PT or TS view; a later one reuses it when that succeeded.
    std::optional<PhaseEnvelope> envelope;
    std::vector<View> views;
    for (const ViewKey key : keys) {
        View view{key, {}, std::nullopt, std::nullopt};
        switch (key) {
        case ViewKey::PV:
        case ViewKey::GP:
        case ViewKey::ZP:
            for (const GibbsBranch& b : branches) {
                ViewCurve curve{roleOf(b.stability), {}, {}};
                for (std::size_t i = 0; i < b.V.size(); ++i) {
                    // Branches carry the equation's own volume; subtracting energy.c gives the
                    // shown volume, which both the P-v abscissa and Z = P v / (R T) use.
                    const double v = b.V[i] - energy.c;  // L/mol as shown
                    curve.x.push_back(key == ViewKey::PV ? v : b.P[i]);
                    curve.y.push_back(key == ViewKey::PV ? b.P[i]
                                      : key == ViewKey::GP ? b.G[i]
                                                           : b.P[i] * v / (R * T));
                }
                view.curves.push_back(std::move(curve));
            }
            // The tie line joins the saturated liquid and gas at Peq, both shifted to shown
            // volumes like the branches.
            if (key == ViewKey::PV && saturatedInRange) {
                view.curves.push_back({CurveRole::Equilibrium,
                                       {phases->Vliq - energy.c, phases->Vgas - energy.c},
                                       {phases->Peq, phases->Peq}});
            }
            if (key == ViewKey::GP && saturatedInRange) {
                // Where the stable branches cross.
                view.markX = phases->Peq;
                // G is taken at the saturated liquid's volume; where the stable branches cross,
                // liquid and gas share that G.
                view.markY = EnergyAt(energy, T, phases->Vliq).G;
            }
            break;
        case ViewKey::PT:
        case ViewKey::TS: {
            if (!envelope) envelope = CubicPhaseEnvelope(energy.model, EnvelopePoints);
            if (envelope && key == ViewKey::PT) {
                view.curves.push_back({CurveRole::Saturation, envelope->T, envelope->P});
                // The isotherm as a vertical segment at T spanning the requested pressure range.
                view.curves.push_back({CurveRole::Isotherm, {T, T}, {Pmin, Pmax}});
                if (saturatedInRange) {
                    view.markX = T;
                    view.markY = phases->Peq;
                }
            }
            if (envelope && key == ViewKey::TS) {
                // Up the liquid side to the critical point and down the gas side.
                ViewCurve dome{CurveRole::Saturation, {}, {}};
                const std::size_t n = envelope->T.size();
                for (std::size_t i = 0; i < n; ++i) {
                    dome.x.push_back(EnergyAt(energy, envelope->T[i], envelope->Vliq[i]).S);
                    dome.y.push_back(envelope->T[i]);
                }
                // Counting i down from n - 1 to 0 this way never wraps, even for an empty
                // envelope.
                for (std::size_t i = n; i-- > 0;) {
                    dome.x.push_back(EnergyAt(energy, envelope->T[i], envelope->Vgas[i]).S);
                    dome.y.push_back(envelope->T[i]);
                }
                view.curves.push_back(std::move(dome));
            }
            if (key == ViewKey::TS && !branches.empty()) {
                // At one temperature every part lies on one line: from the
                // densest state of the range to the thinnest.
                const double s1 = EnergyAt(energy, T, branches.front().V.front()).S;
                const double s2 = EnergyAt(energy, T, branches.back().V.back()).S;
                view.curves.push_back({CurveRole::Isotherm, {s1, s2}, {T, T}});
            }
            break;
        }
        }
        views.push_back(std::move(view));
    }
    return views;
}
