// SPDX-License-Identifier: GPL-3.0-or-later
// A run of each rival equation against the model's own run on the same
// grid: the target is at most twice the model's time.

#include <benchmark/benchmark.h>

#include <sstream>

#include "equation_runs.h"

namespace {

RunInputs methane(int type, WholeNumber div) {
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "methane";
    in.Tc = 190.6;  // K
    in.Pc = 45.4;   // atm
    in.w = 0.011;
    in.Tin = 171.5;   // K, 0.9 Tc
    in.Pinit = 5;     // atm
    in.Pfin = 60;     // atm
    in.Pin = 20;      // atm
    in.Vin = 0.1;     // L/mol
    in.Tinit = 100;   // K
    in.Tfin = 300;    // K
    in.div = div;
    return in;
}

void run(benchmark::State& bench, Equation equation, int type, WholeNumber div) {
    const RunInputs in = methane(type, div);
    for (auto _ : bench) {
        std::ostringstream diagnostics;
        DiagramRun r = RunEquationDiagram(equation, in, diagnostics);
        benchmark::DoNotOptimize(r.state.ErrorFlag);
    }
    bench.SetItemsProcessed(bench.iterations() * (div + 1));
}

void registerAll() {
    struct Grid {
        int type;
        const char* name;
        WholeNumber div;
    };
    // V-P and V-T as the desktop draws them; T-P with a saturation per point.
    const Grid grids[] = {{VP, "V-P", 100000}, {VT, "V-T", 100000}, {TP, "T-P", 2000}};
    for (const Grid& g : grids) {
        for (Equation e : AllEquations) {
            benchmark::RegisterBenchmark((std::string("BM_Equation/") + g.name + "/" + EquationKey(e)).c_str(),
                                         [e, g](benchmark::State& s) { run(s, e, g.type, g.div); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

const int registered = (registerAll(), 0);

}  // namespace
