// Cost of the orbit simulation's drawing against a baseline measured in the
// same run (one solution of Kepler's equation, and a plain loop of 1200
// additions): the outlines of all eleven bodies on both pictures, one tick
// without painting, and one repaint of the main picture after a tick; and
// the placement of the eleven names on both pictures that each tick does.
// A tick with its repaint at the designed size and in a window filling a
// screen of 3200 × 1800 device pixels, compared with each other; a run start
// with its first frame beside the forecast it no longer waits for.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "baselines.h"

#include <QApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "core/forecast.h"
#include "core/orbit.h"
#include "core/state.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "ui/background.h"
#include "ui/labelfit.h"
#include "ui/palette.h"

namespace {

// The program's state after start-up, with all eleven bodies ticked (the
// three user slots get made-up elements) and a pair of two.
void SetUpProgram()
{
    PrepareModel();
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    ViewSettings.trace_center_px = std::floor(t->picTrace->innerWidth() / 2.0);
    ViewSettings.inner_center_px = std::floor(m->picMVEM->innerWidth() / 2.0);
    ViewSettings.inner_scale_px_per_au =
        (ViewSettings.inner_center_px - 30) / (BodyTable.semi_major_au[4] + BodyTable.focus_offset_au[4]);
    ViewSettings.tilt_deg = 15;
    ViewSettings.scale_px_per_au = 120;
    for (int k = 1; k <= 11; ++k) {
        const double d = 2 * BodyTable.marker_radius_px[k] + 1;
        for (ShapeCtl *s : {t->shaPlanets[k - 1], m->shaPlanets[k - 1]}) {
            s->setBounds(0, 0, d, d);
            s->setFillColor(PaletteColor(BodyTable.color_index[k]));
        }
    }
    for (int k = 9; k <= 11; ++k) {
        const double a = 2 + k, e = 0.1 * (k - 8);
        BodyTable.semi_major_au[k] = a;
        BodyTable.eccentricity[k] = e;
        BodyTable.semi_minor_au[k] = a * std::sqrt(1 - e * e);
        BodyTable.focus_offset_au[k] = a * e;
        BodyTable.inclination_deg[k] = 10 * (k - 8);
        BodyTable.node_deg[k] = 30 * k;
        BodyTable.peri_arg_deg[k] = 20 * k;
        BodyTable.period_ratio[k] = std::pow(a, 1.5);
        BodyTable.user_epoch_jd[k - 8] = 2459000.5;
        BodyTable.user_name[k - 8] = QStringLiteral("slot body");
    }
    for (int i = 0; i < 11; ++i) {
        t->chkPlanets[i]->blockSignals(true);  // no element editor
        t->chkPlanets[i]->setChecked(true);
        t->chkPlanets[i]->blockSignals(false);
    }
    t->chkDistance[2]->setChecked(true);
    t->chkDistance[3]->setChecked(true);
    t->chkTrace->setChecked(true);
    t->chkP->setChecked(true);
    t->optMode[1]->setChecked(true);
    SetClockSource([] { return QDateTime(QDate(2021, 9, 4), QTime(7, 5, 0)); });
    t->cmdStart_Click();
}

void BM_Baseline_Loop1200(benchmark::State &state)
{
    for (auto _ : state) {
        double s = 0;
        for (int i = 0; i < 1200; ++i) {
            s += 0.3;
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_Baseline_Loop1200);

void BM_DrawOrbit_All11(benchmark::State &state)
{
    for (auto _ : state) DrawOrbit();
}
BENCHMARK(BM_DrawOrbit_All11)->Unit(benchmark::kMillisecond);

void BM_Tick(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    for (auto _ : state) t->tmrTrace_Timer();
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The name placement of one tick: the eleven names of each picture kept
// inside it and apart, starting from the places the body drawing gives.
void BM_FitNames_All11(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    t->tmrTrace_Timer();
    const std::vector<ClickLabel *> main(t->lblP.begin(), t->lblP.end());
    const std::vector<ClickLabel *> inner(m->lblP.begin(), m->lblP.end());
    std::vector<QPoint> start;
    for (ClickLabel *l : main) start.push_back(l->pos());
    for (ClickLabel *l : inner) start.push_back(l->pos());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < main.size(); ++i) main[i]->move(start[i]);
        for (size_t i = 0; i < inner.size(); ++i) inner[i]->move(start[main.size() + i]);
        state.ResumeTiming();
        FitPictureLabels(t->picTrace, main);
        FitPictureLabels(m->picMVEM, inner);
    }
}
BENCHMARK(BM_FitNames_All11)->Unit(benchmark::kMicrosecond);

// One tick, then the main picture painted at once (the persistent image is
// blitted; markers and labels painted over it).
void BM_TickAndRepaint(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    t->show();
    QApplication::processEvents();
    for (auto _ : state) {
        t->tmrTrace_Timer();
        t->picTrace->repaint();
    }
    t->hide();
}
BENCHMARK(BM_TickAndRepaint)->Unit(benchmark::kMicrosecond);

// The program as a user runs it at 100 days a second with traces: one tick
// and the repaint it asks for, main window and inner-planets window shown.
// Argument 0: the designed size on a screen of one device pixel per pixel;
// 1: the main window filling a screen of 3200 × 1800 device pixels at two
// device pixels per pixel (the second screen of this program).
void BM_TickAndPaint(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    const bool large = state.range(0) == 1;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        state.SkipWithError("the second screen is missing");
        return;
    }
    QScreen *screen = screens[large ? 1 : 0];
    t->cmdStop_Click();
    for (QWidget *w : std::initializer_list<QWidget *>{t, m}) {
        w->showNormal();
        w->move(screen->geometry().topLeft());
    }
    QApplication::processEvents();
    if (large)
        t->showMaximized();
    else
        t->resize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight);
    QApplication::processEvents();
    t->chkMVEM->setChecked(true);
    t->optMode[6]->setChecked(true);
    t->cmdStart_Click();
    QApplication::processEvents();
    const QSize device = t->size() * t->devicePixelRatioF();
    for (auto _ : state) {
        t->tmrTrace_Timer();
        QApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("%1x%2 device pixels, picture %3 px")
                       .arg(device.width())
                       .arg(device.height())
                       .arg(t->picTrace->image().width())
                       .toStdString());
    t->cmdStop_Click();
    t->showNormal();
    t->resize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight);
    t->hide();
    m->hide();
    QApplication::processEvents();
    t->optMode[1]->setChecked(true);
    t->cmdStart_Click();
}
BENCHMARK(BM_TickAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A run start and its first frame painted, for a pair (main window shown),
// in GUI-thread time; beside it the forecast of that pair as run start
// once worked it out on the GUI thread.
void SetPair(int a, int b)
{
    frmTrace *t = frmTrace::get();
    for (int i = 0; i < 11; ++i) t->chkDistance[i]->setChecked(i + 1 == a || i + 1 == b);
}

void BM_RunStartAndFirstFrame(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    t->show();
    for (auto _ : state) {
        state.PauseTiming();
        t->cmdStop_Click();
        SetPair(int(state.range(0)), int(state.range(1)));
        QApplication::processEvents();
        state.ResumeTiming();
        t->cmdStart_Click();
        QApplication::processEvents();
    }
    BackgroundText::waitForDone(60000);
    t->cmdStop_Click();
    SetPair(3, 4);
    t->hide();
    QApplication::processEvents();
    t->cmdStart_Click();
}
BENCHMARK(BM_RunStartAndFirstFrame)->Args({1, 2})->Args({3, 4})->Unit(benchmark::kMillisecond);

void BM_ForecastAsRunStartDid(benchmark::State &state)
{
    const int16_t pair[3] = {0, int16_t(state.range(0)), int16_t(state.range(1))};
    const ForecastRequest request = ForecastRequestFor(2, pair, SimClock.start_jd);
    for (auto _ : state) benchmark::DoNotOptimize(ForecastLabelText(request));
}
BENCHMARK(BM_ForecastAsRunStartDid)->Args({1, 2})->Args({3, 4})->Unit(benchmark::kMillisecond);

void BM_RepaintOnly(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    t->show();
    QApplication::processEvents();
    for (auto _ : state) t->picTrace->repaint();
    t->hide();
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    // Two screens: 1920 × 1200 at one device pixel per pixel, and right of
    // it 1600 × 900 pixels of two device pixels each (3200 × 1800).
    const char *const screens = "/tmp/plavoria_bench_screens.json";
    if (FILE *f = std::fopen(screens, "w")) {
        std::fputs(
            "{ \"screens\": [\n"
            "  { \"name\": \"designed\", \"x\": 0, \"y\": 0, \"width\": 1920, \"height\": 1200,"
            " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 },\n"
            "  { \"name\": \"large\", \"x\": 1920, \"y\": 0, \"width\": 1600, \"height\": 900,"
            " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 2 }\n] }\n",
            f);
        std::fclose(f);
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens);
    QApplication app(argc, argv);
    SetUpProgram();
    const int status = RunBenchmarks(argc, argv);
    frmTrace::get()->tmrTrace->stop();
    return status;
}
