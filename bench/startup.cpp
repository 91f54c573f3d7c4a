// Time from calling the entry procedure to the splash window being on
// screen, with the data files shipped beside the program, against showing a
// plain window of the splash's size measured in the same run.
//
// Cold: every window the entry procedure touches is built afresh, as at a
// real start. Warm: the windows already exist, so what remains is reading the
// data files and filling the state.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "startup/Start.h"
#include "startup/frmLogo.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

namespace {

void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void UnloadStartWindows()
{
    frmLogo::unload();
    frmTrace::unload();
    frmMVEM::unload();
    frmWCity::unload();
    frmPlanets::unload();
    frmAView::unload();
    frmView::unload();
    Flush();
}

// Starts and waits until the splash is shown and its first paint is done.
void StartToSplash(benchmark::State &state)
{
    if (!Start()) {
        const QString why = RecordedMessages().empty() ? QString() : RecordedMessages().back().text;
        state.SkipWithError(("start-up failed: " + why.toUtf8()).constData());
        return;
    }
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(frmLogo::get()->isVisible());
}

void BM_Baseline_ShowPlainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto *w = new QWidget;
        w->setFixedSize(493, 217);
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->isVisible());
        state.PauseTiming();
        delete w;
        Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_ShowPlainWindow)->Unit(benchmark::kMicrosecond);

void BM_StartToSplash_Cold(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        UnloadStartWindows();
        state.ResumeTiming();
        StartToSplash(state);
    }
    UnloadStartWindows();
}
BENCHMARK(BM_StartToSplash_Cold)->Unit(benchmark::kMicrosecond);

void BM_StartToSplash_Warm(benchmark::State &state)
{
    Start();
    for (auto _ : state) {
        state.PauseTiming();
        frmLogo::get()->hide();
        Flush();
        state.ResumeTiming();
        StartToSplash(state);
    }
    UnloadStartWindows();
}
BENCHMARK(BM_StartToSplash_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The build copies the data files into its working folder; the tool is
    // not started.
    UseWorkingFolder({"planets.csv", "ast_com.csv"});
    StartRecordingMessages();
    StartRecordingLaunches(true);
    StartRecordingEnd();
    return RunBenchmarks(argc, argv);
}
