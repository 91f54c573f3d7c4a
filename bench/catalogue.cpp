// Reading a catalogue of one million records against two plain passes over
// the same file measured in the same run: a line-by-line read (QFile's
// readLine) and a count of line feeds with memchr over large blocks.
//
// The fresh-process figures are the ones a user meets at start-up: each
// round starts this program again ("--child <work>"), which does the work
// once and reports its own time, so every load is a first load (new pages,
// first faults). The in-process figures repeat the work in one process.
// At the end the ratios of the reading to both baselines are printed.
//
// The file (about 140 MB) is written once to /tmp and reused by later runs;
// "bench_catalogue --write-file" only writes it (for scripts).
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include "core/approach.h"
#include "core/datafiles.h"
#include "core/state.h"
#include "core/fieldio.h"

#include "approach/frmApproach.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

const char *const kPath = "/tmp/plavoria_bench_ast_com.csv";
constexpr int kRecords = 1000000;
QString g_self;  // this program, for the fresh-process rounds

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
    QByteArray chunk = EncodeCp932(
        QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"));
    for (int i = 1; i <= kRecords; ++i) {
        const double a = 1 + 40 * u(rng), e = 0.3 * u(rng);
        chunk += '"';
        chunk += classes[i % 5];
        chunk += "\",\"" + QByteArray::number(i) + " Body" + QByteArray::number(qint64(i) * 7919 % 100000) + "\",";
        const double fields[11] = {2459800.5, a * (1 - e), e, 30 * u(rng),      360 * u(rng), 360 * u(rng),
                                   0,         0,           a, std::pow(a, 1.5), 360 * u(rng)};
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

// A million records made from the shipped catalogue's: each record in turn
// with " #n" added to its name and its numbers moved by up to a millionth,
// written with all seventeen digits as the shipped ones are. Written once
// to /tmp ("bench_catalogue --write-perturbed" prints its path).
const char *const kPerturbedPath = "/tmp/plavoria_bench_perturbed_ast_com.csv";
bool WritePerturbedOnce()
{
    QFileInfo info(QString::fromLatin1(kPerturbedPath));
    if (info.exists() && info.size() > 50 * 1000 * 1000) return true;
    QFile in(QStringLiteral(PLAVORIA_WORKDIR "/ast_com.csv"));
    if (!in.open(QIODevice::ReadOnly)) return false;
    QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.size() < 3) return false;
    QFile file(QString::fromLatin1(kPerturbedPath));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray chunk = lines[0] + '\n' + lines[1] + '\n';
    QList<QByteArray> records;
    for (qsizetype k = 2; k < lines.size(); ++k)
        if (lines[k].trimmed().size() > 0) records << lines[k].trimmed();
    std::mt19937_64 rng(36);
    std::uniform_real_distribution<double> u(-1e-6, 1e-6);
    for (int i = 0; i < kRecords; ++i) {
        const QByteArray &line = records[i % records.size()];
        // "class","name",numbers: the numbers follow the second quoted field.
        const qsizetype nameEnd = line.indexOf("\",", line.indexOf("\",\"") + 3);
        if (nameEnd < 0) return false;
        chunk += line.left(nameEnd) + " #" + QByteArray::number(i) + "\",";
        const QList<QByteArray> numbers = line.mid(nameEnd + 2).split(',');
        for (qsizetype c = 0; c < numbers.size(); ++c) {
            const double v = numbers[c].toDouble();
            chunk += c == 0 || v == 0 ? numbers[c] : QByteArray::number(v * (1 + u(rng)), 'g', 17);
            chunk += c + 1 < numbers.size() ? "," : "\r\n";
        }
        if (chunk.size() > (1 << 22)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    return file.write(chunk) >= 0;
}

qint64 FileBytes() { return QFileInfo(QString::fromLatin1(kPath)).size(); }

// ---- The three kinds of work ------------------------------------------------

// Baseline: reads the file line by line and counts the lines.
qint64 ReadLineCount()
{
    static char line[4096];
    QFile file(QString::fromLatin1(kPath));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    qint64 lines = 0;
    while (file.readLine(line, sizeof line) > 0) ++lines;
    return lines;
}

// Baseline: the file in large blocks, counting line feeds with memchr.
qint64 BlockLineCount()
{
    static QByteArray block(1 << 20, Qt::Uninitialized);
    QFile file(QString::fromLatin1(kPath));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    qint64 lines = 0, got;
    while ((got = file.read(block.data(), block.size())) > 0) {
        const char *p = block.constData(), *end = p + got;
        while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
            ++lines;
            ++p;
        }
    }
    return lines;
}

qint64 ReadCatalogue()
{
    QString error;
    if (!ReadElementCatalogue(QString::fromLatin1(kPath), error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return -1;
    }
    return ElementCatalogue.count;
}

// The reading, then every record's elements as the finder takes them.
qint64 ReadElements()
{
    PrepareModel();  // the planets' constants (the Earth's period)
    if (ReadCatalogue() < 0) return -1;
    const std::vector<OrbitElements> table = CatalogueElementsTable();
    qint64 accepted = 0;
    for (const OrbitElements &el : table) accepted += el.a_au > 0;
    return accepted;
}

qint64 DoWork(const std::string &what)
{
    if (what == "elements") return ReadElements();
    if (what == "readline") return ReadLineCount();
    if (what == "memchr") return BlockLineCount();
    if (what == "read") return ReadCatalogue();
    return -1;
}

// The finder's window as a person uses it on the file: the Earth against
// every catalogue body over ten years at 0.05 AU, from the click on 検索 to
// the last result shown. A timer due every 10 ms on the window thread tells
// the longest the thread was kept from its events meanwhile. Prints
// "<seconds> <peak RSS in kB> <longest gap in ms> <rows>".
int FinderWindowChild(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareModel();
    if (ReadCatalogue() < 0) return 1;
    frmApproach *w = frmApproach::get();
    w->show();
    w->cboBodyA->setEditText(QStringLiteral("地球"));
    w->cboBodyB->setEditText(frmApproach::AllBodiesText());
    w->txtFrom->setText(QStringLiteral("2026/01/01"));
    w->txtTo->setText(QStringLiteral("2035/12/31"));
    w->txtWithin->setText(QStringLiteral("0.05"));
    w->chkEphemeris->setChecked(false);
    QCoreApplication::processEvents();

    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heart;
    heart.setInterval(10);
    QObject::connect(&heart, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
    const auto t0 = std::chrono::steady_clock::now();
    beat.start();
    heart.start();
    w->cmdFind->click();
    QTimer watch;
    watch.setInterval(1);
    int rows = -1;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w->searching() || !w->cmdFind->isEnabled()) return;
        rows = w->grdResults->rowCount();
        watch.stop();
        app.quit();
    });
    watch.start();
    app.exec();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - t0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.9f %ld %lld %d\n", seconds.count(), usage.ru_maxrss, static_cast<long long>(longest), rows);
    std::fflush(stdout);
    return rows > 0 ? 0 : 1;
}

// ---- Benchmarks ---------------------------------------------------------------

// One round: a new process does the work once; its own time is the round's.
void FreshProcess(benchmark::State &state, const char *what)
{
    WriteCatalogueOnce();
    double peakMB = 0, gapMs = 0, rows = -1;
    for (auto _ : state) {
        QProcess child;
        child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(what)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        // "<seconds> <peak RSS in kB>"
        // and for the window, "<longest gap in ms> <rows>".
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(out.value(0).toDouble());
        peakMB = std::max(peakMB, out.value(1).toDouble() / 1024);
        if (out.size() >= 4) {
            gapMs = std::max(gapMs, out.value(2).toDouble());
            rows = out.value(3).toDouble();
        }
    }
    state.counters["peak_rss_MB"] = peakMB;
    if (rows >= 0) {
        state.counters["gui_longest_gap_ms"] = gapMs;
        state.counters["rows"] = rows;
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

void InProcess(benchmark::State &state, const char *what)
{
    WriteCatalogueOnce();
    for (auto _ : state) {
        // Start from the empty catalogue the program starts with; freeing the
        // previous round's catalogue is not part of a load.
        state.PauseTiming();
        ResetState();
        state.ResumeTiming();
        const qint64 n = DoWork(what);
        if (n < 0) {
            state.SkipWithError("the work failed");
            return;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

BENCHMARK_CAPTURE(FreshProcess, readline, "readline")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(FreshProcess, memchr, "memchr")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(FreshProcess, read, "read")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
// The finder's window on the million records, click to last result.
BENCHMARK_CAPTURE(FreshProcess, finder_window, "window")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(InProcess, readline, "readline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, memchr, "memchr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, read, "read")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, elements, "elements")->Unit(benchmark::kMillisecond);

// The reading's ratio to each baseline.
class ReadingRatios : public RatioReporter {
    void printRatios() override
    {
        for (const char *kind : {"FreshProcess", "InProcess"}) {
            const std::string base = std::string(kind) + "/";
            const double read = timeOf(base + "read"), memchr = timeOf(base + "memchr"),
                         readline = timeOf(base + "readline");
            if (read > 0 && memchr > 0 && readline > 0)
                std::printf("%s: reading = %.2f x memchr line count, %.2f x readLine line count\n", kind, read / memchr,
                            read / readline);
        }
        // The elements' conversion alone: reading and converting less reading.
        const double read = timeOf("InProcess/read"), elements = timeOf("InProcess/elements");
        if (read > 0 && elements > 0)
            std::printf("InProcess: every record's elements = %.2f x reading\n", (elements - read) / read);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    // "--child <work>": do the work once, print its time and the peak memory.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "window") == 0)
        return FinderWindowChild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        const qint64 n = DoWork(argv[2]);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - t0;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.9f %ld\n", seconds.count(), usage.ru_maxrss);
        return n < 0 ? 1 : 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--write-perturbed") == 0) {
        if (!WritePerturbedOnce()) {
            std::fprintf(stderr, "bench_catalogue: cannot write %s\n", kPerturbedPath);
            return 1;
        }
        std::printf("%s\n", kPerturbedPath);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--write-file") == 0) {
        WriteCatalogueOnce();
        std::printf("%s\n", kPath);
        return 0;
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    ReadingRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that reported an error (no file, a refused catalogue)
    // fails the program rather than passing for a row of errors.
    return reporter.errors() == 0 ? 0 : 1;
}
