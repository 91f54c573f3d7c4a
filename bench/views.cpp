// Cost of one rotation-view tick (globe spun, lit, hidden and drawn with the
// fan fill) and one sky-view tick (with the stars, constellation lines and
// compass points of stars.csv, read from the program's working folder),
// against one std::sin call and one clear of the globe and sky pictures
// measured in the same run.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "baselines.h"

#include <QApplication>
#include <QDir>
#include <QSignalBlocker>
#include <cmath>

#include "core/calendar.h"
#include "core/globemodel.h"
#include "core/rotation.h"
#include "core/stars.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

namespace {

// Earth with Tokyo chosen, lit from the side so that both the day and the
// night half are drawn; every planet ticked for the sky view.
void SetUpScene(int lon_segments, int lat_bands, bool shade)
{
    PrepareModel();
    FillCityTable();
    FillUvSphere(GlobeMesh, lon_segments, lat_bands);
    rotation_body = 3;
    SimClock.current_jd = spin_ref_jd + 3700.25;
    ViewSettings.tilt_deg = 15;
    ViewSettings.planet_center_px = std::floor(frmPlanets::get()->picPlanets->innerWidth() / 2);
    const double pos[9][3] = {{0, 0, 0},    {0.3, 0, 0.2}, {-0.7, 0, 0.1}, {1, 0, 0.1},   {0.5, 0.02, -1.4},
                              {-5, 0.1, 1}, {9, -0.2, 2},  {-3, 0, 19},    {20, 0.5, -22}};
    for (int k = 0; k < 9; ++k)
        for (int i = 0; i < 3; ++i) BodyTable.helio_au[i + 1][k] = pos[k][i];
    const Vec3 tokyo = CityPlaceModel(35.4, 139.46);
    observer_xyz.model[1] = tokyo.x;
    observer_xyz.model[2] = tokyo.y;
    observer_xyz.model[3] = tokyo.z;
    frmTrace *trace = frmTrace::get();
    for (QCheckBox *box : trace->chkPlanets) {
        const QSignalBlocker block(box);
        box->setChecked(true);
    }
    const QSignalBlocker block(trace->chkShade);
    trace->chkShade->setChecked(shade);
    frmWCity::get();
}

void BM_Baseline_ClearPicture(benchmark::State &state)
{
    PictureBox *pic = frmPlanets::get()->picPlanets;
    for (auto _ : state) {
        pic->Cls();
        benchmark::DoNotOptimize(pic->image().constBits());
    }
}
BENCHMARK(BM_Baseline_ClearPicture);

// Argument: 0 = a globe of 36 × 18 faces (the shipped size), 1 = 20,000 faces.
void BM_RotationTick(benchmark::State &state, bool shade)
{
    if (state.range(0) == 0)
        SetUpScene(36, 18, shade);
    else
        SetUpScene(200, 100, shade);
    frmPlanets *planets = frmPlanets::get();
    for (auto _ : state) {
        planets->tmrPlanets_Timer();
        benchmark::DoNotOptimize(planets->picPlanets->image().constBits());
    }
    state.counters["faces"] = GlobeMesh.face_count;
}
BENCHMARK_CAPTURE(BM_RotationTick, shaded, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RotationTick, outline, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Baseline_ClearSkyPicture(benchmark::State &state)
{
    PictureBox *pic = frmView::get()->picView;
    for (auto _ : state) {
        pic->Cls();
        benchmark::DoNotOptimize(pic->image().constBits());
    }
}
BENCHMARK(BM_Baseline_ClearSkyPicture);

// Argument: 1 = constellation lines shown (the default), 0 = hidden.
void BM_SkyTick(benchmark::State &state)
{
    SetUpScene(36, 18, true);
    frmPlanets::get()->tmrPlanets_Timer();
    frmView *sky = frmView::get();
    sky->chkLines->setChecked(state.range(0) != 0);
    for (auto _ : state) {
        sky->tmrView_Timer();
        benchmark::DoNotOptimize(sky->picView->image().constBits());
    }
    state.counters["stars"] = double(SkyStars().stars.size());
    state.counters["lines"] = double(SkyStars().lines.size());
}
BENCHMARK(BM_SkyTick)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The globe model and the star table are read from the working folder,
    // as the program does.
    UseWorkingFolder({"planets.csv", "stars.csv"});
    return RunBenchmarks(argc, argv);
}
