// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "diagrams.h"
#include "grid_points.h"
#include "peng_robinson.h"
#include "saturation.h"
#include "temperature_grid.h"

namespace {

// What the points at grid temperature i (the isochore and the vapour-pressure
// curve) take before a saturation search; true when they need one, below Tc.
// `work` takes the working values of the point; `arrays` the results.
bool isochoreBeforeSearch(const RunInputs& inputs, const Substance& substance, RunState& arrays, RunState& work,
                          std::size_t i) {
    const double Vin = inputs.Vin;  // L/mol
    work.T = arrays.Temperature[i];
    const double T = work.T;  // K
    arrays.Temperatureeq[i] = T;
    SetAttraction(work, substance, T);
    arrays.Pressure[i] = EosPressure(substance, T, Vin, work.a);
    if (TwoPhaseTemperature(substance, T)) return true;
    // Above Tc, and between the model's own critical temperature and Tc, the
    // vapour-pressure curve stays at the critical point.
    arrays.Temperatureeq[i] = substance.Tc;
    arrays.Pressureeq[i] = substance.Pc;
    return false;
}

// ... and what they take from the search's result in `work`.
void isochoreAfterSearch(const RunInputs& inputs, RunState& arrays, RunState& work, std::size_t i) {
    const double Vin = inputs.Vin;  // L/mol
    work.Peq = work.P;
    arrays.Pressureeq[i] = work.Peq;
    if (Vin >= work.Vliq && Vin <= work.Vgas) {
        arrays.Pressure[i] = work.Peq;
    }
}

void isochorePoint(const RunInputs& inputs, const Substance& substance, RunState& arrays, RunState& work,
                   std::size_t i) {
    if (isochoreBeforeSearch(inputs, substance, arrays, work, i)) {
        SatPressure(substance, work, work.T, DiagramSatTolerance);
        isochoreAfterSearch(inputs, arrays, work, i);
    }
}

// Points i to i + m - 1 as isochorePoint gives them; the saturation searches
// of those below Tc run side by side.
void isochoreGroup(const RunInputs& inputs, const Substance& substance, RunState& arrays, std::size_t i,
                   std::size_t m, RunState* const* works) {
    RunState* searching[MaxSatPressures];
    double Ts[MaxSatPressures];  // K
    std::size_t index[MaxSatPressures];
    int count = 0;
    for (std::size_t k = 0; k < m; ++k) {
        if (!isochoreBeforeSearch(inputs, substance, arrays, *works[k], i + k)) continue;
        searching[count] = works[k];
        Ts[count] = works[k]->T;
        index[count] = i + k;
        ++count;
    }
    SatPressureMany(substance, searching, Ts, count, DiagramSatTolerance);
    for (int c = 0; c < count; ++c) isochoreAfterSearch(inputs, arrays, *searching[c], index[c]);
}

}  // namespace

void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state,
                     RunProgress* progress) {
    FillTemperatureGrid(inputs, state);
    const std::size_t n = state.Temperature.size();
    const auto point = [&](std::size_t i, RunState& work) { isochorePoint(inputs, substance, state, work, i); };
    const auto group = [&](std::size_t i, std::size_t m, RunState* const* works) {
        isochoreGroup(inputs, substance, state, i, m, works);
    };
    // Each point runs a whole saturation search: one group per task is not too fine.
    const std::size_t failed = ForEachGridGroup<MaxSatPressures>(n, MaxSatPressures, progress, group);
    FailAtGridPoint(state, failed, n, point);

    // The run's working values end as a point-by-point pass leaves them: those
    // of the last point below Tc, then T, Tr, al and a of the last point.
    std::size_t lastBelow = n;
    for (std::size_t i = n; i-- > 0;) {
        if (TwoPhaseTemperature(substance, state.Temperature[i])) {
            lastBelow = i;
            break;
        }
    }
    if (lastBelow < n) {
        isochorePoint(inputs, substance, state, state, lastBelow);
    }
    if (n > 0 && lastBelow != n - 1) {
        state.T = state.Temperature[n - 1];
        SetAttraction(state, substance, state.T);
    }
}

void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state) {
    ComputeIsochore(inputs, substance, state, nullptr);
}
