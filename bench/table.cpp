// One tick's refresh of the orbit data table for all eleven bodies, against
// formatting the same 55 numbers with QString::number in the same run.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <cmath>

#include "core/numfmt.h"
#include "core/orbitdata.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"

namespace {

void SetPositions(double phase)
{
    for (int k = 1; k <= 11; ++k) {
        const double a = k <= 8 ? BodyTable.semi_major_au[k] : 2.5;
        BodyTable.semi_major_au[k] = a;
        BodyTable.helio_au[1][k] = a * std::cos(phase + k);
        BodyTable.helio_au[2][k] = 0.01 * a * std::sin(phase + 2 * k);
        BodyTable.helio_au[3][k] = a * std::sin(phase + k);
    }
}

// Baseline: the 55 numbers of a tick as plain fixed-point texts.
void BM_Baseline_Number55(benchmark::State &state)
{
    double phase = 0;
    for (auto _ : state) {
        phase += 1e-3;
        SetPositions(phase);
        for (int k = 1; k <= 11; ++k)
            for (int c = 1; c <= 3; ++c) {
                QString s = QString::number(BodyTable.helio_au[c][k], 'f', 3);
                benchmark::DoNotOptimize(s);
            }
        for (int k = 1; k <= 11; ++k) {
            QString r = QString::number(BodyTable.semi_major_au[k], 'f', 3);
            QString v = QString::number(BodyTable.semi_major_au[k] * 2, 'f', 3);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(v);
        }
    }
}
BENCHMARK(BM_Baseline_Number55)->Unit(benchmark::kMicrosecond);

// OrbitDataset with every body ticked and moving (every cell changes).
void BM_OrbitDataset_Moving(benchmark::State &state)
{
    frmTrace *t = frmTrace::get();
    double phase = 0;
    for (auto _ : state) {
        phase += 1e-3;
        SetPositions(phase);
        OrbitDataset();
    }
    benchmark::DoNotOptimize(frmOrbitData::get()->txtItem[0]->text());
    (void)t;
}
BENCHMARK(BM_OrbitDataset_Moving)->Unit(benchmark::kMicrosecond);

// The same with the table shown on screen.
void BM_OrbitDataset_Shown(benchmark::State &state)
{
    frmOrbitData::showForm();
    double phase = 0;
    for (auto _ : state) {
        phase += 1e-3;
        SetPositions(phase);
        OrbitDataset();
    }
    frmOrbitData::get()->hide();
}
BENCHMARK(BM_OrbitDataset_Shown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareModel();
    frmTrace *t = frmTrace::get();
    for (QCheckBox *box : t->chkPlanets) box->setChecked(true);
    t->tmrTrace->start();  // a running run; the timer never fires here
    frmOrbitData::get();
    const int status = RunBenchmarks(argc, argv);
    t->tmrTrace->stop();
    return status;
}
