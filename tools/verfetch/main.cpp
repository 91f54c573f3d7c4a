// VERFETCH <outfile>
// Fetches the update-information file from the address in the environment
// variable PLAVORIA_UPDATE_URL (http, https, file:// or a local path) and
// writes it to <outfile> (a bare file name) in the current folder, through a
// temporary file renamed into place. Writes nothing when no address is set or the fetch
// fails; then it says why on stderr and ends with a non-zero code.
#include "core/safetext.h"
#include "tools/common/fetch.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1].isEmpty()) {
        std::fprintf(stderr, "usage: VERFETCH <outfile>\n");
        return 2;
    }
    if (!IsBareFileName(args[1])) {
        std::fprintf(stderr, "VERFETCH: %s\n", "出力ファイル名にはフォルダを含めることができません。");
        return 2;
    }
    const QString address = qEnvironmentVariable("PLAVORIA_UPDATE_URL");
    if (address.trimmed().isEmpty()) {
        std::fprintf(stderr, "VERFETCH: %s\n", "更新情報の取得先 (PLAVORIA_UPDATE_URL) が設定されていません。");
        return 1;
    }
    QString error;
    if (!FetchUpdateInfo(address, QDir::current().absoluteFilePath(args[1]), error)) {
        std::fprintf(stderr, "VERFETCH: %s\n", ShownText(error).toUtf8().constData());
        return 1;
    }
    return 0;
}
