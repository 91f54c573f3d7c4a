// What every benchmark program does around its benchmarks: it works in the
// build's working folder, where the build copies the data files, and it ends
// with a non-zero exit status when its data are missing or when any
// benchmark reported an error, so that a broken benchmark cannot pass for a
// table of error rows.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <unistd.h>

#ifndef PLAVORIA_WORKDIR
#error "PLAVORIA_WORKDIR names the build's working folder"
#endif

// Makes the build's working folder the current folder and checks that the
// named data files are there; ends the program with status 1 otherwise.
inline void UseWorkingFolder(std::initializer_list<const char *> files)
{
    const QString folder = QStringLiteral(PLAVORIA_WORKDIR);
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "benchmark: cannot enter the working folder %s\n", PLAVORIA_WORKDIR);
        std::exit(1);
    }
    for (const char *name : files) {
        if (!QFileInfo(QDir(folder).filePath(QLatin1String(name))).isFile()) {
            std::fprintf(stderr, "benchmark: %s is missing from %s (build the plavoria_data target)\n", name,
                         PLAVORIA_WORKDIR);
            std::exit(1);
        }
    }
}

namespace bench_detail {

// Passes every report on to the reporter the command line asked for and
// notes whether any run ended in an error.
class ErrorWatch : public benchmark::BenchmarkReporter {
public:
    explicit ErrorWatch(std::unique_ptr<benchmark::BenchmarkReporter> shown) : m_shown(std::move(shown)) {}
    bool ReportContext(const Context &context) override
    {
        m_shown->SetOutputStream(&GetOutputStream());
        m_shown->SetErrorStream(&GetErrorStream());
        return m_shown->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.error_occurred) ++m_errors;
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }
    int errors() const { return m_errors; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
    int m_errors = 0;
};

}  // namespace bench_detail

// Prints the results as usual, keeps each run's real time (ms; the median of
// repetitions) and, at the end, prints the program's same-run ratios
// (printRatios). Counts the runs that reported an error.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                ++m_errors;
                continue;
            }
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_ms[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatios();
    }
    int errors() const { return m_errors; }

protected:
    virtual void printRatios() = 0;
    // The time of the benchmark called name (with any suffix the library
    // adds after a "/"); 0 when it did not run.
    double timeOf(const std::string &name) const
    {
        for (const auto &[key, ms] : m_ms)
            if (key == name || key.rfind(name + "/", 0) == 0) return ms;
        return 0.0;
    }
    // One line "what  x/base" of the ratio of two benchmarks' times, when
    // both ran.
    void printRatio(const char *what, const std::string &x, const std::string &base, int width = 58) const
    {
        const double a = timeOf(x), b = timeOf(base);
        if (a > 0 && b > 0) std::printf("%-*s %8.2f\n", width, what, a / b);
    }

private:
    std::map<std::string, double> m_ms;
    int m_errors = 0;
};

// Runs the benchmarks selected on the command line (which takes the usual
// --benchmark_ options; --benchmark_format is console or json). Returns the exit
// status: 1 for an unknown argument or when any benchmark reported an error.
inline int RunBenchmarks(int &argc, char **argv)
{
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    if (format == "json") {
        shown = std::make_unique<benchmark::JSONReporter>();
    } else {
        shown = std::make_unique<benchmark::ConsoleReporter>(
            isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular);
    }
    bench_detail::ErrorWatch watch(std::move(shown));
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    if (watch.errors() > 0) {
        std::fprintf(stderr, "benchmark: %d benchmark(s) reported an error\n", watch.errors());
        return 1;
    }
    return 0;
}

// Runs the benchmarks selected on the command line through a program's own
// ratio reporter; ready (if any) sees the arguments left once the
// benchmark options are taken out. Returns the exit status as
// RunBenchmarks does.
inline int RunWithRatios(RatioReporter &reporter, int &argc, char **argv,
                         const std::function<void(int, char **)> &ready = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (ready) ready(argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors() > 0) {
        std::fprintf(stderr, "benchmark: %d benchmark(s) reported an error\n", reporter.errors());
        return 1;
    }
    return 0;
}
