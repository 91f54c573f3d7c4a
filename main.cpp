// Plavoria: the solar system in motion.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>

#include "core/cmdline.h"

#include "startup/Start.h"

namespace {

// A Japanese Gothic face: the first of the usual ones that is installed.
QFont GothicFont()
{
    const QStringList installed = QFontDatabase::families();
    const char *const candidates[] = {"Noto Sans CJK JP", "Source Han Sans JP", "IPAexGothic",
                                      "IPAGothic", "VL Gothic", "TakaoGothic", "Meiryo",
                                      "MS UI Gothic"};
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

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Plavoria"));
    // The command line is read before anything else happens: a bad one ends
    // the program with status 2 before any window opens or file is touched.
    const CommandLineResult command = ParseCommandLine(app.arguments());
    if (command.action == CommandLineResult::Action::Exit) {
        std::fputs(command.out.toLocal8Bit().constData(), stdout);
        std::fputs(command.err.toLocal8Bit().constData(), stderr);
        return command.exit_code;
    }
    start_request = command.start;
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
    if (!Start()) return 1;
    return app.exec();
}
