// The finder and the precise forecast as users run them against the same work
// in a clean process, measured in the same run: first in this process before
// any toolkit code has run, then after it has made a QApplication and read
// its arguments with QCommandLineParser, with strings hashed before every
// round as the window thread hashes them between events. The ratio shows
// what the toolkit's state costs the numeric code (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "core/approach.h"
#include "core/calendar.h"
#include "core/forecast.h"
#include "core/planettable.h"
#include "core/state.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

double Jd(int y) { return GD2JD2(static_cast<int16_t>(y), 1, 1, 0, 0, 0, 1); }

int g_argc = 0;
char **g_argv = nullptr;

// The toolkit as the program starts it: an application, its arguments read.
void StartToolkit()
{
    static std::unique_ptr<QApplication> app;
    if (app) return;
    app = std::make_unique<QApplication>(g_argc, g_argv);
    QCommandLineParser parser;
    parser.addOptions({QCommandLineOption(QStringLiteral("precise")),
                       QCommandLineOption(QStringLiteral("start"), QString(), QStringLiteral("date"))});
    parser.parse({QStringLiteral("plavoria"), QStringLiteral("--precise"), QStringLiteral("--start=2026-01-01")});
}

// What the window thread does between two searches: strings hashed.
void HashStrings()
{
    QHash<QString, int> seen;
    for (int n = 0; n < 16; ++n) seen.insert(QStringLiteral("天体%1").arg(n), n);
    benchmark::DoNotOptimize(seen);
}

void Pair(benchmark::State &state, bool asRun)
{
    if (asRun) StartToolkit();
    PrepareModel();
    const ApproachBody a{QString(), ElementsOf(static_cast<int>(state.range(0))), static_cast<int>(state.range(0))};
    const ApproachBody b{QString(), ElementsOf(static_cast<int>(state.range(1))), static_cast<int>(state.range(1))};
    for (auto _ : state) {
        if (asRun) HashStrings();
        benchmark::DoNotOptimize(PairApproaches(a, b, Jd(2026), Jd(2126)));
    }
}

void Precise(benchmark::State &state, bool asRun)
{
    if (asRun) StartToolkit();
    PrepareModel();
    const int ka = static_cast<int>(state.range(0)), kb = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Every round fits the planets' pieces afresh, as the first forecast
        // of a process does: a clean round would otherwise leave them ready
        // for the rounds as users run it.
        state.PauseTiming();
        ForgetPlanetTable();
        state.ResumeTiming();
        if (asRun) HashStrings();
        benchmark::DoNotOptimize(PreciseForecast(ka, ElementsOf(ka), kb, ElementsOf(kb), Jd(2026)));
    }
}

// Registered in this order and run in it: the clean figures come first.
void BM_Clean_Pair(benchmark::State &state) { Pair(state, false); }
void BM_Clean_Precise(benchmark::State &state) { Precise(state, false); }
void BM_AsRun_Pair(benchmark::State &state) { Pair(state, true); }
void BM_AsRun_Precise(benchmark::State &state) { Precise(state, true); }
BENCHMARK(BM_Clean_Pair)->Args({3, 4})->Args({1, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clean_Precise)->Args({3, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsRun_Pair)->Args({3, 4})->Args({1, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsRun_Precise)->Args({3, 4})->Unit(benchmark::kMillisecond);

class AsRunRatios : public RatioReporter {
    void printRatios() override
    {
        std::printf("\nSame-run ratios, as users run it / clean\n");
        printRatio("Earth-Mars, every approach over a century", "BM_AsRun_Pair/3/4", "BM_Clean_Pair/3/4", 52);
        printRatio("Mercury-Venus, every approach over a century", "BM_AsRun_Pair/1/2", "BM_Clean_Pair/1/2", 52);
        printRatio("Earth-Mars, precise forecast", "BM_AsRun_Precise/3/4", "BM_Clean_Precise/3/4", 52);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    UseWorkingFolder({});
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AsRunRatios reporter;
    return RunWithRatios(reporter, argc, argv, [](int n, char **args) {
        g_argc = n;
        g_argv = args;
    });
}
