// The close-approach finder: a pair over a century (against the run's
// forecast of the same pair, measured in the same run), the shipped
// catalogue against the Earth on one and two threads, and a generated
// catalogue of a million bodies against the Earth over ten years, with the
// peak memory of the process.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "baselines.h"
#include "benchmain.h"

#include "core/approach.h"
#include "core/calendar.h"
#include "core/datafiles.h"
#include "core/forecast.h"
#include "core/planettable.h"
#include "core/smallbodies.h"
#include "core/state.h"

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <map>
#include <random>
#include <string>

namespace {

double Jd(int y) { return GD2JD2(static_cast<int16_t>(y), 1, 1, 0, 0, 0, 1); }

struct Model {
    Model()
    {
        PrepareModel();
        QString error;
        loaded = ReadElementCatalogue(QStringLiteral("ast_com.csv"), error);
        table = CatalogueElementsTable();
    }
    bool loaded = false;
    std::vector<OrbitElements> table;
};
Model &TheModel()
{
    static Model model;
    return model;
}

ApproachBody Planet(int k) { return {QString(), ElementsOf(k), k}; }

// The baseline: the run's forecast of the same pair from the same instant
// (its next approach and the closest within a century).
void BM_Forecast(benchmark::State &state)
{
    TheModel();
    const OrbitElements a = ElementsOf(static_cast<int>(state.range(0))),
                        b = ElementsOf(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ApproachForecast f = ForecastApproaches(a, b, Jd(2026));
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_Forecast)->Args({3, 4})->Args({1, 2})->Unit(benchmark::kMillisecond);

// Every approach of a pair over 2026–2126.
void BM_Pair(benchmark::State &state)
{
    TheModel();
    const ApproachBody a = Planet(static_cast<int>(state.range(0))), b = Planet(static_cast<int>(state.range(1)));
    size_t found = 0;
    for (auto _ : state) {
        const auto got = PairApproaches(a, b, Jd(2026), Jd(2126));
        found = got.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["approaches"] = static_cast<double>(found);
}
BENCHMARK(BM_Pair)->Args({3, 4})->Args({1, 2})->Unit(benchmark::kMillisecond);

// The Earth and 1P/Halley over 2026–2126 by the precise model: the comet's
// path integrated under the planets (once: the path is stored, as a run
// stores it) and searched by the forecast's sampling; CPU time.
void BM_PrecisePair(benchmark::State &state)
{
    Model &m = TheModel();
    const int32_t r = CatalogueRecordNamed(QStringLiteral("1P/Halley"));
    if (!m.loaded || r == 0) {
        state.SkipWithError("1P/Halley is not in ast_com.csv");
        return;
    }
    ApproachBody halley{QStringLiteral("1P/Halley"), m.table[static_cast<size_t>(r - 1)], 0};
    halley.path = SmallBodyTrajectoryFor(halley.el, Jd(2026) - 2, Jd(2126) + 2);
    size_t found = 0;
    for (auto _ : state) {
        const auto got = PairApproaches(Planet(3), halley, Jd(2026), Jd(2126), 0, PreciseSource());
        found = got.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["approaches"] = static_cast<double>(found);
}
BENCHMARK(BM_PrecisePair)->Unit(benchmark::kMillisecond);

// Every approach of two planets over 2026–2126 by the precise model, as
// `--approaches … --precise` searches them. The third argument says where
// the planets' positions come from: 2 the theory at every instant (the
// search before the fitted pieces), 1 the pieces all fitted within the
// search, 3 the same with the Earth's read from the build's file of pieces
// (the first search of a process), 0 the pieces kept from an earlier search.
void BM_PrecisePlanets(benchmark::State &state)
{
    TheModel();
    const ApproachBody a = Planet(static_cast<int>(state.range(0))), b = Planet(static_cast<int>(state.range(1)));
    const int64_t from = state.range(2);
    SetPlanetTableUsed(from != 2);
    SetPlanetPiecesFile(from == 1 ? "" : PLAVORIA_WORKDIR "/earth-pieces.bin");
    if (from == 0) PairApproaches(a, b, Jd(2026), Jd(2126), 0, PreciseSource());
    size_t found = 0;
    for (auto _ : state) {
        if (from == 1 || from == 3) {
            state.PauseTiming();
            ForgetPlanetTable();
            state.ResumeTiming();
        }
        const auto got = PairApproaches(a, b, Jd(2026), Jd(2126), 0, PreciseSource());
        found = got.size();
        benchmark::DoNotOptimize(found);
    }
    SetPlanetTableUsed(true);
    SetPlanetPiecesFile(PLAVORIA_WORKDIR "/earth-pieces.bin");
    state.counters["approaches"] = static_cast<double>(found);
}
BENCHMARK(BM_PrecisePlanets)
    ->Args({3, 4, 2})
    ->Args({3, 4, 1})
    ->Args({3, 4, 3})
    ->Args({3, 4, 0})
    ->Args({1, 2, 2})
    ->Args({1, 2, 1})
    ->Args({1, 2, 3})
    ->Args({1, 2, 0})
    ->Unit(benchmark::kMillisecond);

// A list against the Earth; counts what passed the orbit test and what was found.
void SearchList(benchmark::State &state, const std::vector<OrbitElements> &list, double from, double to, int threads,
                const ApproachSource &source = ElementsSource())
{
    ListSearchOptions o;
    o.from_jd = from;
    o.to_jd = to;
    o.within_au = 0.05;
    o.threads = threads;
    o.source = &source;
    std::atomic<int64_t> found{0};
    ListSearchProgress progress;
    for (auto _ : state) {
        found = 0;
        progress.done = 0;
        progress.passed = 0;
        SearchListAgainst(
            Planet(3), static_cast<int64_t>(list.size()),
            [&](int64_t n, OrbitElements &el) {
                el = list[static_cast<size_t>(n)];
                return true;
            },
            o, [&](const std::vector<ApproachFound> &got) { found += static_cast<int64_t>(got.size()); }, {},
            &progress);
    }
    state.counters["bodies"] = static_cast<double>(list.size());
    state.counters["passed"] = static_cast<double>(progress.passed.load());
    state.counters["approaches"] = static_cast<double>(found.load());
}

void BM_ShippedCatalogue(benchmark::State &state)
{
    Model &m = TheModel();
    if (!m.loaded) {
        state.SkipWithError("ast_com.csv could not be read");
        return;
    }
    SearchList(state, m.table, Jd(2026), Jd(2126), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ShippedCatalogue)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same by the precise model: every body kept integrated under the
// planets over the century and searched on its path; wall time.
void BM_PreciseCatalogue(benchmark::State &state)
{
    Model &m = TheModel();
    if (!m.loaded) {
        state.SkipWithError("ast_com.csv could not be read");
        return;
    }
    SearchList(state, m.table, Jd(2026), Jd(2126), static_cast<int>(state.range(0)), PreciseSource());
}
BENCHMARK(BM_PreciseCatalogue)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A million bodies drawn with a fixed seed in the proportions of the known
// small bodies: mostly the main belt, some Hildas and Trojans, Mars
// crossers, near-Earth bodies and comets.
std::vector<OrbitElements> GeneratedCatalogue(size_t count)
{
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> normal(0, 1);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    std::vector<OrbitElements> list(count);
    for (OrbitElements &el : list) {
        const double kind = unit(random);
        double a, e, i;
        if (kind < 0.90) {  // main belt
            a = uniform(2.1, 3.3);
            e = std::clamp(0.14 + 0.07 * normal(random), 0.0, 0.4);
            i = std::fabs(9 * normal(random));
        } else if (kind < 0.95) {  // Hildas, Trojans
            a = uniform(3.3, 5.3);
            e = uniform(0, 0.25);
            i = std::fabs(12 * normal(random));
        } else if (kind < 0.98) {  // Mars crossers
            a = uniform(1.6, 2.6);
            e = uniform(0.2, 0.5);
            i = std::fabs(12 * normal(random));
        } else if (kind < 0.995) {  // near-Earth bodies: perihelion inside 1.3 AU
            a = uniform(0.8, 3.0);
            e = std::clamp(1 - uniform(0.3, 1.3) / a, 0.0, 0.95);
            i = std::fabs(12 * normal(random));
        } else {  // comets
            a = uniform(3, 30);
            e = uniform(0.5, 0.97);
            i = uniform(0, 60);
        }
        el.a_au = a;
        el.e = e;
        el.i_deg = std::min(i, 170.0);
        el.node_deg = uniform(0, 360);
        el.peri_arg_deg = uniform(0, 360);
        el.mean_anomaly_deg = uniform(0, 360);
        el.epoch_jd = 2460800.5;
        el.period_ratio = std::pow(a, 1.5) * 365.25 / YEAR_DAYS;
    }
    return list;
}

void BM_MillionBodies(benchmark::State &state)
{
    TheModel();
    static const std::vector<OrbitElements> list = GeneratedCatalogue(1000000);
    SearchList(state, list, Jd(2026), Jd(2036), static_cast<int>(state.range(0)));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_MillionBodies)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The finder's same-run ratios.
class ApproachRatios : public RatioReporter {
    void printRatios() override
    {
        std::printf("\nSame-run ratios\n");
        printRatio("Earth-Mars, every approach / the forecast", "BM_Pair/3/4", "BM_Forecast/3/4");
        printRatio("Mercury-Venus, every approach / the forecast", "BM_Pair/1/2", "BM_Forecast/1/2");
        printRatio("shipped catalogue, 1 thread / 2 threads", "BM_ShippedCatalogue/1", "BM_ShippedCatalogue/2");
        printRatio("Earth-Halley precise / Earth-Mars forecast", "BM_PrecisePair", "BM_Forecast/3/4");
        // Each pair by the precise model: the theory asked at every instant,
        // the pieces built within the search, the Earth's read from the
        // build's file, the pieces kept (the last argument of the benchmark).
        for (const auto &[pair, args] : {std::pair<std::string, std::string>{"Earth-Mars", "3/4"},
                                         std::pair<std::string, std::string>{"Mercury-Venus", "1/2"}}) {
            const std::string precise = "BM_PrecisePlanets/" + args + "/", elements = "BM_Pair/" + args;
            const auto line = [&](const std::string &what, const std::string &x, const std::string &base) {
                printRatio((pair + " precise" + what).c_str(), x, base);
            };
            line(": theory / pieces built", precise + "2", precise + "1");
            line(": pieces built / Earth's from the file", precise + "1", precise + "3");
            line(" (Earth's pieces from the file) / elements", precise + "3", elements);
            line(": theory / pieces kept", precise + "2", precise + "0");
            line(" (pieces built) / elements", precise + "1", elements);
            line(" (pieces kept) / elements", precise + "0", elements);
        }
        printRatio("shipped catalogue precise / elements (2 threads)", "BM_PreciseCatalogue/2",
                   "BM_ShippedCatalogue/2");
        printRatio("shipped catalogue (2 threads) / Earth-Mars forecast", "BM_ShippedCatalogue/2", "BM_Forecast/3/4");
        printRatio("a million bodies (2 threads) / Earth-Mars forecast", "BM_MillionBodies/2", "BM_Forecast/3/4");
    }
};

}  // namespace

int main(int argc, char **argv)
{
    UseWorkingFolder({"ast_com.csv"});
    ApproachRatios reporter;
    return RunWithRatios(reporter, argc, argv);
}
