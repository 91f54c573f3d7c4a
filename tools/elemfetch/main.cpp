// ELEMFETCH <program>
// Fetches orbital-element data from the address in the environment variable
// PLAVORIA_ELEMENTS_URL (http, https, file:// or a local path; JPL
// Small-Body Database JSON or a ready ast_com.csv in UTF-8 or Shift_JIS),
// converts it into the program's own form (Shift_JIS with CR LF, only bodies
// the element editor accepts), checks that it reads back completely, and
// replaces ast_com.csv in the current folder,
// keeping the previous file as ast_com.csv.bak. On any failure the old
// catalogue stays as it was and the reason goes to stderr.
// Then, in either case, it starts <program> again: a bare file name of a
// program in ELEMFETCH's own folder, started detached in the current folder,
// without a shell.
#include "core/safetext.h"
#include "tools/common/fetch.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ELEMFETCH <program>\n");
        return 2;
    }
    int status = 0;
    const QString address = qEnvironmentVariable("PLAVORIA_ELEMENTS_URL");
    QString error;
    int records = 0;
    QString leftOut;
    if (address.trimmed().isEmpty()) {
        std::fprintf(stderr, "ELEMFETCH: %s\n",
                     "軌道要素データの取得先 (PLAVORIA_ELEMENTS_URL) が設定されていません。");
        status = 1;
    } else if (!FetchElements(address, QDir::currentPath(), error, &records, FETCH_TIMEOUT_MS, &leftOut)) {
        std::fprintf(stderr, "ELEMFETCH: %s\n", ShownText(error).toUtf8().constData());
        std::fprintf(stderr, "ELEMFETCH: %s\n", "ast_com.csv は更新していません。");
        status = 1;
    } else {
        std::printf("ELEMFETCH: ast_com.csv (%d)\n", records);
        if (!leftOut.isEmpty()) std::printf("ELEMFETCH: %s\n", leftOut.toUtf8().constData());
    }
    if (!RestartProgram(args[1], QCoreApplication::applicationDirPath(), QDir::currentPath(), error)) {
        std::fprintf(stderr, "ELEMFETCH: %s\n", ShownText(error).toUtf8().constData());
        status = 1;
    }
    return status;
}
