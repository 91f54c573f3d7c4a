#include "ui/services.h"

#include "version.h"
#include "core/programplace.h"
#include "ui/placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QShowEvent>
#include <QStandardPaths>

#include <cstdlib>

// A build may name a web site that serves the documents (PLAVORIA_SITE_URL,
// ending with "/"); by default there is none and the documents shipped with
// the program are opened.
#ifndef PLAVORIA_SITE_URL
#define PLAVORIA_SITE_URL ""
#endif

namespace {
bool g_recordMessages = false;
std::vector<RecordedMessage> g_messages;
bool g_recordLaunches = false;
bool g_launchResult = true;
std::vector<RecordedLaunch> g_launches;
bool g_recordEnd = false;
int g_endRequests = 0;
bool g_dataFolderSet = false;
QString g_dataFolder;
}  // namespace

namespace {

// A message box centred over the window the user is working in. It is not
// that window's child, so a window closed while the box is open takes
// nothing with it; the box is placed once it has its size, before it
// appears.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString &title, const QString &text, QWidget *over)
        : QMessageBox(icon, title, text, QMessageBox::Ok), m_over(over)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (m_over && m_over->isVisible()) CentreOverParent(this, m_over);
    }

private:
    QPointer<QWidget> m_over;
};

}  // namespace

void MsgBox(const QString &text, int style, const QString &title)
{
    if (g_recordMessages) {
        g_messages.push_back({text, style, title});
        return;
    }
    CentredMessageBox box(style == MB_ERROR ? QMessageBox::Critical : QMessageBox::Information, title, text,
                          QApplication::activeWindow());
    box.exec();
}

namespace {
bool g_recordedAnswer = false;
}  // namespace

bool AskYesNo(const QString &text, const QString &title)
{
    if (g_recordMessages) {
        g_messages.push_back({text, MB_QUESTION, title});
        return g_recordedAnswer;
    }
    CentredMessageBox box(QMessageBox::Question, title, text, QApplication::activeWindow());
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void SetRecordedAnswer(bool yes) { g_recordedAnswer = yes; }

namespace {
bool g_recordedQuiet = false;
}  // namespace

bool MsgBoxOfferingQuiet(const QString &text, int style, const QString &title)
{
    if (g_recordMessages) {
        g_messages.push_back({text, style, title, true});
        return g_recordedQuiet;
    }
    CentredMessageBox box(style == MB_ERROR ? QMessageBox::Critical : QMessageBox::Information, title, text,
                          QApplication::activeWindow());
    auto *quiet = new QCheckBox(QStringLiteral("次回から表示しない"));
    quiet->setObjectName(QStringLiteral("chkQuiet"));
    box.setCheckBox(quiet);
    box.exec();
    return quiet->isChecked();
}

void SetRecordedQuietAnswer(bool quiet) { g_recordedQuiet = quiet; }

void StartRecordingMessages()
{
    g_recordMessages = true;
    g_messages.clear();
}
void StopRecordingMessages() { g_recordMessages = false; }
std::vector<RecordedMessage> &RecordedMessages() { return g_messages; }

bool LaunchCommand(const QString &program, const QStringList &arguments, WindowStyle style)
{
    if (g_recordLaunches) {
        g_launches.push_back({program, arguments, style});
        return g_launchResult;
    }
    QString path = program;
    if (QFileInfo(program).isRelative() && !program.contains(QLatin1Char('/'))) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(program);
        const QString inWork = QDir::current().filePath(program);
        if (QFileInfo(inWork).isExecutable())
            path = inWork;
        else if (QFileInfo(beside).isExecutable())
            path = beside;
        else
            path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) return false;
    }
    // Linux has no notion of starting a window minimised from here; the
    // companion tools have no window, so both styles start the same way.
    Q_UNUSED(style);
    return QProcess::startDetached(path, arguments, QDir::currentPath());
}

void StartRecordingLaunches(bool result)
{
    g_recordLaunches = true;
    g_launchResult = result;
    g_launches.clear();
}
void StopRecordingLaunches() { g_recordLaunches = false; }
std::vector<RecordedLaunch> &RecordedLaunches() { return g_launches; }

void EndProgram(int exitCode)
{
    if (g_recordEnd) {
        ++g_endRequests;
        return;
    }
    // At once: no further handler runs, nothing is asked or saved.
    std::_Exit(exitCode);
}
void StartRecordingEnd()
{
    g_recordEnd = true;
    g_endRequests = 0;
}
void StopRecordingEnd() { g_recordEnd = false; }
int EndRequests() { return g_endRequests; }

QString AppTitle() { return QStringLiteral("Plavoria"); }
int AppMajor() { return PLAVORIA_VERSION_MAJOR; }
int AppMinor() { return PLAVORIA_VERSION_MINOR; }
int AppRevision() { return PLAVORIA_VERSION_PATCH; }
QString AppExeName() { return QStringLiteral("plavorix"); }

QString WorkPath(const QString &name) { return QDir::current().filePath(name); }
QString InstalledDataFolder()
{
    if (g_dataFolderSet) return g_dataFolder;
    return InstalledDataFolderOf(QCoreApplication::applicationDirPath());
}

void SetInstalledDataFolder(const QString &folder)
{
    g_dataFolderSet = true;
    g_dataFolder = folder;
}

QString MakerSiteUrl() { return QStringLiteral(PLAVORIA_SITE_URL); }
