// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "diagrams.h"
#include "peng_robinson.h"
#include "root_solver.h"
#include "saturation.h"

namespace {

// Molar volume (L/mol) of the root at (T, P) that the start value picks.
double rootVolume(const Substance& substance, RunState& state, double T, double P, double start) {
    state.P = P;
    state.Ztemp = start;
    SetCoefficients(state, substance, T, P);
    state.Z = RecordRoot(state, WantedRoot(state, Coefficient::ParamB(substance, T, P), SolveOne(state, start)));
    return R * T * state.Z / P;
}

}  // namespace

void ComputeIsotherm(const RunInputs& inputs, const Substance& substance, RunState& state) {
    state.T = inputs.Tin;
    const double T = state.T;  // K
    SetAttraction(state, substance, T);

    // Between the model's own critical temperature and Tc there are no two
    // phases either: such an isotherm is drawn as one above Tc.
    if (TwoPhaseTemperature(substance, T)) {
        SatPressure(substance, state, T, DiagramSatTolerance);
        state.Peq = state.P;
    } else {
        state.Peq = substance.Pc;
    }
    const double Peq = state.Peq;  // atm

    // At exactly Peq the final pressure takes the liquid root, the initial one the gas root.
    const double Vinit = rootVolume(substance, state, T, inputs.Pfin,
                                    inputs.Pfin >= Peq ? EqSolver::LiquidStart : EqSolver::GasStart);
    const double Vfin = rootVolume(substance, state, T, inputs.Pinit,
                                   inputs.Pinit > Peq ? EqSolver::LiquidStart : EqSolver::GasStart);

    auto& Volume = state.Volume;
    auto& Pressure = state.Pressure;
    const std::size_t n = Volume.size();
    const double step = (Vfin - Vinit) / static_cast<double>(inputs.div);  // L/mol
    const double a = state.a;  // L^2 atm/mol^2
    const double Vliq = state.Vliq;
    const double Vgas = state.Vgas;
    // Each point on its own; inside the two-phase band the curve is the line
    // at Peq: every band point goes to the saturated liquid ...
    const auto points = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Volume[i] = Vinit + step * static_cast<double>(i);
            Pressure[i] = EosPressure(substance, T, Volume[i], a);
            if (Vliq <= Volume[i] && Volume[i] < Vgas) {
                Pressure[i] = Peq;
                Volume[i] = Vliq;
            }
        }
    };
    constexpr std::size_t Block = 65536;  // points per task; fewer are not worth a thread
    if (n <= Block) {
        points(0, n);
    } else {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, Block),
                          [&](const tbb::blocked_range<std::size_t>& r) { points(r.begin(), r.end()); });
    }
    // ... and the band point next to the gas branch to the saturated gas, which
    // closes the line: the last one on a grid of rising or equal volumes, the
    // first one where the volumes fall (Pinit above Pfin).
    CloseIsothermLine(state, Vinit, Vfin);
}

void CloseIsothermLine(RunState& state, double Vinit, double Vfin) {
    auto& Volume = state.Volume;
    const std::size_t n = Volume.size();
    const double Vliq = state.Vliq, Vgas = state.Vgas;  // L/mol
    const auto closesLine = [&](std::size_t i) {
        if (Vliq <= Volume[i] && Volume[i] <= Vgas) {
            Volume[i] = Vgas;
            return true;
        }
        return false;
    };
    if (Vfin < Vinit) {
        for (std::size_t i = 0; i < n && !closesLine(i); ++i) {
        }
    } else {
        for (std::size_t i = n; i-- > 0 && !closesLine(i);) {
        }
    }
}
