// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cubic_departures.h"
#include "cubic_envelope.h"
#include "peng_robinson.h"

namespace {

// Marks a missing value, such as the gas fraction of a single-phase point or a volume that no root
// gave.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int DomePoints = 120;    // temperatures of the dome
constexpr int LinePoints = 120;    // points of one isoline
constexpr int BisectionSteps = 100;  // steps of a temperature bracket's search, at most

// Both coexisting phases at one saturation temperature T and pressure P, with their volumes and
// energies, as atT and atP build them; isolines use these states to cross the dome.
struct Saturated {
    double T, P, Vliq, Vgas;
    StateEnergy liq, gas;
};

// Pairs the energy model with its critical point so the isoline loops can ask for stable states,
// saturations and states of a given h or s. It holds both by reference, so both must outlive it.
class Charting {
public:
    Charting(const EnergyModel& e, const CriticalPoint& critical) : e_(e), critical_(critical) {}

    // The state of least Gibbs energy at (T, P).
    std::optional<StateEnergy> stable(double T, double P, double* Vout = nullptr) const {
        // Of the cubic's real roots Z at (T, P), keeps the one of least ln phi, which is the least
        // Gibbs energy. The test !(lnPhi >= bestLnPhi) is true while bestLnPhi is still NaN, so
        // the first finite root is always taken and a later one only if it is lower.
        const double a = CubicAttraction(e_.model, T);
        const ZCubic cubic = CubicCoefficients(e_.model, T, P, a);
        const ZRoots roots = CubicRoots(cubic);
        double best = NaN, bestLnPhi = NaN;
        for (int k = 0; k < roots.count; ++k) {
            const double lnPhi = CubicLnPhi(e_.model, cubic, roots.Z[k]);
            if (std::isfinite(lnPhi) && !(lnPhi >= bestLnPhi)) {
                best = roots.Z[k];
                bestLnPhi = lnPhi;
            }
        }
        // No root gave a finite ln phi, so there is no state at (T, P).
        if (!std::isfinite(best)) return std::nullopt;
        // The volume follows from Z = PV/(RT); it is reported through Vout before the energies are
        // computed at it.
        const double V = best * R * T / P;
        if (Vout) *Vout = V;
        return EnergyAt(e_, T, V);
    }

    // Saturation at a given temperature, with each phase's energies at its own volume; nullopt
    // wherever the saturation solver finds none.
    std::optional<Saturated> atT(double T) const {
        const auto sat = CubicSaturationAt(e_.model, critical_, T);
        if (!sat) return std::nullopt;
        return Saturated{T, sat->P, sat->Vliq, sat->Vgas, EnergyAt(e_, T, sat->Vliq), EnergyAt(e_, T, sat->Vgas)};
    }
    // The same, but at a given pressure, so the temperature comes from the solver.
    std::optional<Saturated> atP(double P) const {
        const auto sat = CubicSaturationTemperatureAt(e_.model, critical_, P);
        if (!sat) return std::nullopt;
        const double T = sat->T;
        return Saturated{T, sat->saturation.P, sat->saturation.Vliq, sat->saturation.Vgas,
                         EnergyAt(e_, T, sat->saturation.Vliq), EnergyAt(e_, T, sat->saturation.Vgas)};
    }

    // A state found by withValue. x stays NaN unless the state is a two-phase mixture.
    struct Found {
        double T;
        StateEnergy s;
        double V;       // L/mol, the equation's own
        double x = NaN; // the gas fraction of a mixture
    };
    // The stable state at P whose h (or s) is `target`: a mixture inside the
    // dome, else a temperature bracketed in [Tlo, Thi], where both rise with T.
    std::optional<Found> withValue(double P, bool entropy, double target, double Tlo, double Thi,
                                   const std::optional<Saturated>& sat) const {
        // Picks S or H, so one search serves both isentropes and isenthalps.
        const auto of = [&](const StateEnergy& s) { return entropy ? s.S : s.H; };
        if (sat) {
            const double l = of(sat->liq), g = of(sat->gas);
            // A target between the saturated liquid's and the gas's value uses the lever rule. For
            // example, l = 10, g = 30 and target = 25 give x = 0.75, and the volume is weighted
            // the same way at the saturation temperature.
            if (target >= l && target <= g) {
                const double x = (target - l) / (g - l);
                return Found{sat->T, MixtureAt(e_, sat->T, sat->Vliq, sat->Vgas, x), sat->Vliq + x * (sat->Vgas - sat->Vliq), x};
            }
            // Outside the dome, a target below the liquid's value lies at colder temperatures, so
            // the bracket is cut to end at the saturation temperature. A target above the gas's
            // value makes the bracket start there instead.
            if (target < l) Thi = sat->T;
            else Tlo = sat->T;
        }
        double Va = NaN, Vb = NaN, V = NaN;
        auto lo = stable(Tlo, P, &Va), hi = stable(Thi, P, &Vb);
        // Both ends must exist and must enclose the target; otherwise this pressure gives the line
        // no point.
        if (!lo || !hi || !(of(*lo) <= target && target <= of(*hi))) return std::nullopt;
        // Regula falsi, Illinois-style: the bracket's stale end halved, so
        // that it converges in a few steps where bisection takes fifty.
        double a = Tlo, b = Thi;
        double fa = of(*lo) - target, fb = of(*hi) - target;
        // An end that hits the target exactly is returned with its own volume.
        if (fa == 0) return Found{a, *lo, Va};
        if (fb == 0) return Found{b, *hi, Vb};
        int side = 0;
        for (int k = 0; k < BisectionSteps; ++k) {
            // Secant point through (a, fa) and (b, fb). If rounding puts it outside the open
            // bracket, the midpoint is used instead.
            double T = (a * fb - b * fa) / (fb - fa);
            if (!(T > a && T < b)) T = 0.5 * (a + b);
            const auto s = stable(T, P, &V);
            if (!s) return std::nullopt;
            const double f = of(*s) - target;
            // Stops on an exact hit, on a bracket narrower than 1e-12 of b, or on a residual
            // within 1e-12 of |target| + 1. The +1 keeps the test meaningful when the target is
            // near zero.
            if (f == 0 || b - a <= 1e-12 * b || std::fabs(f) <= 1e-12 * (std::fabs(target) + 1)) return Found{T, *s, V};
            // A residual with the same sign as fa puts the root above T, so a moves. side records
            // which end moved last; when the same end moves twice running, the other end's
            // residual is halved, which pulls the next secant point towards it.
            if ((f < 0) == (fa < 0)) {
                a = T;
                fa = f;
                if (side == -1) fb *= 0.5;
                side = -1;
            } else {
                b = T;
                fb = f;
                if (side == 1) fa *= 0.5;
                side = 1;
            }
        }
        // Once the step limit is reached, the midpoint of what is left of the bracket is taken.
        const double T = 0.5 * (a + b);
        const auto s = stable(T, P, &V);
        if (!s) return std::nullopt;
        return Found{T, *s, V};
    }

    const EnergyModel& e_;
    const CriticalPoint& critical_;
};

// Appends one state to every column, so T, P, h, s, V and x stay the same length. x defaults to
// NaN, which marks a single-phase point.
void add(Isoline& line, double T, double P, const StateEnergy& s, double V, double x = NaN) {
    line.T.push_back(T);
    line.P.push_back(P);
    line.h.push_back(s.H);
    line.s.push_back(s.S);
    line.V.push_back(V);
    line.x.push_back(x);
}

// A mixture of the saturated phases at their temperature, with its volume and gas fraction.
void addMixture(Isoline& line, const EnergyModel& e, const Saturated& sat, double x) {
    // The mixture's volume is linear in x, from Vliq at x = 0 to Vgas at x = 1.
    add(line, sat.T, sat.P, MixtureAt(e, sat.T, sat.Vliq, sat.Vgas, x), sat.Vliq + x * (sat.Vgas - sat.Vliq), x);
}

// Pieces of one line inside the dome, from its states in order along it:
// a piece ends where the part changes (sharing the point) or the pressure is
// not positive.
class Pieces {
public:
    // q and value are copied onto every Continuation this starts.
    Pieces(std::vector<Continuation>& out, char q, double value) : out_(out), q_(q), value_(value) {}
    void add(const EnergyModel& e, double T, double P, double V, bool unstable) {
        // A point with no positive pressure, or with a NaN temperature such as temperatureAt
        // returns, closes the current piece. The next good point starts a new piece.
        if (!(P > 0) || !std::isfinite(T)) {
            open_ = false;
            return;
        }
        const StateEnergy s = EnergyAt(e, T, V);
        // When stability changes, the new piece starts with a copy of the old piece's last point,
        // so the two pieces touch.
        if (open_ && out_.back().unstable != unstable) {
            Continuation& last = out_.back();
            out_.push_back({q_, value_, unstable, {last.T.back()}, {last.P.back()}, {last.h.back()}, {last.s.back()}, {last.V.back()}});
        } else if (!open_) {
            out_.push_back({q_, value_, unstable, {}, {}, {}, {}, {}});
        }
        open_ = true;
        Continuation& c = out_.back();
        c.T.push_back(T);
        c.P.push_back(P);
        c.h.push_back(s.H);
        c.s.push_back(s.S);
        c.V.push_back(V);
    }

private:
    std::vector<Continuation>& out_;
    char q_;
    double value_;
    // open_ is true only after a push, so out_.back() is always valid while it holds.
    bool open_ = false;
};

constexpr int LoopPoints = 200;  // points of a continuation inside the dome

// The temperature at which the equation gives pressure P at volume V, where
// P rises with T at fixed V; NaN when [Tlo, Thi] does not bracket it.
double temperatureAt(const CubicModel& model, double P, double V, double Tlo, double Thi) {
    // Pressure at fixed V minus the target. Bisection needs f(Tlo) <= 0 <= f(Thi), which holds
    // when pressure rises with T.
    const auto f = [&](double T) { return CubicPressure(model, T, V, CubicAttraction(model, T)) - P; };
    double flo = f(Tlo), fhi = f(Thi);
    if (!(flo <= 0 && fhi >= 0)) return NaN;
    // Halves the bracket until it is narrower than 1e-12 of Thi, or until the step limit is
    // reached.
    for (int k = 0; k < BisectionSteps && Thi - Tlo > 1e-12 * Thi; ++k) {
        const double T = 0.5 * (Tlo + Thi);
        if (f(T) < 0) Tlo = T;
        else Thi = T;
    }
    return 0.5 * (Tlo + Thi);
}

// Gives n + 1 points from lo to hi, both ends included, in equal ratios. For example, lo = 1, hi =
// 100 and n = 2 give 1, 10 and 100. lo and hi must be positive.
std::vector<double> logGrid(double lo, double hi, int n) {
    std::vector<double> out;
    for (int i = 0; i <= n; ++i) out.push_back(lo * std::pow(hi / lo, static_cast<double>(i) / n));
    return out;
}
// Gives n + 1 evenly spaced points, both ends included.
std::vector<double> linearGrid(double lo, double hi, int n) {
    std::vector<double> out;
    for (int i = 0; i <= n; ++i) out.push_back(lo + (hi - lo) * i / n);
    return out;
}

}  // namespace

std::vector<double> RoundValues(double lo, double hi) {
    std::vector<double> out;
    // A range that is empty, inverted or infinite gets no values.
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return out;
    const double span = hi - lo;
    // The largest step that gives 8 to 15 lines; counted with a little slack
    // so that an end on a round value counts whatever its last bit.
    const auto count = [&](double step) {
        // Counts the multiples of step in [lo, hi]. For example, lo = 0, hi = 1 and step = 0.1
        // give 10 - 0 + 1 = 11.
        return std::floor(hi / step + 1e-9) - std::ceil(lo / step - 1e-9) + 1;
    };
    double bestMantissa = 0;
    int bestPower = 0;
    // 10^top is the first power of ten at or above the span. Powers top-3 to top therefore try
    // steps from about a thousandth of the span up to the span itself.
    const int top = static_cast<int>(std::ceil(std::log10(span)));
    for (int power = top - 3; power <= top; ++power) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * std::pow(10.0, power);
            const double n = count(step);
            // Keeps the largest step that gives 8 to 15 values. For [0, 1], step 0.1 gives 11
            // values, while 0.2 gives 6, so 0.1 wins. Any fitting step beats the initial zero.
            if (n >= 8 && n <= 15 && step > bestMantissa * std::pow(10.0, bestPower)) {
                bestMantissa = mantissa;
                bestPower = power;
            }
        }
    }
    // If no step gives 8 to 15 values, no values are returned.
    if (bestMantissa == 0) return out;
    const double step = bestMantissa * std::pow(10.0, bestPower);
    // k m / 10^-p rather than k m 10^p: -0.3, not -0.30000000000000004.
    const double scale = std::pow(10.0, std::abs(bestPower));
    // last is the index of the highest multiple; the +1e-9 slack matches the one in count.
    const double last = std::floor(hi / step + 1e-9);
    for (double k = std::ceil(lo / step - 1e-9); k <= last; k += 1)
        out.push_back(bestPower < 0 ? k * bestMantissa / scale : k * bestMantissa * scale);
    return out;
}

std::vector<double> RoundLogValues(double lo, double hi) {
    std::vector<double> out;
    // lo must be positive for the logarithms.
    if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi)) return out;
    std::vector<double> mantissas{1, 2, 5};
    // Fewer per decade over many decades, more over few, for 8 to 15 lines.
    const double decades = std::log10(hi / lo);
    // For example, [1, 1e6] spans 6 decades, so only mantissa 1 is used, giving the 7 values 1,
    // 10, and so on up to 1e6.
    if (decades > 5) mantissas = {1};
    else if (decades < 2) mantissas = {1, 1.5, 2, 3, 5, 7};
    // Scans from the decade containing lo to the decade at or above hi, and drops candidates
    // outside [lo, hi].
    for (int power = static_cast<int>(std::floor(std::log10(lo))); power <= static_cast<int>(std::ceil(std::log10(hi))); ++power) {
        for (const double m : mantissas) {
            const double v = m * std::pow(10.0, power);
            if (v >= lo && v <= hi) out.push_back(v);
        }
    }
    return out;
}

std::variant<EnergyDiagram, std::string> ComputeEnergyDiagram(const EnergyModel& e, const EnergyDiagramRequest& rq) {
    // The critical point sets the dome's top and the default ranges, so without it there is no
    // diagram.
    const auto critical = CubicCriticalPoint(e.model);
    if (!critical) return std::string("the equation has no critical point for this substance");
    const Charting c(e, *critical);
    // show and unshow fall back to the identity when the request gives none.
    const auto show = [&](char q, double x) { return rq.show ? rq.show(q, x) : x; };
    const auto unshow = [&](char q, double x) { return rq.unshow ? rq.unshow(q, x) : x; };

    EnergyDiagram d{};
    d.chart = rq.chart;
    // Default ranges run from half to 1.5 times Tc.
    d.Tmin = std::isfinite(rq.Tmin) ? rq.Tmin : 0.5 * critical->T;
    d.Tmax = std::isfinite(rq.Tmax) ? rq.Tmax : 1.5 * critical->T;
    if (!(d.Tmin > 0 && d.Tmax > d.Tmin)) return std::string("--tinit and --tfin: no temperatures between them");
    // The dome's lowest temperature: the range's, below the critical point.
    const double Tlow = std::min(d.Tmin, critical->T);
    const auto bottom = c.atT(Tlow);
    // Pmin defaults to the vapour pressure at the dome's foot, or to 1% of Pc when there is no
    // saturation there.
    d.Pmin = std::isfinite(rq.Pmin) ? rq.Pmin : bottom ? bottom->P : 0.01 * critical->P;
    d.Pmax = std::isfinite(rq.Pmax) ? rq.Pmax : 3 * critical->P;
    if (!(d.Pmin > 0 && d.Pmax > d.Pmin)) return std::string("--pinit and --pfin: no pressures between them");

    // The dome, closer together towards the top, where it narrows as sqrt(Tc - T).
    for (int k = 0; k < DomePoints && Tlow < critical->T; ++k) {
        const double u = static_cast<double>(k) / DomePoints;
        // T = Tc - (Tc - Tlow)(1 - u)^2. For example, Tlow = 300 and Tc = 500 give T = 450 at u =
        // 0.5 (k = 60). k stops short of DomePoints, so Tc itself is added separately afterwards.
        const double T = critical->T - (critical->T - Tlow) * (1 - u) * (1 - u);
        const auto sat = c.atT(T);
        // Temperatures where the saturation fails leave no gap in the columns; they are simply
        // skipped.
        if (!sat) continue;
        d.dome.T.push_back(T);
        d.dome.P.push_back(sat->P);
        d.dome.hLiq.push_back(sat->liq.H);
        d.dome.hGas.push_back(sat->gas.H);
        d.dome.sLiq.push_back(sat->liq.S);
        d.dome.sGas.push_back(sat->gas.S);
        d.dome.Vliq.push_back(sat->Vliq);
        d.dome.Vgas.push_back(sat->Vgas);
    }
    const StateEnergy top = EnergyAt(e, critical->T, critical->V);
    d.Tc = critical->T;
    d.Pc = critical->P;
    d.hc = top.H;
    d.sc = top.S;
    d.Vc = critical->V;
    // If no temperature gave a saturation, there is no dome to draw.
    if (d.dome.T.empty()) return std::string("the equation has no two phases between --tinit and --tfin");
    // Closes the dome at the critical point, where both phases share one state. The x lines below
    // stop before this last entry, and MeasuredDomeWidth skips it, so it must stay last.
    d.dome.T.push_back(d.Tc);
    d.dome.P.push_back(d.Pc);
    d.dome.hLiq.push_back(d.hc);
    d.dome.hGas.push_back(d.hc);
    d.dome.sLiq.push_back(d.sc);
    d.dome.sGas.push_back(d.sc);
    d.dome.Vliq.push_back(d.Vc);
    d.dome.Vgas.push_back(d.Vc);

    if (rq.domeOnly) return d;
    // By default, P-h charts get isotherms, isentropes, isochores and x lines; T-s charts get
    // isobars, isenthalps, isochores and x lines.
    const std::string families = !rq.families.empty() ? rq.families : rq.chart == EnergyChart::PH ? "Tsvx" : "Phvx";
    // Both grids have LinePoints + 1 entries: pressures spaced logarithmically and temperatures
    // linearly.
    const std::vector<double> pressures = logGrid(d.Pmin, d.Pmax, LinePoints);
    const std::vector<double> temperatures = linearGrid(d.Tmin, d.Tmax, LinePoints);
    // The saturation at each pressure of the grid, shared by the lines.
    std::vector<std::optional<Saturated>> satAtP;
    // Each isentrope and isenthalp reuses the saturation at grid pressure i. Pressures at or above
    // Pc get none.
    for (const double P : pressures) satAtP.push_back(P < critical->P ? c.atP(P) : std::nullopt);
    // ... and at each temperature, asked for by every isochore.
    std::vector<std::optional<Saturated>> satAtT;
    // This is filled only when isochores are asked for, which is the only family that indexes it.
    if (families.find('v') != std::string::npos)
        for (const double T : temperatures) satAtT.push_back(T < critical->T ? c.atT(T) : std::nullopt);
    // The ranges of h and s the chart spans: the dome's foot and the hot end.
    double hLo = d.dome.hLiq.front(), sLo = d.dome.sLiq.front();
    double hHi = hLo, sHi = sLo;
    // The hot end is the stable state at Tmax at both pressure limits, widened to the saturated
    // gas at the foot.
    for (const double P : {d.Pmin, d.Pmax}) {
        if (const auto hot = c.stable(d.Tmax, P)) {
            hHi = std::max(hHi, hot->H);
            sHi = std::max(sHi, hot->S);
        }
    }
    hHi = std::max(hHi, d.dome.hGas.front());
    sHi = std::max(sHi, d.dome.sGas.front());

    // Converts the range to shown units and orders it, since show may reverse it. Round values are
    // chosen there, and each is mapped back to model units and paired with its label.
    const auto values = [&](char q, double lo, double hi, bool log) {
        const double a = std::min(show(q, lo), show(q, hi)), b = std::max(show(q, lo), show(q, hi));
        std::vector<std::pair<double, double>> out;  // model value, round label
        for (const double v : log ? RoundLogValues(a, b) : RoundValues(a, b)) out.emplace_back(unshow(q, v), v);
        return out;
    };

    for (const char q : families) {
        if (q == 'T') {
            for (const auto& [T, label] : values('T', d.Tmin, d.Tmax, false)) {
                Isoline line{'T', T, label, {}, {}, {}, {}, {}, {}};
                const auto sat = T < critical->T ? c.atT(T) : std::nullopt;
                bool crossed = false;
                for (const double P : pressures) {
                    // At the first grid pressure above the saturation pressure, the saturated gas
                    // (x = 1) and then the liquid (x = 0) are inserted at Psat. This way the
                    // isotherm crosses the dome along P = Psat in order of rising pressure.
                    if (sat && !crossed && P > sat->P) {
                        add(line, T, sat->P, sat->gas, sat->Vgas, 1);
                        add(line, T, sat->P, sat->liq, sat->Vliq, 0);
                        crossed = true;
                    }
                    double V = NaN;
                    // Grid pressures with no stable root leave no point.
                    if (const auto s = c.stable(T, P, &V)) add(line, T, P, *s, V);
                }
                // Lines that found no state at all are dropped.
                if (!line.T.empty()) d.isolines.push_back(std::move(line));
            }
        } else if (q == 'P') {
            for (const auto& [P, label] : values('P', d.Pmin, d.Pmax, true)) {
                Isoline line{'P', P, label, {}, {}, {}, {}, {}, {}};
                const auto sat = P < critical->P ? c.atP(P) : std::nullopt;
                bool crossed = false;
                for (const double T : temperatures) {
                    // The isobar's version of this, with liquid before gas because temperature is
                    // rising.
                    if (sat && !crossed && T > sat->T) {
                        add(line, sat->T, P, sat->liq, sat->Vliq, 0);
                        add(line, sat->T, P, sat->gas, sat->Vgas, 1);
                        crossed = true;
                    }
                    double V = NaN;
                    if (const auto s = c.stable(T, P, &V)) add(line, T, P, *s, V);
                }
                if (!line.T.empty()) d.isolines.push_back(std::move(line));
            }
        } else if (q == 's' || q == 'h') {
            const bool entropy = q == 's';
            for (const auto& [v, label] : values(q, entropy ? sLo : hLo, entropy ? sHi : hHi, false)) {
                Isoline line{q, v, label, {}, {}, {}, {}, {}, {}};
                for (std::size_t i = 0; i < pressures.size(); ++i) {
                    // Searches each grid pressure for the state with this h or s, bracketed
                    // between 0.3 Tlow and 2 Tmax.
                    const auto found = c.withValue(pressures[i], entropy, v, 0.3 * Tlow, 2 * d.Tmax, satAtP[i]);
                    if (found) add(line, found->T, pressures[i], found->s, found->V, found->x);
                }
                // A single point cannot be drawn, so at least two are required.
                if (line.T.size() > 1) d.isolines.push_back(std::move(line));
            }
        } else if (q == 'v') {
            // From the saturated liquid at the foot to the gas there.
            const double Vlo = bottom ? bottom->Vliq - e.c : critical->V - e.c;
            // The volumes are in shown units, the equation's own minus e.c. Without a saturation
            // at the foot, the range falls back to the critical volume and 100 times it.
            const double Vhi = bottom ? bottom->Vgas - e.c : 100 * (critical->V - e.c);
            for (const auto& [vShown, label] : values('v', 1.2 * Vlo, Vhi, true)) {
                const double V = vShown + e.c;  // the equation's own
                Isoline line{'v', vShown, label, {}, {}, {}, {}, {}, {}};
                for (std::size_t i = 0; i < temperatures.size(); ++i) {
                    const double T = temperatures[i];
                    const auto& sat = satAtT[i];
                    // Within this temperature's dome, the point is the lever-rule mixture at this
                    // volume.
                    if (sat && V > sat->Vliq && V < sat->Vgas) {
                        addMixture(line, e, *sat, (V - sat->Vliq) / (sat->Vgas - sat->Vliq));
                        continue;
                    }
                    const StateEnergy s = EnergyAt(e, T, V);
                    const double P = CubicPressure(e.model, T, V, CubicAttraction(e.model, T));
                    // Outside the dome, a point is kept only if its pressure lies within the
                    // chart's range.
                    if (P > 0 && P <= d.Pmax && P >= d.Pmin) add(line, T, P, s, V);
                }
                if (line.T.size() > 1) d.isolines.push_back(std::move(line));
            }
        } else if (q == 'x') {
            // Nine lines of constant gas fraction, x = 0.1 to 0.9.
            for (int k = 1; k <= 9; ++k) {
                const double x = k / 10.0;
                Isoline line{'x', x, x, {}, {}, {}, {}, {}, {}};
                // i + 1 < size leaves out the critical entry. h, s and V are weighted between the
                // saturated phases, and the other fields of StateEnergy are left NaN.
                for (std::size_t i = 0; i + 1 < d.dome.T.size(); ++i) {
                    const double T = d.dome.T[i];
                    add(line, T, d.dome.P[i],
                        StateEnergy{(1 - x) * d.dome.hLiq[i] + x * d.dome.hGas[i], (1 - x) * d.dome.sLiq[i] + x * d.dome.sGas[i],
                                    NaN, NaN, NaN},
                        (1 - x) * d.dome.Vliq[i] + x * d.dome.Vgas[i], x);
                }
                // Every x line ends at the critical point.
                add(line, d.Tc, d.Pc, StateEnergy{d.hc, d.sc, NaN, NaN, NaN}, d.Vc, x);
                d.isolines.push_back(std::move(line));
            }
        }
    }
    if (rq.continuation) {
        for (const Isoline& line : d.isolines) {
            // Only isotherms on P-h charts and isobars on T-s charts get continuations, and only
            // the ones already drawn as isolines.
            if (line.quantity != (rq.chart == EnergyChart::PH ? 'T' : 'P')) continue;
            Pieces pieces(d.continuations, line.quantity, line.value);
            if (line.quantity == 'T') {
                // The loop of the isotherm, as the overlay draws it on V-P.
                const auto sat = line.value < critical->T ? c.atT(line.value) : std::nullopt;
                if (!sat) continue;
                const auto loop = CubicIsothermLoop(e.model, *critical, sat->T, sat->P, sat->Vliq, sat->Vgas, LoopPoints);
                if (!loop) continue;
                for (std::size_t i = 0; i < loop->Volume.size(); ++i) {
                    // The spinodal points themselves count as metastable; only the points strictly
                    // between them are unstable.
                    const bool unstable = i > loop->liquidSpinodal && i < loop->gasSpinodal;
                    pieces.add(e, sat->T, loop->Pressure[i], loop->Volume[i], unstable);
                }
            } else {
                const auto sat = line.value < critical->P ? c.atP(line.value) : std::nullopt;
                if (!sat) continue;
                // Volumes evenly on a log scale, the gas being much the larger.
                for (const double V : logGrid(sat->Vliq, sat->Vgas, LoopPoints)) {
                    // Gives the temperature at which this volume has the saturation pressure. A
                    // volume outside [0.05 Tsat, 3 Tc] gets NaN, and that point ends the piece.
                    const double T = temperatureAt(e.model, sat->P, V, 0.05 * sat->T, 3 * critical->T);
                    // A positive dP/dV marks a state as unstable.
                    const bool unstable = std::isfinite(T) && CubicSlope(e.model, T, V, CubicAttraction(e.model, T)) > 0;
                    pieces.add(e, T, sat->P, V, unstable);
                }
            }
        }
    }
    return d;
}
