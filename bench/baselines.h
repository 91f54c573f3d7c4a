// The two references that every benchmark program measures in the same run,
// so its figures can be read as ratios: one sine, and one solution of
// Kepler's equation (the program's most repeated piece of arithmetic).
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/orbit.h"

inline void BM_Sin(benchmark::State &state)
{
    double x = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        double r = std::sin(x);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Sin);

inline void BM_M2E_set(benchmark::State &state)
{
    double M0 = 239.735;  // Mars at the planets' epoch
    for (auto _ : state) {
        benchmark::DoNotOptimize(M0);
        double M = M0;
        double E = M2E_set(M, 0.0934);
        benchmark::DoNotOptimize(E);
    }
}
BENCHMARK(BM_M2E_set);
