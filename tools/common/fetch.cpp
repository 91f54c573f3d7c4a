#include "tools/common/fetch.h"

#include "core/datafiles.h"
#include "tools/common/sbdb_convert.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace {

// Larger answers are refused: the catalogue holds at most a million records.
constexpr qint64 kMaxBytes = qint64(512) << 20;

bool FetchHttp(const QUrl &url, QByteArray &data, QString &error, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > kMaxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished()) loop.exec();
    timer.stop();

    bool ok = false;
    const QString where = url.toDisplayString();
    if (timedOut) {
        error = QStringLiteral("%1 から %2 秒以内に応答がありませんでした。").arg(where).arg(timeoutMs / 1000);
    } else if (tooLarge) {
        error = QStringLiteral("%1 のデータが大きすぎます。").arg(where);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("%1 を取得できません。(%2)").arg(where, reply->errorString());
    } else {
        data = reply->readAll();
        ok = true;
    }
    delete reply;
    return ok;
}

bool FetchLocal(const QString &path, QByteArray &data, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 を読めません。(%2)").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (file.size() > kMaxBytes) {
        error = QStringLiteral("%1 のデータが大きすぎます。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1 を読めません。(%2)").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool SaveAtomically(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1 に書き込めません。(%2)")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

}  // namespace

bool FetchBytes(const QString &address, QByteArray &data, QString &error, int timeoutMs)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        error = QStringLiteral("取得先のアドレスが設定されていません。");
        return false;
    }
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return FetchHttp(url, data, error, timeoutMs);
    if (scheme == QLatin1String("file")) return FetchLocal(url.toLocalFile(), data, error);
    // A local path (also "C:\..." whose drive letter looks like a scheme).
    if (scheme.isEmpty() || scheme.size() == 1 || QFileInfo::exists(trimmed))
        return FetchLocal(trimmed, data, error);
    error = QStringLiteral("取得先のアドレス %1 には対応していません（http、https、ファイルのみ）。")
                .arg(trimmed);
    return false;
}

bool IsBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !name.startsWith(QLatin1Char('-'));
}

bool FetchUpdateInfo(const QString &address, const QString &outPath, QString &error, int timeoutMs)
{
    QByteArray data;
    if (!FetchBytes(address, data, error, timeoutMs)) return false;
    return SaveAtomically(outPath, data, error);
}

bool FetchElements(const QString &address, const QString &folder, QString &error, int *records,
                   int timeoutMs)
{
    QByteArray fetched;
    if (!FetchBytes(address, fetched, error, timeoutMs)) return false;
    QByteArray catalogue;
    int count = 0;
    if (!ConvertToCatalogue(fetched, catalogue, error, &count)) return false;
    fetched.clear();

    // The new catalogue must read back completely with the program's reader
    // before it may replace the one in use.
    const QDir dir(folder);
    QTemporaryFile temp(dir.filePath(QStringLiteral("ast_com.XXXXXX.tmp")));
    if (!temp.open() || temp.write(catalogue) != catalogue.size() || !temp.flush()) {
        error = QStringLiteral("%1 に一時ファイルを書き込めません。(%2)")
                    .arg(QDir::toNativeSeparators(folder), temp.errorString());
        return false;
    }
    temp.close();
    QString readError;
    if (!ReadElementCatalogue(temp.fileName(), readError)) {
        error = QStringLiteral("変換した軌道要素データを読み直せません。") + readError;
        return false;
    }

    const QString target = dir.filePath(QStringLiteral("ast_com.csv"));
    if (QFileInfo::exists(target)) {
        QByteArray previous;
        if (!FetchLocal(target, previous, error)) return false;
        if (!SaveAtomically(target + QStringLiteral(".bak"), previous, error)) return false;
    }
    if (!SaveAtomically(target, catalogue, error)) return false;
    if (records) *records = count;
    return true;
}

bool RestartProgram(const QString &program, const QString &programFolder, const QString &workFolder,
                    QString &error, const DetachedLauncher &launcher)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')) ||
        program.contains(QLatin1String("..")) || program.startsWith(QLatin1Char('-'))) {
        error = QStringLiteral("起動するプログラム名 \"%1\" は使えません（フォルダを含まないファイル名のみ）。")
                    .arg(program);
        return false;
    }
    const QString path = QDir(programFolder).absoluteFilePath(program);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        error = QStringLiteral("プログラム %1 が見つかりません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const bool started = launcher ? launcher(path, {}, workFolder)
                                  : QProcess::startDetached(path, {}, workFolder);
    if (!started) {
        error = QStringLiteral("プログラム %1 を起動できません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
