// Cost of the precise ephemeris against the elements model in the same run:
// a tick (the run model moving the eight planets and three small bodies, and
// the main window's whole tick with its drawing) in each model; and the
// integration a run start asks for, three small bodies over the forecast's
// 100 years, and the precise forecast of the Earth and 1P/Halley, beside
// the elements model's forecast of that pair over the same years.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <cmath>

#include "core/calendar.h"
#include "core/clock.h"
#include "core/deltat.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/planettable.h"
#include "core/position.h"
#include "core/run.h"
#include "core/smallbodies.h"
#include "core/state.h"
#include "sim/frmTrace.h"

namespace {

// The shipped catalogue's 1P/Halley, 2P/Encke and 433 Eros in slots 9..11:
// epoch, a, e, i, Ω, ω, M, period (years).
const double kSlots[3][8] = {
    {2449400.5, 17.8341442925535, 0.967142908462304, 162.262690579161, 58.42008097656843, 111.3324851045177,
     38.3842644764366, 75.3158906863411},
    {2457296.5, 2.215141139947877, 0.8483394575302023, 11.78141839678284, 334.5677847501931, 186.5472789415125,
     202.74009803038277, 3.29693440558782},
    {2459800.5, 1.4581505451557, 0.2227328427416296, 10.82795835269297, 304.2910556026917, 178.9325148860407,
     358.8212586092838, 1.76080697174514},
};

void SetUpProgram()
{
    PrepareModel();
    for (int k = 9; k <= 11; ++k) {
        const double *s = kSlots[k - 9];
        BodyTable.user_epoch_jd[k - 8] = s[0];
        BodyTable.semi_major_au[k] = s[1];
        BodyTable.eccentricity[k] = s[2];
        BodyTable.inclination_deg[k] = s[3];
        BodyTable.node_deg[k] = s[4];
        BodyTable.peri_arg_deg[k] = s[5];
        BodyTable.mean_anomaly_epoch_deg[k] = s[6];
        BodyTable.period_years[k] = s[7];
        BodyTable.period_ratio[k] = s[7] / BodyTable.period_years[3];
        BodyTable.semi_minor_au[k] = s[1] * std::sqrt(1 - s[2] * s[2]);
        BodyTable.focus_offset_au[k] = s[1] * s[2];
        BodyTable.user_name[k - 8] = QStringLiteral("slot body");
    }
    frmTrace *t = frmTrace::get();
    for (int i = 0; i < 11; ++i) {
        t->chkPlanets[i]->blockSignals(true);  // no element editor
        t->chkPlanets[i]->setChecked(true);
        t->chkPlanets[i]->blockSignals(false);
    }
    t->optMode[1]->setChecked(true);
    SetClockSource([] { return QDateTime(QDate(2026, 1, 15), QTime(21, 0, 0)); });
}

// Starts a run in the given model and lets the run start's integration end.
void StartRun(Ephemeris model)
{
    frmTrace *t = frmTrace::get();
    if (t->running()) t->cmdStop_Click();
    t->chkEphemeris->setChecked(model == Ephemeris::Precise);
    t->cmdStart_Click();
    WaitSmallBodiesIdle(60000);
}

void ModelTick(benchmark::State &state, Ephemeris model)
{
    StartRun(model);
    RunModel &run = RunModel::get();
    double jd = SimClock.current_jd;
    for (auto _ : state) {
        jd += 1;
        run.advanceTo(jd);
    }
}
void BM_ModelTick_Elements(benchmark::State &state) { ModelTick(state, Ephemeris::Elements); }
void BM_ModelTick_Precise(benchmark::State &state) { ModelTick(state, Ephemeris::Precise); }
BENCHMARK(BM_ModelTick_Elements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelTick_Precise)->Unit(benchmark::kMicrosecond);

void WindowTick(benchmark::State &state, Ephemeris model)
{
    StartRun(model);
    frmTrace *t = frmTrace::get();
    for (auto _ : state) t->tmrTrace_Timer();
}
void BM_WindowTick_Elements(benchmark::State &state) { WindowTick(state, Ephemeris::Elements); }
void BM_WindowTick_Precise(benchmark::State &state) { WindowTick(state, Ephemeris::Precise); }
BENCHMARK(BM_WindowTick_Elements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowTick_Precise)->Unit(benchmark::kMicrosecond);

// The run start's background work for three small bodies, as a run start
// asks for it (queued, one after another on the shared pool; the process's
// CPU time): the planets' table and the three integrations from their epochs
// over 100 years, from 2026 and from the year 1100 (nine centuries before
// their epochs).
void BM_RunStartIntegration_3Bodies(benchmark::State &state)
{
    const double start_tt = TerrestrialJd(state.range(0) == 0 ? 2461056.0 : GD2JD2(1100, 1, 1, 0, 0, 0, 0));
    for (auto _ : state) {
        state.PauseTiming();
        ForgetSmallBodies();
        state.ResumeTiming();
        for (int k = 9; k <= 11; ++k) PrepareSmallBody(ElementsOf(k), start_tt - 30, start_tt + 100 * YEAR_DAYS + 30);
        if (!WaitSmallBodiesIdle(600000)) state.SkipWithError("the integrations did not end");
    }
    for (int k = 9; k <= 11; ++k)
        if (SmallBodyRefused(ElementsOf(k)) != SmallBodyRefusal::None)
            state.SkipWithError("an integration was refused");
}
BENCHMARK(BM_RunStartIntegration_3Bodies)
    ->Arg(0)
    ->Arg(1100)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Baseline: the elements model's forecast for the Earth and 1P/Halley
// (slot 9) from the same start, the work a run start hands to the
// background already.
void BM_Baseline_ElementsForecast_EarthHalley(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ForecastApproaches(ElementsOf(3), ElementsOf(9), 2461056.0));
}
BENCHMARK(BM_Baseline_ElementsForecast_EarthHalley)->Unit(benchmark::kMillisecond);

// The same forecast by the precise ephemeris (Halley's path already
// stored), the work the background thread does for a precise run's pair:
// the planets' fitted pieces kept from an earlier forecast (as at a second
// run start of the program), all built within the forecast, built with
// the Earth's read from the build's file of pieces (the first forecast of a
// process), or the theory asked at every instant.
void UsePiecesFile(bool used) { SetPlanetPiecesFile(used ? PLAVORIA_WORKDIR "/earth-pieces.bin" : ""); }

// Where the planets' pieces come from in a precise forecast's benchmark.
enum PiecesFrom { Kept = 0, Built = 1, Theory = 2, FromFile = 3 };

void PreciseForecastOf(benchmark::State &state, int a, int b, int from)
{
    SetPlanetTableUsed(from != Theory);
    UsePiecesFile(from != Built);
    PreciseForecast(a, ElementsOf(a), b, ElementsOf(b), 2461056.0);
    for (auto _ : state) {
        if (from == Built || from == FromFile) {
            state.PauseTiming();
            ForgetPlanetTable();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(PreciseForecast(a, ElementsOf(a), b, ElementsOf(b), 2461056.0));
    }
    SetPlanetTableUsed(true);
    UsePiecesFile(true);
}
void PreciseForecastEarthHalley(benchmark::State &state, int from) { PreciseForecastOf(state, 3, 9, from); }
void BM_PreciseForecast_EarthHalley(benchmark::State &state) { PreciseForecastEarthHalley(state, 0); }
void BM_PreciseForecast_EarthHalley_PiecesBuilt(benchmark::State &state) { PreciseForecastEarthHalley(state, 1); }
void BM_PreciseForecast_EarthHalley_PiecesFromFile(benchmark::State &state) { PreciseForecastEarthHalley(state, 3); }
void BM_PreciseForecast_EarthHalley_Theory(benchmark::State &state) { PreciseForecastEarthHalley(state, 2); }
BENCHMARK(BM_PreciseForecast_EarthHalley)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_EarthHalley_PiecesBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_EarthHalley_PiecesFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_EarthHalley_Theory)->Unit(benchmark::kMillisecond);

// The same for Mercury and Venus, the fastest pair of planets, beside the
// elements model's forecast of that pair.
void BM_Baseline_ElementsForecast_MercuryVenus(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ForecastApproaches(ElementsOf(1), ElementsOf(2), 2461056.0));
}
BENCHMARK(BM_Baseline_ElementsForecast_MercuryVenus)->Unit(benchmark::kMillisecond);
void PreciseForecastMercuryVenus(benchmark::State &state, int from) { PreciseForecastOf(state, 1, 2, from); }
void BM_PreciseForecast_MercuryVenus(benchmark::State &state) { PreciseForecastMercuryVenus(state, 0); }
void BM_PreciseForecast_MercuryVenus_PiecesBuilt(benchmark::State &state) { PreciseForecastMercuryVenus(state, 1); }
void BM_PreciseForecast_MercuryVenus_PiecesFromFile(benchmark::State &state) { PreciseForecastMercuryVenus(state, 3); }
void BM_PreciseForecast_MercuryVenus_Theory(benchmark::State &state) { PreciseForecastMercuryVenus(state, 2); }
BENCHMARK(BM_PreciseForecast_MercuryVenus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_MercuryVenus_PiecesBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_MercuryVenus_PiecesFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseForecast_MercuryVenus_Theory)->Unit(benchmark::kMillisecond);

// The precise forecasts' same-run ratios.
class PreciseRatios : public RatioReporter {
    void printRatios() override
    {
        std::printf("\nSame-run ratios\n");
        const char *eh = "BM_Baseline_ElementsForecast_EarthHalley", *mv = "BM_Baseline_ElementsForecast_MercuryVenus";
        printRatio("Earth-Halley precise (pieces kept) / elements", "BM_PreciseForecast_EarthHalley", eh);
        printRatio("Earth-Halley precise (pieces built) / elements", "BM_PreciseForecast_EarthHalley_PiecesBuilt", eh);
        printRatio("Earth-Halley precise (Earth's pieces from the file) / elements",
                   "BM_PreciseForecast_EarthHalley_PiecesFromFile", eh);
        printRatio("Earth-Halley precise (theory) / elements", "BM_PreciseForecast_EarthHalley_Theory", eh);
        printRatio("Mercury-Venus precise (pieces kept) / elements", "BM_PreciseForecast_MercuryVenus", mv);
        printRatio("Mercury-Venus precise (pieces built) / elements", "BM_PreciseForecast_MercuryVenus_PiecesBuilt",
                   mv);
        printRatio("Mercury-Venus precise (Earth's pieces from the file) / elements",
                   "BM_PreciseForecast_MercuryVenus_PiecesFromFile", mv);
        printRatio("Mercury-Venus precise (theory) / elements", "BM_PreciseForecast_MercuryVenus_Theory", mv);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    UseWorkingFolder({"planets.csv"});
    SetUpProgram();
    PreciseRatios reporter;
    const int status = RunWithRatios(reporter, argc, argv);
    frmTrace::get()->tmrTrace->stop();
    RunModel::get().setEphemeris(Ephemeris::Elements);
    return status;
}
