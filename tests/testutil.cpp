#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

TempWorkDir::TempWorkDir() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempWorkDir::~TempWorkDir()
{
    QDir::setCurrent(m_previous);
}

void TempWorkDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void TempWorkDir::copyData(const QString &name) const
{
    QFile::copy(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/") + name, file(name));
}

void FlushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FifoWithGuard::FifoWithGuard(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    m_made = ::mkfifo(native.constData(), 0600) == 0;
    if (!m_made) return;
    m_guard = std::thread([this, native] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_stop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Past the deadline someone may be blocked on the pipe: open it for
        // writing until a reader is there, then close, which ends its read.
        while (!m_stop) {
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

FifoWithGuard::~FifoWithGuard()
{
    m_stop = true;
    if (m_guard.joinable()) m_guard.join();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("cannot mount a tmpfs here (%1); run as root to include the full-disk cases")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

qint64 EndedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted(10000);
    const qint64 pid = p.processId();
    p.waitForFinished(10000);
    return pid > 0 ? pid : 999999;
}
