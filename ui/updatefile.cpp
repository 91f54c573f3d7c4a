#include "ui/updatefile.h"

#include "ui/services.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace {

const QString kShared = QStringLiteral("dim.csv");

struct Claim {
    std::unique_ptr<QLockFile> lock;
    QString lockPath;
    QString name = kShared;
};

Claim &TheClaim()
{
    static Claim c;
    return c;
}

// Removes dim-<pid>.csv files of processes that have ended.
void RemoveLeftByEndedInstances()
{
    const QDir folder(QFileInfo(WorkPath(kShared)).absolutePath());
    for (const QString &name : folder.entryList({QStringLiteral("dim-*.csv")}, QDir::Files | QDir::System)) {
        bool number = false;
        const qint64 pid = name.mid(4, name.size() - 8).toLongLong(&number);
        if (!number || pid <= 0 || pid == qint64(::getpid())) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        QFile::remove(folder.filePath(name));
    }
}

}  // namespace

QString UpdateInfoLockPath()
{
    // Named after the folder, so the folder itself holds only the files of
    // the program.
    const QFileInfo folder(QFileInfo(WorkPath(kShared)).absolutePath());
    const QString key = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha1).toHex();
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("plavoria-dim-") + QString::fromLatin1(hash.left(16)) + QStringLiteral(".lock"));
}

void ClaimUpdateInfoFile()
{
    Claim &c = TheClaim();
    const QString lockPath = UpdateInfoLockPath();
    if (c.lock && c.lockPath == lockPath) return;
    c.lock = std::make_unique<QLockFile>(lockPath);
    c.lockPath = lockPath;
    // Only a lock of a process that no longer runs is taken over, however old.
    c.lock->setStaleLockTime(0);
    c.name = c.lock->tryLock(0) ? kShared : QStringLiteral("dim-%1.csv").arg(qint64(::getpid()));
    RemoveLeftByEndedInstances();
}

QString UpdateInfoFileName() { return TheClaim().name; }

void ReleaseUpdateInfoFile() { TheClaim() = Claim{}; }
