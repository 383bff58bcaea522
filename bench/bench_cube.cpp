// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "cube.h"

namespace {

// Compressibility factors as the root solver meets them: 1e-4 to 1e3.
std::vector<double> solverValues() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(-13.3, 10);
    std::vector<double> z(4096);
    for (double& x : z) x = std::exp2(exponent(rng));
    return z;
}

template <double (*F)(double)>
void cubes(benchmark::State& bench) {
    const std::vector<double> z = solverValues();
    for (auto _ : bench) {
        double sum = 0;
        for (double x : z) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long>(z.size()));
}

double powCube(double x) { return std::pow(x, 3.0); }

// The loop compiled for a processor with fused multiply-adds, as the root solver uses it there.
[[gnu::target("fma")]] void cubesFma(benchmark::State& bench) {
    const std::vector<double> z = solverValues();
    for (auto _ : bench) {
        double sum = 0;
        for (double x : z) sum += CubeWith<true>(x);
        benchmark::DoNotOptimize(sum);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long>(z.size()));
}

BENCHMARK(cubes<powCube>)->Name("BM_Cube/pow");
BENCHMARK(cubes<Cube>)->Name("BM_Cube/exact");
BENCHMARK(cubesFma)->Name("BM_Cube/exact_fma");

}  // namespace
