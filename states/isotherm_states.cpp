// SPDX-License-Identifier: GPL-3.0-or-later
#include "isotherm_states.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cubic_envelope.h"
#include "peng_robinson.h"

namespace {

// Solves the states of a cubic equation along one isotherm. IsothermPhasesAt gives the saturated
// and spinodal volumes below the critical temperature. The other functions take those phases as
// optional; without them every volume counts as stable. Volumes passed in are the equation's own,
// while each ModelState keeps V - c. Pressures are found by cubic roots refined with Newton steps,
// and GibbsAgainstPressure samples the isotherm in parts split at the phase volumes, one part per
// stability.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The saturated volumes themselves count as stable. Between a saturated volume and its spinodal
// the state is metastable, and between the two spinodals it is unstable.
Stability stabilityAt(double V, const std::optional<IsothermPhases>& phases) {
    if (!phases || V <= phases->Vliq || V >= phases->Vgas) return Stability::Stable;
    if (V < phases->spinodalVliq || V > phases->spinodalVgas) return Stability::Metastable;
    return Stability::Unstable;
}

// The equation's own volumes (L/mol) at which its pressure is P (atm), rising.
std::vector<double> volumesAt(const CubicModel& model, double T, double P) {
    const double a = CubicAttraction(model, T);
    const ZRoots roots = CubicRoots(CubicCoefficients(model, T, P, a));
    std::vector<double> V;
    for (int i = 0; i < roots.count; ++i) {
        // A root in Z loses digits where Z is small; Newton on P(V) gets them back.
        double v = roots.Z[i] * R * T / P;
        for (int step = 0; step < 3; ++step) {
            const double slope = CubicSlope(model, T, v, a);
            const double next = v - (CubicPressure(model, T, v, a) - P) / slope;
            if (!(slope != 0) || !(next > model.b)) break;
            v = next;
        }
        V.push_back(v);
    }
    return V;
}

}  // namespace

// Any value that is neither metastable nor unstable falls through to "stable".
const char* StabilityName(Stability stability) {
    switch (stability) {
        case Stability::Metastable: return "metastable";
        case Stability::Unstable: return "unstable";
        case Stability::Stable: break;
    }
    return "stable";
}

std::optional<IsothermPhases> IsothermPhasesAt(const CubicModel& model, double T) {
    const auto critical = CubicCriticalPoint(model);
    // There are no phases without a critical point or at or above the critical temperature. The
    // negated comparison also refuses a NaN temperature.
    if (!critical || !(T < critical->T)) return std::nullopt;
    const auto sat = CubicSaturationAt(model, *critical, T);
    const auto spinodal = CubicSpinodalAt(model, *critical, T);
    if (!sat || !spinodal) return std::nullopt;
    return IsothermPhases{sat->P, sat->Vliq, sat->Vgas, spinodal->Vliq, spinodal->Vgas};
}

ModelState SinglePhaseStateAt(const EnergyModel& energy, double T, double V,
                              const std::optional<IsothermPhases>& phases) {
    const double P = CubicPressure(energy.model, T, V, CubicAttraction(energy.model, T));
    // The pressure comes from the equation at the untranslated V. A NaN quality marks a single
    // phase, unlike TwoPhaseStateAt's x.
    return {T, P, V - energy.c, EnergyAt(energy, T, V), stabilityAt(V, phases), NaN};
}

ModelState TwoPhaseStateAt(const EnergyModel& energy, double T, const IsothermPhases& phases, double x) {
    // x is the gas fraction by the lever rule on volume: x = 0 gives Vliq, x = 1 gives Vgas, and x
    // = 0.25 lies a quarter of the way across.
    const double V = (1 - x) * phases.Vliq + x * phases.Vgas;
    return {T, phases.Peq, V - energy.c, MixtureAt(energy, T, phases.Vliq, phases.Vgas, x), Stability::Stable, x};
}

ModelState EquilibriumStateAt(const EnergyModel& energy, double T, double V,
                              const std::optional<IsothermPhases>& phases) {
    // Strictly between the saturated volumes the state is the mixture on the flat segment. With
    // Vliq = 0.1 and Vgas = 2.1, V = 1.1 gives x = 0.5.
    if (phases && V > phases->Vliq && V < phases->Vgas)
        return TwoPhaseStateAt(energy, T, *phases, (V - phases->Vliq) / (phases->Vgas - phases->Vliq));
    return SinglePhaseStateAt(energy, T, V, phases);
}

std::vector<ModelState> StatesAtPressure(const EnergyModel& energy, double T, double P,
                                         const std::optional<IsothermPhases>& phases) {
    std::vector<ModelState> states;
    // States follow the rising volumes, so the densest comes first. There are none when the cubic
    // has no roots.
    for (const double V : volumesAt(energy.model, T, P)) {
        ModelState s = SinglePhaseStateAt(energy, T, V, phases);
        s.P = P;  // the asked pressure, not its echo through the root
        states.push_back(s);
    }
    return states;
}

std::vector<GibbsBranch> GibbsAgainstPressure(const EnergyModel& energy, double T,
                                              const std::optional<IsothermPhases>& phases, double Pmin,
                                              double Pmax, int points) {
    std::vector<GibbsBranch> branches;
    // Returns no branches for a non-positive or reversed pressure range, or for fewer than two
    // points.
    if (!(Pmin > 0 && Pmin < Pmax) || points < 2) return branches;
    const std::vector<double> atMax = volumesAt(energy.model, T, Pmax);
    const std::vector<double> atMin = volumesAt(energy.model, T, Pmin);
    // atMax.front() is the densest volume at Pmax and atMin.back() the widest at Pmin, so together
    // they bound the isotherm within the range.
    if (atMax.empty() || atMin.empty()) return branches;
    const double a = CubicAttraction(energy.model, T);
    const auto pressure = [&](double V) { return CubicPressure(energy.model, T, V, a); };
    // Within a part the pressure is monotonic, so the range cuts each end at
    // most once, at one of the volumes where the pressure is Pmin or Pmax.
    const auto cut = [&](double& V, double other) {
        const double P = pressure(V);
        if (P >= Pmin && P <= Pmax) return;
        const std::vector<double>& roots = P > Pmax ? atMax : atMin;
        for (const double r : roots)
            if (r > std::min(V, other) && r < std::max(V, other)) V = r;
    };
    const auto part = [&](Stability stability, double V1, double V2) {
        // A part with no width, as when a spinodal meets its saturated volume, gives no branch.
        if (!(V1 < V2)) return;
        cut(V1, V2);
        cut(V2, V1);
        // Uncut ends out of the range on one side: the part misses it.
        const double Pmid = pressure(std::sqrt(V1 * V2));
        if (!(Pmid >= Pmin && Pmid <= Pmax)) return;
        GibbsBranch branch{stability, {}, {}, {}};
        // Samples are spaced evenly in ln V. V1 = 0.1, V2 = 10 and points = 3 give a ratio of 10
        // and samples 0.1, 1 and 10; the last is set to V2 exactly so rounding cannot shift it.
        const double ratio = std::pow(V2 / V1, 1.0 / (points - 1));
        for (int i = 0; i < points; ++i) {
            const double V = i == points - 1 ? V2 : V1 * std::pow(ratio, i);
            const double P = pressure(V);
            // Samples whose pressure is zero, negative or NaN are dropped, so a branch may hold
            // fewer than the requested points.
            if (!(P > 0)) continue;
            branch.V.push_back(V);
            branch.P.push_back(P);
            branch.G.push_back(EnergyAt(energy, T, V).G);
        }
        if (!branch.V.empty()) branches.push_back(std::move(branch));
    };
    const double Vfirst = atMax.front(), Vlast = atMin.back();
    // Without phases the whole span is one stable part.
    if (!phases) {
        part(Stability::Stable, Vfirst, Vlast);
        return branches;
    }
    // Parts are taken in order of rising volume, liquid through both metastable ranges and the
    // unstable range to gas, so the branches come out in that order.
    part(Stability::Stable, Vfirst, phases->Vliq);
    part(Stability::Metastable, phases->Vliq, phases->spinodalVliq);
    part(Stability::Unstable, phases->spinodalVliq, phases->spinodalVgas);
    part(Stability::Metastable, phases->spinodalVgas, phases->Vgas);
    part(Stability::Stable, phases->Vgas, Vlast);
    return branches;
}
