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
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("接続を拒否されました");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("サーバーが接続を切りました");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("サーバーが見つかりません");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("時間切れになりました");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("安全な接続を確立できません");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("転送が多すぎます");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("対応していない方式です");
    default:
        return QStringLiteral("通信エラー %1").arg(int(reply->error()));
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

QString EmptyText(const QString &where) { return QStringLiteral("%1 から受け取ったデータが空です。").arg(where); }

// Where the bytes of an answer go as they arrive: into memory, or into a
// file (so that a large answer does not have to fit in memory).
class Sink {
public:
    explicit Sink(QByteArray *memory) : m_memory(memory) {}
    Sink(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    // Appends n bytes; false (and failure() says why) when the file
    // cannot take them.
    bool put(const char *data, qint64 n)
    {
        m_size += n;
        if (m_memory) {
            m_memory->append(data, qsizetype(n));
            return true;
        }
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(m_fd, data + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                m_failure = QStringLiteral("%1 に書き込めません。(%2)")
                                .arg(Native(m_path), SystemReasonText(w < 0 ? errno : EIO));
                return false;
            }
            done += w;
        }
        return true;
    }
    qint64 size() const { return m_size; }
    QString failure() const { return m_failure; }

private:
    QByteArray *m_memory = nullptr;
    int m_fd = -1;
    QString m_path;
    qint64 m_size = 0;
    QString m_failure;
};

// What the network layer may hold of an answer before it is taken out here:
// it stops reading from the connection while this much waits.
constexpr qint64 kHttpBufferBytes = qint64(64) << 10;

bool FetchHttp(const QUrl &url, Sink &sink, QString &error, int timeoutMs, qint64 maxBytes)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    reply->setReadBufferSize(kHttpBufferBytes);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false, unwritten = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // The answer is taken out as it arrives and counted in bytes received,
    // whatever the transfer encoding (a chunked answer announces no size),
    // so an endless answer stops one byte past the limit.
    auto take = [&] {
        while (!tooLarge && !unwritten && reply->bytesAvailable() > 0) {
            const qint64 want = std::min(reply->bytesAvailable(), maxBytes + 1 - sink.size());
            const QByteArray piece = reply->read(want);
            if (piece.isEmpty()) break;
            if (!sink.put(piece.constData(), piece.size())) {
                unwritten = true;
                reply->abort();
            } else if (sink.size() > maxBytes) {
                tooLarge = true;
                reply->abort();
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    // An announced size above the limit is refused at once.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64 total) {
        if (total > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    if (!timedOut && !tooLarge && !unwritten && reply->error() == QNetworkReply::NoError) take();

    bool ok = false;
    const QString where = url.toDisplayString();
    if (unwritten) {
        error = sink.failure();
    } else if (timedOut) {
        error = TimeoutText(where, timeoutMs);
    } else if (tooLarge) {
        error = TooLargeText(where, maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("%1 を取得できません。(%2)").arg(where, NetworkReasonText(reply));
    } else if (sink.size() == 0) {
        error = EmptyText(where);
    } else {
        ok = true;
    }
    delete reply;
    return ok;
}

// Reads a local file or a device: at most maxBytes, within timeoutMs,
// without ever blocking longer (an endless source such as /dev/zero is cut
// off at the limit, a silent device at the time limit).
bool FetchLocal(const QString &path, Sink &sink, QString &error, int timeoutMs, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(EISDIR));
        return false;
    }
    // A named pipe or a socket is no file to fetch (and a pipe would wait
    // for a writer until the time limit).
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), NotRegularFileText());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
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
        const qint64 want = std::min(kPiece, maxBytes + 1 - sink.size());
        const ssize_t n = ::read(fd, piece.data(), size_t(want));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            error = QStringLiteral("%1 を読めません。(%2)").arg(Native(path), SystemReasonText(errno));
            break;
        }
        if (n == 0) {
            ok = true;
            break;
        }
        if (!sink.put(piece.constData(), n)) {
            error = sink.failure();
            break;
        }
        if (sink.size() > maxBytes) {
            error = TooLargeText(Native(path), maxBytes);
            break;
        }
    }
    ::close(fd);
    if (ok && sink.size() == 0) {
        error = EmptyText(Native(path));
        ok = false;
    }
    return ok;
}

bool FetchInto(const QString &address, Sink &sink, QString &error, int timeoutMs, qint64 maxBytes)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        error = QStringLiteral("取得先のアドレスが設定されていません。");
        return false;
    }
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return FetchHttp(url, sink, error, timeoutMs, maxBytes);
    if (scheme == QLatin1String("file")) return FetchLocal(url.toLocalFile(), sink, error, timeoutMs, maxBytes);
    // A local path (also "C:\..." whose drive letter looks like a scheme).
    if (scheme.isEmpty() || scheme.size() == 1 || QFileInfo::exists(trimmed))
        return FetchLocal(trimmed, sink, error, timeoutMs, maxBytes);
    error = QStringLiteral("取得先のアドレス %1 には対応していません（http、https、ファイルのみ）。").arg(trimmed);
    return false;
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
    QByteArray got;
    Sink sink(&got);
    if (!FetchInto(address, sink, error, timeoutMs, maxBytes)) return false;
    data = std::move(got);
    return true;
}

bool FetchToFile(const QString &address, const QString &path, QString &error, int timeoutMs, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QStringLiteral("%1 に書き込めません。(%2)").arg(Native(path), SystemReasonText(errno));
        return false;
    }
    Sink sink(fd, path);
    bool ok = FetchInto(address, sink, error, timeoutMs, maxBytes);
    if (::close(fd) != 0 && ok) {
        error = QStringLiteral("%1 に書き込めません。(%2)").arg(Native(path), SystemReasonText(errno));
        ok = false;
    }
    if (!ok) ::unlink(native.constData());
    return ok;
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

namespace {

// Steps 2 to 4 of installing the new catalogue, written whole and flushed
// into temp (size bytes): read back, the old one kept, the new one renamed
// into place. temp is gone afterwards whatever happens.
bool InstallWrittenCatalogue(const QString &folder, const QString &temp, qint64 size, QString &error, int *records)
{
    const QString target = QDir(folder).filePath(kCatalogueName);
    QString reason;
    // 2. It must read back completely with the program's reader before it
    // may replace the one in use.
    QString readError;
    if (QFileInfo(temp).size() != size || !ReadElementCatalogue(temp, readError) || LastCatalogueCut().cut) {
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

}  // namespace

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
    return InstallWrittenCatalogue(folder, temp, catalogue.size(), error, records);
}

bool FetchElements(const QString &address, const QString &folder, QString &error, int *records, int timeoutMs,
                   QString *leftOut)
{
    // What a killed earlier run left goes first, whatever becomes of this one.
    RemoveStaleCatalogueTemporaries(QDir(folder));
    // The answer goes to a file as it arrives, so an answer that never ends
    // fills neither the memory nor, past the limit, the disk.
    const QString target = QDir(folder).filePath(kCatalogueName);
    const QString download = target + QStringLiteral(".part-%1-download").arg(qint64(::getpid()));
    QFile::remove(download);
    if (!FetchToFile(address, download, error, timeoutMs, ELEMENT_DATA_MAX_BYTES)) return false;
    // 1. Converted as it is read, straight into the new catalogue's own
    // file: memory holds a piece of the answer and one body at a time.
    QString reason;
    const QString temp = WriteTemporaryFile(target, QByteArray(), reason);
    if (temp.isEmpty()) {
        QFile::remove(download);
        error = QStringLiteral("新しい %1 を書き込めません。(%2)").arg(Native(target), reason);
        return false;
    }
    QFile out(temp);
    qint64 written = 0;
    bool writeOk = out.open(QIODevice::WriteOnly | QIODevice::Append);
    const auto put = [&](const QByteArray &bytes) {
        writeOk = writeOk && out.write(bytes) == bytes.size();
        written += bytes.size();
        return writeOk;
    };
    int count = 0;
    const bool converted = writeOk && ConvertFileToCatalogue(download, put, error, &count, leftOut);
    QFile::remove(download);
    if (writeOk && out.isOpen()) {
        writeOk = out.flush();
        int r;
        do r = ::fsync(out.handle());
        while (r != 0 && errno == EINTR);
        writeOk = writeOk && (r == 0 || errno == EINVAL || errno == EROFS);
        if (!writeOk) reason = SystemReasonText(errno);
    }
    if (!writeOk && reason.isEmpty()) reason = out.errorString();
    out.close();
    if (!converted || !writeOk) {
        QFile::remove(temp);
        if (!writeOk) error = QStringLiteral("新しい %1 を書き込めません。(%2)").arg(Native(target), reason);
        return false;
    }
    return InstallWrittenCatalogue(folder, temp, written, error, records);
}

bool RestartProgram(const QString &program, const QString &programFolder, const QString &workFolder, QString &error,
                    const DetachedLauncher &launcher)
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
    const bool started = launcher ? launcher(path, {}, workFolder) : QProcess::startDetached(path, {}, workFolder);
    if (!started) {
        error = QStringLiteral("プログラム %1 を起動できません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
