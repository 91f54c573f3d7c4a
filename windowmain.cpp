// Plavoria's windows: everything the program does with a display. The
// program (main.cpp) loads this part only when a window is asked for, so that
// the command line's answers never pay for loading the window toolkit.
#include <QApplication>

#include <QFont>
#include <QFontDatabase>
#include <QTimer>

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

// The program's entry into the windows (dlopen'ed by main.cpp); the same
// arguments as main's.
extern "C" __attribute__((visibility("default"))) int PlavorixWindowMain(int argc, char **argv)
{
    // The program has read the command line already where it could without
    // the toolkit (main.cpp); here it is read with the toolkit's own options
    // taken out.
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Plavoria"));
    const CommandLineResult command = ParseCommandLine(app.arguments());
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
