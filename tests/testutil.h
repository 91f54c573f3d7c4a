// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

// A temporary working folder: the current directory is switched to it for
// the helper's lifetime and restored afterwards.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file in the folder.
    void write(const QString &name, const QByteArray &bytes) const;
    // Copies a shipped data file (from data/) into the folder.
    void copyData(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Processes pending events and deferred deletions (closed windows).
void FlushEvents();

// A named pipe at path, and a guard that keeps a test from hanging on it: a
// reader that opens the pipe and waits for data is released (given a writer
// that closes at once, so it sees the end) within a few seconds. Code that
// never opens the pipe is not affected.
class FifoWithGuard {
public:
    explicit FifoWithGuard(const QString &path);
    ~FifoWithGuard();
    bool made() const { return m_made; }

private:
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_guard;
};

// A small tmpfs mounted on a fresh folder, for full-disk cases; unmounted
// and removed again on destruction. mounted() is false (and why() says why)
// where this machine does not allow mounting.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// The pid of a process that has ended.
qint64 EndedProcessId();
