// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <Qt>

class QWidget;

#include <atomic>
#include <functional>
#include <thread>

#include <vector>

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

// For the scope's lifetime, file permissions bind the tests even when they
// run as the superuser (who reads and writes past them): the effective user
// and group become 65534 (nobody), and the given paths are handed to that
// account first so that its own permission bits are the ones that count.
// Under any other account nothing changes. Restored on destruction.
class OrdinaryAccount {
public:
    explicit OrdinaryAccount(const QStringList &paths);
    ~OrdinaryAccount();
    OrdinaryAccount(const OrdinaryAccount &) = delete;
    OrdinaryAccount &operator=(const OrdinaryAccount &) = delete;
    // Whether the account switch failed (the tests must not go on then).
    bool failed() const { return m_failed; }

private:
    bool m_switched = false;
    bool m_failed = false;
};

// The heliocentric position on an orbit (inclination i, node, argument of
// perihelion w in degrees, eccentricity e, semi-major axis a in AU) at
// eccentric anomaly E_deg, worked out the textbook way: true anomaly ν from
// E, r = a·(1 − e·cos E), u = w + ν and
//   (X, Y, Z) = r·(cos Ω cos u − sin Ω sin u cos i,
//                  sin Ω cos u + cos Ω sin u cos i, sin u sin i)
// with X toward the equinox and Z toward the pole, returned in the program's
// axes (x, y, z) = (Y, Z, X).
void TextbookPosition(double i, double node, double w, double e, double a, double E_deg, double out[3]);

// One catalogue record for LoadCatalogue: its name and columns 1..11.
struct CatalogueRow {
    QString name;
    double values[12] = {};
};
// Writes the rows as the lines of an ast_com.csv (after two header lines)
// and loads them through the catalogue reader; false if it refuses them.
bool LoadCatalogue(const std::vector<CatalogueRow> &rows);

// The time limit of one test, in milliseconds (the limit ctest gives it).
// Background work a test waits for may take long on a busy machine; a test
// waits for it up to this limit, so load slows a test but never fails it.
int TestTimeLimitMs();
// Processes events until done() holds; false if the test's limit ran out.
bool WaitUntil(const std::function<bool()> &done);

// Processes pending events and deferred deletions (closed windows).
void FlushEvents();

class QWidget;
// Shows a window and makes it active, as a user's click on it would.
void Activate(QWidget *window);
// A click at the centre of a control, delivered to whatever lies there (a
// control hidden under another is not clicked: the test fails), then the
// events it caused.
void Click(QWidget *control);

// Shows the window of `focus` and makes it active, gives `focus` the keyboard
// focus (the window itself: no control has it) and presses key there, as the
// keyboard would.
void PressKey(QWidget *focus, int key);
// Shows window, makes it active and presses key wherever the focus went as
// the window opened.
void PressKeyAsItOpens(QWidget *window, int key);
// A named pipe at path, and a guard that keeps a test from hanging on it: a
// reader that opens the pipe and waits for data is released (given a writer
// that closes at once, so it sees the end) within a few seconds, and so is a
// writer waiting for a reader (given one that drains the pipe). Code that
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
