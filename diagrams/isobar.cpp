// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "diagrams.h"
#include "grid_points.h"
#include "peng_robinson.h"
#include "root_solver.h"
#include "saturation.h"
#include "temperature_grid.h"

void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state,
                   RunProgress* progress) {
    const double Pin = inputs.Pin;  // atm
    const double Pc = substance.Pc;
    state.P = Pin;
    // Between the model's own critical pressure and Pc there are no two
    // phases either: such an isobar is drawn as one above Pc.
    const bool twoPhase = TwoPhasePressure(substance, Pin);
    if (twoPhase) {
        // From here on the isobar is computed at the search's saturation
        // pressure, so that Teq, Vliq and Vgas hold on it.
        SatTemperature(substance, state, Pin);
    } else {
        state.Teq = substance.Tc;
    }
    const double P = state.P;      // atm
    const double Teq = state.Teq;  // K

    FillTemperatureGrid(inputs, state);
    auto& Temperature = state.Temperature;
    auto& Volume = state.Volume;
    const std::size_t n = Temperature.size();
    // The coefficients and the start value of point i, in `work`.
    const auto prepare = [&](std::size_t i, RunState& work) {
        work.T = Temperature[i];
        work.P = P;
        const double T = work.T;
        SetCoefficients(work, substance, T, P);
        if (Pin > Pc) {
            work.Ztemp = EqSolver::GasStart;
        } else if (T < Teq) {
            work.Ztemp = EqSolver::LiquidStart;
        } else {
            work.Ztemp = EqSolver::GasStart;
        }
    };
    // The root of point i's start value, also where the iteration misses it.
    const auto wanted = [&](RunState& work, const RootOutcome& root) {
        return RecordRoot(work, WantedRoot(work, Coefficient::ParamB(substance, work.T, P), root));
    };
    const auto point = [&](std::size_t i, RunState& work) {
        prepare(i, work);
        work.Z = wanted(work, SolveOne(work, work.Ztemp));
        Volume[i] = work.Z * R * work.T / P;
    };
    // Neighbours' roots are iterated side by side.
    const auto group = [&](std::size_t i, std::size_t m, RunState* const* works) {
        double starts[MaxChains];
        for (std::size_t k = 0; k < m; ++k) {
            prepare(i + k, *works[k]);
            starts[k] = works[k]->Ztemp;
        }
        RootOutcome roots[MaxChains];
        SolveMany(works, starts, static_cast<int>(m), roots);
        for (std::size_t k = 0; k < m; ++k) {
            RunState& work = *works[k];
            work.Z = wanted(work, roots[k]);
            Volume[i + k] = work.Z * R * work.T / P;
        }
    };
    // A point is one root: tasks of a few thousand keep the scheduling cheap.
    const std::size_t failed = ForEachGridGroup<MaxChains>(n, 4096, progress, group);
    FailAtGridPoint(state, failed, n, point);
    // The working values end as those of the last point.
    if (n > 0) {
        point(n - 1, state);
    }

    if (twoPhase)
        PlaceIsobarFlatSegment(state, Teq, !(inputs.Tfin < inputs.Tinit));
}

void PlaceIsobarFlatSegment(RunState& state, double Teq, bool rising) {
    auto& Temperature = state.Temperature;
    auto& Volume = state.Volume;
    const std::size_t n = Volume.size();
    if (rising) {
        // On a rising grid the pair that straddles Teq becomes the two ends of
        // the flat segment; a replaced pair never matches again.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (Temperature[i] < Teq && Temperature[i + 1] >= Teq) {
                Temperature[i] = Teq;
                Temperature[i + 1] = Teq;
                Volume[i] = state.Vliq;
                Volume[i + 1] = state.Vgas;
            }
        }
    } else {
        // A falling grid gets the same pair, mirrored: the gas branch comes
        // first and the segment runs from Vgas back to Vliq.
        for (std::size_t j = n; j-- > 1;) {
            if (Temperature[j] < Teq && Temperature[j - 1] >= Teq) {
                Temperature[j] = Teq;
                Temperature[j - 1] = Teq;
                Volume[j] = state.Vliq;
                Volume[j - 1] = state.Vgas;
            }
        }
    }
}

void ComputeIsobar(const RunInputs& inputs, const Substance& substance, RunState& state) {
    ComputeIsobar(inputs, substance, state, nullptr);
}
