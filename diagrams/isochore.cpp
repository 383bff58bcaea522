// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <utility>

#include "diagrams.h"
#include "grid_points.h"
#include "peng_robinson.h"
#include "saturation.h"
#include "temperature_grid.h"

namespace {

// Both points at grid temperature i: the isochore and the vapour-pressure
// curve. `work` takes the working values of the point; `arrays` the results.
void isochorePoint(const RunInputs& inputs, const Substance& substance, RunState& arrays, RunState& work,
                   std::size_t i) {
    const double Vin = inputs.Vin;  // L/mol
    work.T = arrays.Temperature[i];
    const double T = work.T;  // K
    arrays.Temperatureeq[i] = T;
    SetAttraction(work, substance, T);
    arrays.Pressure[i] = EosPressure(substance, T, Vin, work.a);
    if (T < substance.Tc) {
        SatPressure(substance, work, T, DiagramSatTolerance);
        work.Peq = work.P;
        arrays.Pressureeq[i] = work.Peq;
        if (Vin >= work.Vliq && Vin <= work.Vgas) {
            arrays.Pressure[i] = work.Peq;
        }
    } else {
        // Above Tc the vapour-pressure curve stays at the critical point.
        arrays.Temperatureeq[i] = substance.Tc;
        arrays.Pressureeq[i] = substance.Pc;
    }
}

// Points i and j as isochorePoint gives them; below Tc their saturation
// searches run side by side.
void isochorePair(const RunInputs& inputs, const Substance& substance, RunState& arrays, RunState& work1,
                  RunState& work2, std::size_t i, std::size_t j) {
    if (!(arrays.Temperature[i] < substance.Tc && arrays.Temperature[j] < substance.Tc)) {
        isochorePoint(inputs, substance, arrays, work1, i);
        isochorePoint(inputs, substance, arrays, work2, j);
        return;
    }
    const double Vin = inputs.Vin;  // L/mol
    for (auto [k, work] : {std::pair<std::size_t, RunState*>{i, &work1}, {j, &work2}}) {
        work->T = arrays.Temperature[k];
        arrays.Temperatureeq[k] = work->T;
        SetAttraction(*work, substance, work->T);
        arrays.Pressure[k] = EosPressure(substance, work->T, Vin, work->a);
    }
    SatPressureTwice(substance, work1, work1.T, work2, work2.T, DiagramSatTolerance);
    for (auto [k, work] : {std::pair<std::size_t, RunState*>{i, &work1}, {j, &work2}}) {
        work->Peq = work->P;
        arrays.Pressureeq[k] = work->Peq;
        if (Vin >= work->Vliq && Vin <= work->Vgas) {
            arrays.Pressure[k] = work->Peq;
        }
    }
}

}  // namespace

void ComputeIsochore(const RunInputs& inputs, const Substance& substance, RunState& state,
                     RunProgress* progress) {
    FillTemperatureGrid(inputs, state);
    const std::size_t n = state.Temperature.size();
    const auto point = [&](std::size_t i, RunState& work) { isochorePoint(inputs, substance, state, work, i); };
    const auto pair = [&](std::size_t i, std::size_t j, RunState& work1, RunState& work2) {
        isochorePair(inputs, substance, state, work1, work2, i, j);
    };
    // Each point runs a whole saturation search: two points per task are not too fine.
    const std::size_t failed = ForEachGridPair(n, 2, progress, point, pair);
    FailAtGridPoint(state, failed, n, point);

    // The run's working values end as a point-by-point pass leaves them: those
    // of the last point below Tc, then T, Tr, al and a of the last point.
    std::size_t lastBelow = n;
    for (std::size_t i = n; i-- > 0;) {
        if (state.Temperature[i] < substance.Tc) {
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
