// The closest-approach forecast of run start against a plain scan of the
// pair's distance measured in the same run: the same number of position
// pairs the forecast samples, without its step rule or refinement. Also the
// two shared references (one sine, one Kepler solution).
#include <benchmark/benchmark.h>

#include "baselines.h"

#include "core/calendar.h"
#include "core/forecast.h"
#include "core/state.h"

namespace {

struct Model {
    Model() { PrepareModel(); }
};

double Start() { return GD2JD2(2026, 1, 1, 0, 0, 0, 1); }

void BM_Forecast(benchmark::State &state)
{
    static Model model;
    const OrbitElements a = ElementsOf(static_cast<int>(state.range(0)));
    const OrbitElements b = ElementsOf(static_cast<int>(state.range(1)));
    const double start = Start();
    for (auto _ : state) {
        ApproachForecast f = ForecastApproaches(a, b, start);
        benchmark::DoNotOptimize(f);
    }
}
// Uranus–Neptune (the slowest pair, its next approach beyond the century),
// Earth–Mars, and Mercury–Venus (the fastest pair of planets).
BENCHMARK(BM_Forecast)->Args({7, 8})->Args({3, 4})->Args({1, 2})->Unit(benchmark::kMicrosecond);

// The baseline: a distance scan over the same century in equal steps, as
// many position pairs as given.
void BM_DistanceScan(benchmark::State &state)
{
    static Model model;
    const OrbitElements a = ElementsOf(3), b = ElementsOf(4);
    const double start = Start();
    const long samples = state.range(0);
    const double step = 100 * YEAR_DAYS / samples;
    for (auto _ : state) {
        double least = HUGE_VAL;
        for (long n = 0; n < samples; ++n) {
            double pa[3], pb[3];
            PositionAt(a, start + n * step, pa);
            PositionAt(b, start + n * step, pb);
            const double d = (pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                (pa[2] - pb[2]) * (pa[2] - pb[2]);
            least = std::min(least, d);
        }
        benchmark::DoNotOptimize(least);
    }
}
BENCHMARK(BM_DistanceScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
