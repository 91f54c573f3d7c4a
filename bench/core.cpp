// Cost of the per-tick core work against one std::sin call measured in the
// same run: Kepler's equation (30 Newton steps), a position from elements,
// and one display pattern.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "baselines.h"

#include <cmath>

#include "core/numfmt.h"
#include "core/orbit.h"

namespace {

void BM_OrbitSet(benchmark::State &state)
{
    double E = 251.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(E);
        double x, y, z;
        OrbitSet(1.849, 49.527, 286.58, 0.0934, 1.5237, E, x, y, z);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_OrbitSet);

void BM_format_number(benchmark::State &state)
{
    const QString pattern = QStringLiteral("##0.000");
    double v = 1.523712345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        QString s = format_number(v, pattern);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_format_number);

}  // namespace

int main(int argc, char **argv) { return RunBenchmarks(argc, argv); }
