// The element editor against a full catalogue of 1,000,000 records: one
// search click over the whole catalogue, one page move and opening the
// editor, each against a plain loop over the names measured in the same run.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QFile>
#include <cmath>

#include "core/datafiles.h"
#include "core/elements.h"
#include "core/namematch.h"
#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "ui/services.h"

namespace {

constexpr int32_t kRecords = 1000000;

// The catalogue as the program holds it: written as an ast_com.csv to /tmp
// and loaded through the catalogue reader.
void FillCatalogue()
{
    PrepareModel();
    QByteArray text = "\"class\",\"name\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n";
    text.reserve(kRecords * 120);
    for (int32_t r = 1; r <= kRecords; ++r) {
        // Names shaped like the catalogue's: number and provisional designation.
        const QByteArray name = r == kRecords ? QByteArray("Last body")
                                              : QByteArray::number(r) + " (" + QByteArray::number(1990 + r % 35) + ' ' +
                char('A' + r % 26) + QByteArray::number(r % 997) + ')';
        const double values[12] = {0,
                                   2459000.5,
                                   0,
                                   0.1 + (r % 80) * 0.01,
                                   double(r % 180),
                                   double(r % 360),
                                   double((r * 7) % 360),
                                   r % 50 == 0 ? 20210914.75 : 0,
                                   0,
                                   2.5,
                                   3.95,
                                   double(r % 360)};
        text += "\"MBA\",\"" + name + '"';
        for (int c = 1; c <= 11; ++c) text += ',' + QByteArray::number(values[c], 'g', 17);
        text += "\r\n";
    }
    // From a file, as the program reads it: records' numbers come from the
    // file when they are shown.
    const QString path = QStringLiteral("/tmp/plavoria_bench_elements.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    QString error;
    if (!ReadElementCatalogue(path, error)) qFatal("%s", qPrintable(error));
}

// Baseline: one pass over every name, touching its characters' length.
void BM_Baseline_NameLoop(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype total = 0;
        for (int32_t r = 1; r <= kRecords; ++r) total += ElementCatalogue.name.bytes(size_t(r)).size();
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

// Clicks on "search" for a text whose match is the last record.
void SearchClicksToLastRecord(benchmark::State &state, const QString &text)
{
    frmOrbitE *e = frmOrbitE::get();
    e->txtSearch->setText(text);
    for (auto _ : state) {
        e->search_from = 1;
        e->cmdSearch_Click();
    }
    if (e->lblCB[2]->text() != QStringLiteral("1000000")) state.SkipWithError("the search missed");
}

// A click whose match is the last record: the whole scan plus the last page.
void BM_SearchClick_LastRecord(benchmark::State &state)
{
    SearchClicksToLastRecord(state, QStringLiteral("Last body"));
}
BENCHMARK(BM_SearchClick_LastRecord)->Unit(benchmark::kMillisecond);

// A click whose text matches only ignoring case: the exact scan finds
// nothing, then every name is compared loosely.
void BM_SearchClick_LooseLastRecord(benchmark::State &state)
{
    SearchClicksToLastRecord(state, QStringLiteral("LAST BODY"));
}
BENCHMARK(BM_SearchClick_LooseLastRecord)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: the catalogue's names ranked for the
// text and the live list filled with the best twenty. "1" is held by most
// names (the most work); "last" by one; "(2001" begins a word in every
// 35th name.
void Keystroke(benchmark::State &state, const QString &text)
{
    frmOrbitE *e = frmOrbitE::get();
    e->lstSearch->rank(text);  // the names folded once for the catalogue
    for (auto _ : state) e->lstSearch->rank(text);
    state.counters["matches"] = double(e->lstSearch->count());
    if (e->lstSearch->shown().empty()) state.SkipWithError("nothing listed");
}
void BM_Keystroke_MostNames(benchmark::State &state) { Keystroke(state, QStringLiteral("1")); }
BENCHMARK(BM_Keystroke_MostNames)->Unit(benchmark::kMillisecond);
void BM_Keystroke_WordStart(benchmark::State &state) { Keystroke(state, QStringLiteral("(2001")); }
BENCHMARK(BM_Keystroke_WordStart)->Unit(benchmark::kMillisecond);
void BM_Keystroke_OneName(benchmark::State &state) { Keystroke(state, QStringLiteral("last")); }
BENCHMARK(BM_Keystroke_OneName)->Unit(benchmark::kMillisecond);

// The names folded for matching, once per catalogue: a fresh copy of the
// names each round, so the folding runs again.
void BM_FoldNamesOnce(benchmark::State &state)
{
    const CatalogueNames kept = ElementCatalogue.name;
    for (auto _ : state) {
        state.PauseTiming();
        ElementCatalogue.name.clear();
        ElementCatalogue.name = kept;
        ElementCatalogue.name.append(QByteArrayView());  // a new set of names
        state.ResumeTiming();
        benchmark::DoNotOptimize(RankNames(QStringLiteral("last"), NameScope::Catalogue, 1).count);
    }
    ElementCatalogue.name = kept;
}
BENCHMARK(BM_FoldNamesOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

// One page move: the list emptied and filled with 5,000 names.
void BM_PageMove(benchmark::State &state)
{
    frmOrbitE *e = frmOrbitE::get();
    e->lblCB_Click(1);  // from page 1, alternate ↑ and ↓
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
