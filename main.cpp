// Plavoria: the solar system in motion.
//
// The program reads its command line first, with nothing but the core
// loaded: the close-approach finder, --help, --version and a refused command
// line answer at once, without a display and without the cost of loading the
// window toolkit (a third of a short search). Everything else is the
// windows' work, in plavorix-window.so beside the program, loaded here.
#include <QDir>
#include <QFile>

#include "core/approachcli.h"
#include "core/cmdline.h"
#include "core/programplace.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdio>

namespace {

// Where ast_com.csv is looked for: the working folder, the program's folder,
// the installed seed data.
QStringList CataloguePlaces()
{
    QStringList places = {QDir::current().filePath(QStringLiteral("ast_com.csv"))};
    const QString program = ProgramFolder();
    if (!program.isEmpty()) places << program + QStringLiteral("/ast_com.csv");
    const QString data = InstalledDataFolderOf(program);
    if (!data.isEmpty()) places << data + QStringLiteral("/ast_com.csv");
    return places;
}

void PrintError(const QString &text) { std::fputs(text.toLocal8Bit().constData(), stderr); }

// The close-approach finder on the command line: no window, no display.
int RunApproaches(const QStringList &arguments)
{
    QByteArray csv;
    QString err;
    // A closed pipe is a failed write to report, not a signal that ends
    // the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = RunApproachesCommand(arguments, CataloguePlaces(), csv, err);
    const bool written =
        std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout) == static_cast<size_t>(csv.size()) &&
        std::fflush(stdout) == 0 && !std::ferror(stdout);
    PrintError(err);
    if (!written) {
        PrintError(QStringLiteral(
            "plavorix: 標準出力に書き込めませんでした（ディスクが一杯か、出力先が閉じられています）。\n"));
        return 1;
    }
    return status;
}

// Loads the windows and hands them the program's arguments.
int RunWindows(int argc, char **argv)
{
    const QString path = ProgramFolder() + QStringLiteral("/plavorix-window.so");
    // Bound at once, so that a damaged install is told here and not halfway
    // through the start.
    void *windows = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    using Entry = int (*)(int, char **);
    Entry entry = windows ? reinterpret_cast<Entry>(dlsym(windows, "PlavorixWindowMain")) : nullptr;
    if (!entry) {
        const char *why = dlerror();
        PrintError(QStringLiteral("plavorix: ウィンドウの部品 %1 を読み込めません（%2）。\n")
                       .arg(QDir::toNativeSeparators(path), why ? QString::fromLocal8Bit(why) : QString()));
        return 1;
    }
    return entry(argc, argv);
}

}  // namespace

int main(int argc, char **argv)
{
    // The command line is read before anything else happens: a bad one ends
    // the program with status 2 before any window opens or file is touched.
    // Without the toolkit's own options it is read before the toolkit
    // starts, so --help, --version and a refusal need no display (over ssh).
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (IsApproachesCommand(raw)) return RunApproaches(raw);
    if (!HasToolkitOptions(raw)) {
        const CommandLineResult early = ParseCommandLine(raw);
        if (early.action == CommandLineResult::Action::Exit) {
            std::fputs(early.out.toLocal8Bit().constData(), stdout);
            PrintError(early.err);
            return early.exit_code;
        }
    }
    return RunWindows(argc, argv);
}
