// Plavoria: the solar system in motion.
#include <QApplication>

#include <csignal>
#include <QFont>
#include <QFontDatabase>
#include <QTimer>

#include "core/approachcli.h"
#include "core/cmdline.h"
#include "core/run.h"
#include "startup/Start.h"
#include "ui/choices.h"
#include "ui/services.h"
#include "ui/translations.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// A Japanese Gothic face: the first of the usual ones that is installed.
QFont GothicFont()
{
    const QStringList installed = QFontDatabase::families();
    const char *const candidates[] = {"Noto Sans CJK JP", "Source Han Sans JP", "IPAexGothic", "IPAGothic",
                                      "VL Gothic",        "TakaoGothic",        "Meiryo",      "MS UI Gothic"};
    QFont font;
    for (const char *name : candidates) {
        if (installed.contains(QString::fromUtf8(name))) {
            font.setFamily(QString::fromUtf8(name));
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9);
    return font;
}

// For timing the start-up (bench/splash_time.sh): once the splash has been
// painted, prints "splash-painted <wall clock, ns since 1970> <peak memory,
// kB>" and ends the program at once. Only when PLAVORIA_TIME_SPLASH is set.
class SplashPaintReport : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->objectName() == QLatin1String("frmLogo")) {
            m_seen = true;
            // After this paint has been handed to the screen.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("splash-painted %lld %ld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Prints what the command line answered and gives the exit status.
int PrintAndExit(const CommandLineResult &command)
{
    std::fputs(command.out.toLocal8Bit().constData(), stdout);
    std::fputs(command.err.toLocal8Bit().constData(), stderr);
    return command.exit_code;
}

}  // namespace

// The close-approach finder on the command line: no window, no display.
static int RunApproaches(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList catalogues = {
        WorkPath(QStringLiteral("ast_com.csv")),
        QCoreApplication::applicationDirPath() + QStringLiteral("/ast_com.csv"),
        InstalledDataFolder().isEmpty() ? QString() : InstalledDataFolder() + QStringLiteral("/ast_com.csv")};
    QByteArray csv;
    QString err;
    // A closed pipe is a failed write to report, not a signal that ends
    // the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = RunApproachesCommand(app.arguments(), catalogues, csv, err);
    const bool written =
        std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout) == static_cast<size_t>(csv.size()) &&
        std::fflush(stdout) == 0 && !std::ferror(stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    if (!written) {
        std::fputs(
            QStringLiteral("plavorix: 標準出力に書き込めませんでした（ディスクが一杯か、出力先が閉じられています）。\n")
                .toLocal8Bit()
                .constData(),
            stderr);
        return 1;
    }
    return status;
}

int main(int argc, char **argv)
{
    // The command line is read before anything else happens: a bad one ends
    // the program with status 2 before any window opens or file is touched.
    // Without the toolkit's own options it is read before the toolkit
    // starts, so --help, --version and a refusal need no display (over ssh).
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (IsApproachesCommand(raw)) return RunApproaches(argc, argv);
    std::optional<CommandLineResult> early;
    if (!HasToolkitOptions(raw)) {
        early = ParseCommandLine(raw);
        if (early->action == CommandLineResult::Action::Exit) return PrintAndExit(*early);
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Plavoria"));
    const CommandLineResult command = early ? *early : ParseCommandLine(app.arguments());
    if (command.action == CommandLineResult::Action::Exit) return PrintAndExit(command);
    start_request = command.start;
    if (command.precise) RunModel::get().setEphemeris(Ephemeris::Precise);
    LoadToolkitTranslations();
    app.setFont(GothicFont());
    // Between the splash and the main window no window may be open (the
    // update check's messages), so the program ends only by its own command.
    app.setQuitOnLastWindowClosed(false);
    // The launcher could not prepare the working folder: say so where the
    // desktop user sees it.
    const QString unusable = qEnvironmentVariable("PLAVORIA_UNUSABLE_WORKDIR");
    if (!unusable.isEmpty()) {
        WorkFolderUnusable(unusable);
        return 1;
    }
    // The choices kept from the last session (or, asked for, none: the file
    // is removed); a file that cannot be read starts the design.
    QString settingsError;
    if (!(command.reset_settings ? RemoveChoicesFile(settingsError) : LoadChoices(settingsError)))
        ReportChoicesTrouble(settingsError);
    SplashPaintReport splashReport;
    if (qEnvironmentVariableIsSet("PLAVORIA_TIME_SPLASH")) app.installEventFilter(&splashReport);
    if (!Start()) return 1;
    return app.exec();
}
