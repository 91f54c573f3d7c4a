/*
 * Helpers the tests share for work with files, processes, windows and the element catalogue, built
 * on Qt test utilities and POSIX calls. TempWorkDir and OrdinaryAccount change process-wide state,
 * the current folder and the effective user and group, and put it back in their destructors, so
 * their scopes must nest. FifoWithGuard runs a background thread that releases anyone blocked on
 * its pipe. SmallDisk mounts a tmpfs when the machine allows it. The window helpers show and
 * activate a window before sending input.
 */
#include "testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <gtest/gtest.h>

#include <sys/types.h>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cataloguewatch.h"
#include "core/datafiles.h"
#include "core/fieldio.h"

TempWorkDir::TempWorkDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }

// The destructor body runs before m_dir is destroyed, so the process leaves the folder before it
// is removed.
TempWorkDir::~TempWorkDir() { QDir::setCurrent(m_previous); }

void TempWorkDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void TempWorkDir::copyData(const QString &name) const
{
    // QFile::copy does not overwrite, so copying the same name twice leaves the first copy.
    QFile::copy(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/") + name, file(name));
}

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
}  // namespace

OrdinaryAccount::OrdinaryAccount(const QStringList &paths)
{
    // The switch is done only for the superuser; for anyone else both flags stay false.
    if (::geteuid() != 0) return;
    for (const QString &p : paths) {
        if (::chown(QFile::encodeName(p).constData(), kNobody, kNogroup) != 0) {
            m_failed = true;
            return;
        }
    }
    // The group is changed first, because after seteuid gives up root, setegid(0) and setegid to
    // another group would be refused.
    if (::setegid(kNogroup) != 0) {
        m_failed = true;
        return;
    }
    if (::seteuid(kNobody) != 0) {
        // If the group cannot be restored, the process would keep running in group 65534, so it
        // exits.
        if (::setegid(0) != 0) ::_exit(70);
        m_failed = true;
        return;
    }
    m_switched = true;
}

OrdinaryAccount::~OrdinaryAccount()
{
    if (!m_switched) return;
    // Back to the superuser first: only it may take group 0 again.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) ::_exit(70);
}

void TextbookPosition(double i, double node, double w, double e, double a, double E_deg, double out[3])
{
    // Worked case: e = 0, E_deg = 90 and i = node = w = 0 give ν = 90°, r = a and u = 90°. That
    // yields X = 0, Y = a and Z = 0, so out = (a, 0, 0).
    const double deg = std::acos(-1.0) / 180;
    const double E = E_deg * deg;
    const double nu = 2 * std::atan2(std::sqrt(1 + e) * std::sin(E / 2), std::sqrt(1 - e) * std::cos(E / 2));
    const double r = a * (1 - e * std::cos(E));
    const double u = w * deg + nu;
    const double I = i * deg, O = node * deg;
    const double X = r * (std::cos(O) * std::cos(u) - std::sin(O) * std::sin(u) * std::cos(I));
    const double Y = r * (std::sin(O) * std::cos(u) + std::cos(O) * std::sin(u) * std::cos(I));
    const double Z = r * (std::sin(u) * std::sin(I));
    out[0] = Y;
    out[1] = Z;
    out[2] = X;
}

// The limit is a build-time value in seconds; 60 would give 60000.
int TestTimeLimitMs() { return PLAVORIA_TEST_TIMEOUT_S * 1000; }

bool WaitUntil(const std::function<bool()> &done) { return QTest::qWaitFor(done, TestTimeLimitMs()); }

void FlushEvents()
{
    // Deletions are sent before and after processing events, because processing can post further
    // deleteLater calls, such as windows that close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

void Click(QWidget *control)
{
    Activate(control->window());
    const QPoint at = control->mapToGlobal(control->rect().center());
    // widgetAt returns the topmost widget at that point, so a covering widget receives the click
    // instead of control.
    QWidget *under = QApplication::widgetAt(at);
    if (!under) {
        ADD_FAILURE() << "nothing to click at the centre of " << control->objectName().toStdString();
        return;
    }
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(at));
    FlushEvents();
}

void PressKey(QWidget *focus, int key)
{
    QWidget *window = focus->window();
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    if (focus == window) {
        if (QWidget *child = window->focusWidget()) child->clearFocus();
    } else {
        focus->setFocus(Qt::OtherFocusReason);
    }
    // The key goes where the keyboard sends it: to the control holding the
    // focus (a focus proxy may have taken it), else to the window.
    QWidget *target = window->focusWidget();
    // The key value is cast to Qt::Key unchecked, so callers pass Qt key codes.
    QTest::keyClick(target ? target : window, Qt::Key(key));
}

void PressKeyAsItOpens(QWidget *window, int key)
{
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    QWidget *target = window->focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key));
}

FifoWithGuard::FifoWithGuard(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // On failure, for example when the path already exists, no thread is started and made() stays
    // false.
    m_made = ::mkfifo(native.constData(), 0600) == 0;
    if (!m_made) return;
    m_guard = std::thread([this, native] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_stop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Past the deadline someone may be blocked on the pipe: open it for
        // writing until a reader is there, then close, which ends its read.
        // A writer waiting for a reader gets one that takes all it writes.
        int reader = -1;
        while (!m_stop) {
            // The non-blocking read open succeeds without a writer and unblocks a writer waiting
            // in open.
            if (reader < 0) reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
            char sink[4096];
            while (reader >= 0 && ::read(reader, sink, sizeof sink) > 0) {}
            // Closing this writer at once gives a reader blocked in read an end of file.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (reader >= 0) ::close(reader);
    });
}

FifoWithGuard::~FifoWithGuard()
{
    m_stop = true;
    // The thread notices m_stop within one 20 ms sleep, so the join waits about that long at most.
    if (m_guard.joinable()) m_guard.join();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    // PLAVORIA_NO_MOUNT=1 takes the path of a machine without mounting
    // rights, to see the full-disk cases reported as skipped.
    if (qEnvironmentVariable("PLAVORIA_NO_MOUNT") == QLatin1String("1")) {
        m_why = QStringLiteral("mounting turned off by PLAVORIA_NO_MOUNT=1");
        return;
    }
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    // Mounting needs superuser rights; on failure m_why carries the errno text and mounted() stays
    // false.
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("cannot mount a tmpfs here (%1); run as root to include the full-disk cases")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files on the tmpfs are still open, so QTemporaryDir can then
    // remove the folder.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

qint64 EndedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted(TestTimeLimitMs());
    const qint64 pid = p.processId();
    p.waitForFinished(TestTimeLimitMs());
    // 999999 is returned when no pid could be read.
    return pid > 0 ? pid : 999999;
}

bool LoadCatalogue(const std::vector<CatalogueRow> &rows)
{
    QString text = QStringLiteral(
        "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
        "\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n");
    for (const CatalogueRow &row : rows) {
        text += QStringLiteral("\"x\",\"") + row.name + u'"';
        // Column 0 of values is never written; columns 1..11 use 17 significant digits so each
        // double reads back exactly.
        for (int c = 1; c <= 11; ++c) text += u',' + QString::number(row.values[c], 'g', 17);
        text += QStringLiteral("\r\n");
    }
    QString error;
    ForgetWatchedCatalogue();  // the catalogue no longer comes from a file
    // The text is encoded as CP932 before parsing, as an installed ast_com.csv would be.
    return ReadElementCatalogueBytes(EncodeCp932(text), error);
}
