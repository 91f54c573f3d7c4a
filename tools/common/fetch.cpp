#include "tools/common/fetch.h"

#include "core/datafiles.h"
#include "core/fieldio.h"
#include "core/state.h"
#include "core/sysreason.h"
#include "tools/common/sbdb_convert.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// A network failure in the user's words.
QString NetworkReasonText(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) return HttpStatusText(status.toInt());
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("接続を拒否されました");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("サーバーが接続を切りました");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("サーバーが見つかりません");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return QStringLiteral("時間切れになりました");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("安全な接続を確立できません");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("転送が多すぎます");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("対応していない方式です");
    default: return QStringLiteral("通信エラー %1").arg(int(reply->error()));
    }
}

QString TooLargeText(const QString &where, qint64 maxBytes)
{
    return QStringLiteral("%1 のデータが大きすぎます（上限 %2 バイト）。").arg(where).arg(maxBytes);
}

QString TimeoutText(const QString &where, int timeoutMs)
{
    return QStringLiteral("%1 から %2 秒以内に読み終えられませんでした。").arg(where).arg(timeoutMs / 1000.0);
}

bool FetchHttp(const QUrl &url, QByteArray &data, QString &error, int timeoutMs, qint64 maxBytes)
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
    // The size is checked as the answer arrives, whatever the server
    // announced, so an endless answer stops at the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if ((received > maxBytes || total > maxBytes) && !tooLarge) {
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
        error = TimeoutText(where, timeoutMs);
    } else if (tooLarge) {
        error = TooLargeText(where, maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("%1 を取得できません。(%2)").arg(where, NetworkReasonText(reply));
    } else {
        data = reply->readAll();
        ok = data.size() <= maxBytes;
        if (!ok) error = TooLargeText(where, maxBytes);
    }
    delete reply;
    return ok;
}

// Reads a local file, a device or a pipe: at most maxBytes, within
// timeoutMs, without ever blocking longer (an endless source such as
// /dev/zero is cut off at the limit, a silent pipe at the time limit).
bool FetchLocal(const QString &path, QByteArray &data, QString &error, int timeoutMs, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(EISDIR));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    constexpr qint64 kPiece = qint64(1) << 20;
    bool ok = false;
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            error = TimeoutText(Native(path), timeoutMs);
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno != EINTR) {
            error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(errno));
            break;
        }
        if (ready <= 0) continue;
        // One byte more than the limit tells a file of exactly the limit
        // from a larger one.
        const qint64 want = std::min(kPiece, maxBytes + 1 - got.size());
        const qsizetype old = got.size();
        got.resize(old + want);
        const ssize_t n = ::read(fd, got.data() + old, size_t(want));
        got.resize(old + std::max<ssize_t>(n, 0));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(errno));
            break;
        }
        if (n == 0) {
            ok = true;
            break;
        }
        if (got.size() > maxBytes) {
            error = TooLargeText(Native(path), maxBytes);
            break;
        }
    }
    ::close(fd);
    if (ok) data = std::move(got);
    return ok;
}

const QString kCatalogueName = QStringLiteral("ast_com.csv");

// Removes what a killed ELEMFETCH left in folder: its temporary catalogues
// and backups, and those of earlier versions (named ast_com.XXXXXX.tmp,
// taken as left behind once an hour old).
void RemoveStaleCatalogueTemporaries(const QDir &folder)
{
    const QString target = folder.filePath(kCatalogueName);
    RemoveStaleTemporaries(target);
    RemoveStaleTemporaries(target + QStringLiteral(".bak"));
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList older = folder.entryInfoList({QStringLiteral("ast_com.??????.tmp")}, QDir::Files);
    for (const QFileInfo &info : older)
        if (info.lastModified() < hourAgo) QFile::remove(info.absoluteFilePath());
}

// Keeps the catalogue in use as ast_com.csv.bak: a second name for the same
// file where the file system allows it (no copy, no space needed), else a
// checked copy; in either case put in place by a rename.
bool KeepBackup(const QString &target, QString &error)
{
    const QString backup = target + QStringLiteral(".bak");
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat st;
    if (::lstat(nativeTarget.constData(), &st) != 0) return true;  // nothing to keep
    QString reason;
    QString temp = backup + QStringLiteral(".part-%1-link").arg(qint64(::getpid()));
    const QByteArray nativeTemp = QFile::encodeName(temp);
    ::unlink(nativeTemp.constData());
    if (::link(nativeTarget.constData(), nativeTemp.constData()) != 0) {
        const int linkErrno = errno;
        if (!S_ISREG(st.st_mode)) {
            // Only a regular file can be copied without risk of blocking.
            error = QStringLiteral("%1 を作成できません。(%2)").arg(Native(backup), SystemReasonText(linkErrno));
            return false;
        }
        QFile old(target);
        QByteArray bytes;
        if (!old.open(QIODevice::ReadOnly) || (bytes = old.readAll()).size() != old.size()) {
            error = QStringLiteral("%1 を読めません。(%2)").arg(Native(target), SystemReasonText(errno ? errno : EIO));
            return false;
        }
        temp = WriteTemporaryFile(backup, bytes, reason);
        if (temp.isEmpty()) {
            error = QStringLiteral("%1 を作成できません。(%2)").arg(Native(backup), reason);
            return false;
        }
    }
    if (!RenameIntoPlace(temp, backup, reason)) {
        QFile::remove(temp);
        error = QStringLiteral("%1 を作成できません。(%2)").arg(Native(backup), reason);
        return false;
    }
    return true;
}

}  // namespace

bool FetchBytes(const QString &address, QByteArray &data, QString &error, int timeoutMs, qint64 maxBytes)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        error = QStringLiteral("取得先のアドレスが設定されていません。");
        return false;
    }
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return FetchHttp(url, data, error, timeoutMs, maxBytes);
    if (scheme == QLatin1String("file")) return FetchLocal(url.toLocalFile(), data, error, timeoutMs, maxBytes);
    // A local path (also "C:\..." whose drive letter looks like a scheme).
    if (scheme.isEmpty() || scheme.size() == 1 || QFileInfo::exists(trimmed))
        return FetchLocal(trimmed, data, error, timeoutMs, maxBytes);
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
    if (!FetchBytes(address, data, error, timeoutMs, UPDATE_INFO_MAX_BYTES)) return false;
    QString reason;
    if (!WriteFileAtomically(outPath, data, reason)) {
        error = QStringLiteral("%1 に書き込めません。(%2)").arg(Native(outPath), reason);
        return false;
    }
    return true;
}

bool InstallCatalogue(const QString &folder, const QByteArray &catalogue, QString &error, int *records)
{
    const QDir dir(folder);
    RemoveStaleCatalogueTemporaries(dir);
    const QString target = dir.filePath(kCatalogueName);

    // 1. The whole new catalogue into a file of its own, flushed to the disk.
    QString reason;
    const QString temp = WriteTemporaryFile(target, catalogue, reason);
    if (temp.isEmpty()) {
        error = QStringLiteral("新しい %1 を書き込めません。(%2)").arg(Native(target), reason);
        return false;
    }
    // 2. It must read back completely with the program's reader before it
    // may replace the one in use.
    QString readError;
    if (QFileInfo(temp).size() != catalogue.size() || !ReadElementCatalogue(temp, readError)) {
        QFile::remove(temp);
        error = QStringLiteral("変換した軌道要素データを読み直せません。") + readError;
        return false;
    }
    if (records) *records = ElementCatalogue.count;
    // 3. The old catalogue stays as the backup; 4. the new one takes its
    // name in one rename, so ast_com.csv is at every moment the old or the
    // new catalogue, whole.
    if (!KeepBackup(target, error)) {
        QFile::remove(temp);
        return false;
    }
    if (!RenameIntoPlace(temp, target, reason)) {
        QFile::remove(temp);
        error = QStringLiteral("%1 を置き換えられません。(%2)").arg(Native(target), reason);
        return false;
    }
    return true;
}

bool FetchElements(const QString &address, const QString &folder, QString &error, int *records,
                   int timeoutMs, QString *leftOut)
{
    // What a killed earlier run left goes first, whatever becomes of this one.
    RemoveStaleCatalogueTemporaries(QDir(folder));
    QByteArray fetched;
    if (!FetchBytes(address, fetched, error, timeoutMs, ELEMENT_DATA_MAX_BYTES)) return false;
    QByteArray catalogue;
    int count = 0;
    if (!ConvertToCatalogue(fetched, catalogue, error, &count, leftOut)) return false;
    fetched.clear();
    return InstallCatalogue(folder, catalogue, error, records);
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
