// Reading a catalogue of one million records against a plain read of the
// same file that only counts its lines. The file (about 130 MB) is written
// once to /tmp and reused by later runs.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "core/datafiles.h"
#include "core/state.h"
#include "core/fieldio.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

const char *const kPath = "/tmp/plavoria_bench_ast_com.csv";
constexpr int kRecords = 1000000;

// Records shaped like the shipped catalogue: an orbit class, a designation
// and name, eleven numbers written with all their digits.
void WriteCatalogueOnce()
{
    QFileInfo info(QString::fromLatin1(kPath));
    if (info.exists() && info.size() > 100 * 1000 * 1000) return;
    QFile file(QString::fromLatin1(kPath));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "bench_catalogue: cannot write %s: %s\n", kPath, qPrintable(file.errorString()));
        std::exit(1);
    }
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u(0, 1);
    const char *classes[] = {"MBA", "APO", "TNO", "JFc", "HTC"};
    QByteArray chunk = EncodeCp932(QStringLiteral(
        "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"));
    for (int i = 1; i <= kRecords; ++i) {
        const double a = 1 + 40 * u(rng), e = 0.3 * u(rng);
        chunk += '"';
        chunk += classes[i % 5];
        chunk += "\",\"" + QByteArray::number(i) + " Body" + QByteArray::number(qint64(i) * 7919 % 100000) +
                 "\",";
        const double fields[11] = {2459800.5, a * (1 - e), e, 30 * u(rng), 360 * u(rng),
                                   360 * u(rng), 0, 0, a, std::pow(a, 1.5), 360 * u(rng)};
        for (int c = 0; c < 11; ++c) {
            chunk += QByteArray::number(fields[c], 'g', c == 0 || c == 6 || c == 7 ? 10 : 12);
            chunk += c < 10 ? "," : "\r\n";
        }
        if (chunk.size() > (1 << 22)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// Baseline: reads the file line by line and counts the lines.
void BM_LineCount(benchmark::State &state)
{
    WriteCatalogueOnce();
    char line[4096];
    for (auto _ : state) {
        QFile file(QString::fromLatin1(kPath));
        file.open(QIODevice::ReadOnly);
        qint64 lines = 0;
        while (file.readLine(line, sizeof line) > 0) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromLatin1(kPath)).size());
}
BENCHMARK(BM_LineCount)->Unit(benchmark::kMillisecond);

// For reference: the file in large blocks, counting line feeds with memchr.
void BM_BlockLineCount(benchmark::State &state)
{
    WriteCatalogueOnce();
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(QString::fromLatin1(kPath));
        file.open(QIODevice::ReadOnly);
        qint64 lines = 0, got;
        while ((got = file.read(block.data(), block.size())) > 0) {
            const char *p = block.constData(), *end = p + got;
            while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
                ++lines;
                ++p;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromLatin1(kPath)).size());
}
BENCHMARK(BM_BlockLineCount)->Unit(benchmark::kMillisecond);

void BM_ReadElementCatalogue(benchmark::State &state)
{
    WriteCatalogueOnce();
    QString error;
    for (auto _ : state) {
        // Start from the empty catalogue the program starts with; freeing the
        // previous round's catalogue is not part of a load.
        state.PauseTiming();
        ResetState();
        state.ResumeTiming();
        if (!ReadElementCatalogue(QString::fromLatin1(kPath), error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(ElementCatalogue.count);
    }
    state.counters["records"] = ElementCatalogue.count;
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromLatin1(kPath)).size());
}
BENCHMARK(BM_ReadElementCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

// "bench_catalogue --load-once" loads the catalogue once and ends, for
// measuring the memory of a loaded catalogue (for example with
// /usr/bin/time -v); otherwise the benchmarks run.
int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--load-once") == 0) {
        WriteCatalogueOnce();
        ResetState();
        QString error;
        if (!ReadElementCatalogue(QString::fromLatin1(kPath), error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("%d records\n", ElementCatalogue.count);
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
