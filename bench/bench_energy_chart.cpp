// SPDX-License-Identifier: GPL-3.0-or-later
// A P-h chart with every default isoline: its computation alone, and the
// whole process that writes the 400 dpi figure (to set beside the time a
// plotting script takes to draw the same lines from the JSON).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "energy_diagram.h"
#include "substance_library.h"

namespace {

void PressureEnthalpyComputation(benchmark::State& state) {
    const Compound* c = SubstanceLibrary::builtin().byName("Propane");
    const CubicModel m = MakeCubicModel(Equation::PengRobinson, c->Tc, c->Pc, c->w);
    const EnergyModel e = *MakeEnergyModel(m, *c->idealGasCp, 0, Reference::Ideal, 0).energy;
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    for (auto _ : state) {
        auto d = ComputeEnergyDiagram(e, {EnergyChart::PH, NaN, NaN, NaN, NaN, {}, {}, {}});
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(PressureEnthalpyComputation)->Unit(benchmark::kMillisecond);

#ifdef BAROVANE_CLI
void PressureEnthalpyFigureProcess(benchmark::State& state) {
    const std::string command = std::string(BAROVANE_CLI) +
                                " --type P-h --substance propane --units eur --figure /tmp/barovane_bench_ph.png";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("barovane-cli failed");
    }
    std::remove("/tmp/barovane_bench_ph.png");
}
BENCHMARK(PressureEnthalpyFigureProcess)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
