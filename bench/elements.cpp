// The element editor against a full catalogue of 1,000,000 records: one
// search click over the whole catalogue, one page move and opening the
// editor, each against a plain loop over the names measured in the same run.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <cmath>

#include "core/elements.h"
#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "ui/services.h"

namespace {

constexpr int32_t kRecords = 1000000;

void FillCatalogue()
{
    PrepareModel();
    ElementCatalogue.count = kRecords;
    ElementCatalogue.name.assign(kRecords + 1, QString());
    for (auto &column : ElementCatalogue.values) column.assign(kRecords + 1, 0.0);
    for (int32_t r = 1; r <= kRecords; ++r) {
        // Names shaped like the catalogue's: number and provisional designation.
        ElementCatalogue.name[r] =
            QStringLiteral("%1 (%2 %3%4)").arg(r).arg(1990 + r % 35).arg(QChar(u'A' + r % 26)).arg(r % 997);
        ElementCatalogue.values[1][r] = 2459000.5;
        ElementCatalogue.values[3][r] = 0.1 + (r % 80) * 0.01;
        ElementCatalogue.values[4][r] = r % 180;
        ElementCatalogue.values[5][r] = r % 360;
        ElementCatalogue.values[6][r] = (r * 7) % 360;
        ElementCatalogue.values[7][r] = r % 50 == 0 ? 20210914.75 : 0;
        ElementCatalogue.values[9][r] = 2.5;
        ElementCatalogue.values[10][r] = 3.95;
        ElementCatalogue.values[11][r] = r % 360;
    }
    ElementCatalogue.name[kRecords] = QStringLiteral("Last body");
}

// Baseline: one pass over every name, touching its characters' length.
void BM_Baseline_NameLoop(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype total = 0;
        for (int32_t r = 1; r <= kRecords; ++r) total += ElementCatalogue.name[r].size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Baseline_NameLoop)->Unit(benchmark::kMillisecond);

// A click that finds nothing: the whole catalogue is scanned.
void BM_SearchClick_NoMatch(benchmark::State &state)
{
    frmOrbitE *e = frmOrbitE::get();
    e->txtSearch->setText(QStringLiteral("Nowhere"));
    for (auto _ : state) {
        e->search_from = 1;
        e->cmdSearch_Click();
        RecordedMessages().clear();
    }
}
BENCHMARK(BM_SearchClick_NoMatch)->Unit(benchmark::kMillisecond);

// A click whose match is the last record: the whole scan plus the last page.
void BM_SearchClick_LastRecord(benchmark::State &state)
{
    frmOrbitE *e = frmOrbitE::get();
    e->txtSearch->setText(QStringLiteral("Last body"));
    for (auto _ : state) {
        e->search_from = 1;
        e->cmdSearch_Click();
    }
    if (e->lblCB[2]->text() != QStringLiteral("1000000")) state.SkipWithError("the search missed");
}
BENCHMARK(BM_SearchClick_LastRecord)->Unit(benchmark::kMillisecond);

// One page move: the list emptied and filled with 5,000 names.
void BM_PageMove(benchmark::State &state)
{
    frmOrbitE *e = frmOrbitE::get();
    e->lblCB_Click(1);   // from page 1, alternate ↑ and ↓
    bool back = true;
    for (auto _ : state) {
        e->lblCB_Click(back ? 0 : 1);
        back = !back;
    }
}
BENCHMARK(BM_PageMove)->Unit(benchmark::kMillisecond);

// Opening the editor: its design, the first page and the window shown.
void BM_OpenEditor(benchmark::State &state)
{
    for (auto _ : state) {
        frmOrbitE::showForm();
        QCoreApplication::processEvents();
        state.PauseTiming();
        frmOrbitE::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartRecordingMessages();
    FillCatalogue();
    frmTrace::get();
    frmMVEM::get();
    return RunBenchmarks(argc, argv);
}
