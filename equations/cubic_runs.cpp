// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "diagrams.h"
#include "number_text.h"
#include "peng_robinson.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Points per task: each V-T point is a root, each T-P point a saturation.
constexpr std::size_t RootGrain = 4096;
// Both values are tbb grain sizes: a chunk is not split further once it holds about this many
// points. So a chunk of saturations, each one a bracketed solve, stays much smaller than a chunk
// of roots.
constexpr std::size_t SaturationGrain = 16;

// The molar volume (L/mol) of the smallest (liquid) or largest (gas) root at
// (T, P); NaN where the cubic has none above B.
double rootVolume(const CubicModel& model, double T, double P, double a, bool liquid) {
    // V = Z R T / P. The smallest root is the liquid and the largest the gas; where only one root
    // lies above B, both choices give that root.
    const ZRoots roots = CubicRoots(CubicCoefficients(model, T, P, a));
    if (roots.count == 0) return NaN;
    return (liquid ? roots.Z[0] : roots.Z[roots.count - 1]) * R * T / P;
}

// This is the equation's own critical point, as CubicSubstance stores it, not the substance's
// input Tc and Pc.
CriticalPoint criticalOf(const Substance& s) { return {s.Tcrit, s.Pcrit, s.Vcrit}; }

// Each phase's Z is P V / (R T) at the saturation pressure, so the two differ only through their
// volumes.
void setSaturated(RunState& state, double T, double P, double Vliq, double Vgas) {
    state.P = P;
    state.Vliq = Vliq;
    state.Vgas = Vgas;
    state.Zliq = P * Vliq / (R * T);
    state.Zgas = P * Vgas / (R * T);
}

// T, Tr, alpha and a all describe the one temperature given; the isobar and isochore runs set it
// to their last point.
void setAttraction(RunState& state, const CubicModel& model, double T) {
    state.T = T;
    state.Tr = T / model.Tc;
    state.al = CubicAlpha(model, T);
    state.a = CubicAttraction(model, T);
}

// Chunks run at the same time, so each point(i) must write only index i of the shared arrays.
// progress counts a chunk's points only after all of them are written.
template <class Point>
void forEachPoint(std::size_t n, std::size_t grain, RunProgress* progress, const Point& point) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, grain), [&](const tbb::blocked_range<std::size_t>& r) {
        for (std::size_t i = r.begin(); i < r.end(); ++i) point(i);
        if (progress != nullptr) progress->done += r.size();
    });
}

void isotherm(const RunInputs& in, const CubicModel& model, const Substance& s, RunState& state) {
    const double T = in.Tin;  // K
    // The attraction is set first, because both the saturation below and every point of the curve
    // use this T's a.
    setAttraction(state, model, T);
    const double a = state.a;
    if (TwoPhaseTemperature(s, T)) {
        const auto sat = CubicSaturationAt(model, criticalOf(s), T);
        if (!sat) {
            FailRun(state, "saturation at T = " + failureNumber(T) + " K has no pressure that a double can hold");
            return;
        }
        setSaturated(state, T, sat->P, sat->Vliq, sat->Vgas);
        state.Peq = sat->P;
    } else {
        state.Peq = s.Pc;
    }
    const double Peq = state.Peq;  // atm
    // At exactly Peq the final pressure takes the liquid root, the initial one the gas root.
    const double Vinit = rootVolume(model, T, in.Pfin, a, in.Pfin >= Peq);
    const double Vfin = rootVolume(model, T, in.Pinit, a, in.Pinit > Peq);
    auto& Volume = state.Volume;
    auto& Pressure = state.Pressure;
    const std::size_t n = Volume.size();
    // Point i lies at Vinit + i step. With Vinit = 0.1, Vfin = 2.1 and div = 100, the step is 0.02
    // L/mol and point 50 sits at 1.1.
    const double step = (Vfin - Vinit) / static_cast<double>(in.div);  // L/mol
    const double Vliq = state.Vliq, Vgas = state.Vgas;
    for (std::size_t i = 0; i < n; ++i) {
        Volume[i] = Vinit + step * static_cast<double>(i);
        Pressure[i] = CubicPressure(model, T, Volume[i], a);
        // Inside the two-phase band the curve is the line at Peq.
        if (Vliq <= Volume[i] && Volume[i] < Vgas) {
            // Every point in [Vliq, Vgas) collapses onto (Vliq, Peq), so the equation's loop never
            // appears in the curve.
            Pressure[i] = Peq;
            Volume[i] = Vliq;
        }
    }
    CloseIsothermLine(state, Vinit, Vfin);
}

void fillTemperatures(const RunInputs& in, RunState& state) {
    // Point i is at Tinit + i (Tfin - Tinit)/div. From 300 to 400 K with div = 100 the step is 1
    // K; the step is negative when Tfin < Tinit.
    const double step = (in.Tfin - in.Tinit) / static_cast<double>(in.div);  // K
    for (std::size_t i = 0; i < state.Temperature.size(); ++i) {
        state.Temperature[i] = in.Tinit + step * static_cast<double>(i);
    }
}

void isobar(const RunInputs& in, const CubicModel& model, const Substance& s, RunState& state,
            RunProgress* progress) {
    const double P = in.Pin;  // atm
    state.P = P;
    const bool twoPhase = TwoPhasePressure(s, P);
    if (twoPhase) {
        const auto sat = CubicSaturationTemperatureAt(model, criticalOf(s), P);
        if (!sat) {
            FailRun(state, "saturation at P = " + failureNumber(P) + " atm has no temperature that a double can hold");
            return;
        }
        // Teq is the saturation temperature at P, and the saturated volumes are stored at that
        // temperature.
        state.Teq = sat->T;
        setSaturated(state, sat->T, P, sat->saturation.Vliq, sat->saturation.Vgas);
    } else {
        state.Teq = s.Tc;
    }
    const double Teq = state.Teq;  // K
    fillTemperatures(in, state);
    auto& Temperature = state.Temperature;
    auto& Volume = state.Volume;
    const std::size_t n = Temperature.size();
    forEachPoint(n, RootGrain, progress, [&](std::size_t i) {
        const double T = Temperature[i];
        // Each point takes a from its own T. At or below the critical pressure, a point colder
        // than Teq takes the liquid root and the rest take the gas root. Above that pressure every
        // point takes the largest root.
        Volume[i] = rootVolume(model, T, P, CubicAttraction(model, T), !(in.Pin > s.Pc) && T < Teq);
    });
    // The scalar attraction fields report the run's last temperature.
    if (n > 0) setAttraction(state, model, Temperature[n - 1]);
    // The pair that straddles Teq becomes the two ends of the flat segment.
    if (twoPhase)
        PlaceIsobarFlatSegment(state, Teq, !(in.Tfin < in.Tinit));
}

void isochore(const RunInputs& in, const CubicModel& model, const Substance& s, RunState& state,
              RunProgress* progress) {
    fillTemperatures(in, state);
    const std::size_t n = state.Temperature.size();
    const double Vin = in.Vin;  // L/mol
    const CriticalPoint critical = criticalOf(s);
    std::size_t failed = n;  // the lowest point without a saturation pressure
    // char rather than vector<bool>: packed bits would let tasks that write neighbouring indices
    // collide on one word.
    std::vector<char> missing(n, 0);
    forEachPoint(n, SaturationGrain, progress, [&](std::size_t i) {
        const double T = state.Temperature[i];
        // Temperatureeq defaults to the point's own T and is moved to s.Tc only outside the
        // two-phase range.
        state.Temperatureeq[i] = T;
        state.Pressure[i] = CubicPressure(model, T, Vin, CubicAttraction(model, T));
        if (!TwoPhaseTemperature(s, T)) {
            // Above Tc, and above the equation's own critical temperature, the
            // vapour-pressure curve stays at the critical point.
            state.Temperatureeq[i] = s.Tc;
            state.Pressureeq[i] = s.Pc;
            return;
        }
        const auto sat = CubicSaturationAt(model, critical, T);
        if (!sat) {
            // A failed saturation marks its point and leaves NaN in the curve; the run is failed
            // only after the loop ends.
            missing[i] = 1;
            state.Pressureeq[i] = NaN;
            return;
        }
        state.Pressureeq[i] = sat->P;
        // Where Vin lies between the saturated volumes the fluid is two-phase, so the pressure is
        // the saturation pressure, not the equation's loop.
        if (Vin >= sat->Vliq && Vin <= sat->Vgas) state.Pressure[i] = sat->P;
    });
    // The flags are scanned in order after the parallel loop, so the failure reported is at the
    // first index, whatever order the tasks ran in.
    for (std::size_t i = 0; i < n; ++i) {
        if (missing[i]) {
            failed = i;
            break;
        }
    }
    if (failed < n) {
        FailRun(state, "saturation at T = " + failureNumber(state.Temperature[failed]) +
                           " K has no pressure that a double can hold");
    }
    if (n > 0) setAttraction(state, model, state.Temperature[n - 1]);
}

// A value that is not a number fails the run, as the model's runs do.
void failOnNonFinite(int typeSelect, RunState& state) {
    // A finite value passes. The first non-finite one fails the run with its name and value, and
    // returning true stops the remaining checks.
    const auto check = [&](const char* name, double value) {
        if (std::isfinite(value)) return false;
        FailRun(state, std::string("non-finite value: ") + name + " = " + numberText(value) +
                           ": the equation's value there lies outside the range of doubles");
        return true;
    };
    // VP checks Peq and the saturated volumes first, VT checks Teq and the volumes; the || chain
    // stops at the first failure.
    if (typeSelect == VP && (check("Peq", state.Peq) || check("Vliq", state.Vliq) || check("Vgas", state.Vgas))) return;
    if (typeSelect == VT && (check("Teq", state.Teq) || check("Vliq", state.Vliq) || check("Vgas", state.Vgas))) return;
    // names[k] labels arrays[k], so the two lists must keep the same order. Only the arrays this
    // diagram type writes are checked.
    const char* names[] = {"Volume", "Pressure", "Temperature", "Pressureeq", "Temperatureeq"};
    const auto arrays = state.diagramArrays();
    for (int k = 0; k < 5; ++k) {
        if (!writesDiagramArray(typeSelect, k)) continue;
        const auto& values = *arrays[k];
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!std::isfinite(values[i])) {
                FailRun(state, std::string("non-finite value: ") + names[k] + "[" + std::to_string(i) + "] = " +
                                   numberText(values[i]) + ": the equation's value there lies outside the range of doubles");
                return;
            }
        }
    }
}

}  // namespace

CubicModel CubicModelOf(Equation equation, const RunInputs& inputs) {
    return MakeCubicModel(equation, inputs.Tc, inputs.Pc, inputs.w);
}

Substance CubicSubstance(Equation equation, const RunInputs& inputs) {
    const CubicModel model = CubicModelOf(equation, inputs);
    Substance s{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w};
    s.m = model.m;
    s.b = model.b;
    // Vc is this equation's liquid root at the input Tc and Pc, unlike Vcrit, which is its own
    // critical volume. Without a critical point, Tcrit, Pcrit and Vcrit are NaN.
    s.Vc = rootVolume(model, s.Tc, s.Pc, CubicAttraction(model, s.Tc), true);
    const auto critical = CubicCriticalPoint(model);
    s.Tcrit = critical ? critical->T : NaN;
    s.Pcrit = critical ? critical->P : NaN;
    s.Vcrit = critical ? critical->V : NaN;
    return s;
}

std::string CubicInputProblem(Equation equation, const RunInputs& inputs) {
    RunInputs checked = inputs;
    // For TP, Vin is set to the largest double so that the model's checks judge everything but
    // Vin, and the co-volume check below judges Vin instead. For example, with b = 0.05 L/mol a
    // Vin of 0.04 is refused.
    if (checked.TypeSelect == TP) checked.Vin = std::numeric_limits<double>::max();
    if (std::string problem = InputProblem(checked); !problem.empty()) return problem;
    const CubicModel model = CubicModelOf(equation, inputs);
    if (inputs.TypeSelect == TP && !(std::isfinite(inputs.Vin) && inputs.Vin > model.b)) {
        return "Vin = " + numberText(inputs.Vin) + ": must be a number greater than the co-volume b = " +
               numberText(model.b) + " L/mol";
    }
    return {};
}

Family CubicFamilyOf(Equation equation, const RunInputs& base, const std::vector<double>& values) {
    for (double value : values) {
        RunInputs member = base;
        FamilyConstant(member) = value;
        // The first member the equation refuses ends the family, which then has that problem and
        // no members.
        if (std::string problem = CubicInputProblem(equation, member); !problem.empty()) return {{}, problem};
    }
    // Every rival's b is at least the model's, so the model's own check of
    // each member passes now and only its limit on points is left.
    return FamilyOf(base, values);
}

DiagramRun RunCubicDiagram(Equation equation, const RunInputs& inputs, std::ostream& diagnostics,
                           RunProgress* progress) {
    // The model's refusals but for Vin, which the model's run gives with the same line.
    RunInputs checked = inputs;
    if (checked.TypeSelect == TP) checked.Vin = std::numeric_limits<double>::max();
    // Here the failed run and its message come from RunDiagram itself.
    if (!InputProblem(checked).empty()) return RunDiagram(inputs, diagnostics, progress);
    const CubicModel model = CubicModelOf(equation, inputs);
    if (const std::string problem = CubicInputProblem(equation, inputs); !problem.empty()) {
        diagnostics << problem << '\n';
        // A refused run keeps the input substance, since the equation's critical point is never
        // solved for it.
        DiagramRun run{Substance{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w}, RunState(inputs.div)};
        FailRun(run.state, problem);
        return run;
    }
    DiagramRun run{CubicSubstance(equation, inputs), RunState(inputs.div, inputs.TypeSelect)};
    // Only VT and TP count progress, one unit per temperature; the isotherm takes no progress.
    if (progress != nullptr && inputs.TypeSelect != VP) progress->total = run.state.Temperature.size();
    switch (inputs.TypeSelect) {
    case VP: isotherm(inputs, model, run.substance, run.state); break;
    case VT: isobar(inputs, model, run.substance, run.state, progress); break;
    case TP: isochore(inputs, model, run.substance, run.state, progress); break;
    default: break;
    }
    failOnNonFinite(inputs.TypeSelect, run.state);
    if (run.state.ErrorFlag != 0) {
        // This is the run's own message, or a generic line where the failure left none.
        diagnostics << (run.state.ErrorWhere.empty() ? std::string("the run failed") : run.state.ErrorWhere) << '\n';
    }
    return run;
}

CubicOverlays CubicOverlaysOf(Equation equation, int typeSelect, const DiagramRun& run, int points) {
    const Substance& s = run.substance;
    const RunState& state = run.state;
    const CubicModel model = MakeCubicModel(equation, s.Tc, s.Pc, s.w);
    CubicOverlays out;
    // The envelope is rebuilt from the substance's Tc, Pc and w and cut at the diagram's volume
    // limit. The loop needs the envelope's critical point and is drawn only on an isotherm below
    // s.Tc.
    out.envelope = CubicPhaseEnvelope(model, points, DiagramVolumeLimit(typeSelect, state));
    if (typeSelect == VP && out.envelope && state.T < s.Tc) {
        out.loop = CubicIsothermLoop(model, out.envelope->critical, state.T, state.Peq, state.Vliq, state.Vgas, points);
    }
    return out;
}
