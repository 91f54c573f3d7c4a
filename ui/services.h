// System services the windows use, each with a seam for the tests:
// message boxes, launching commands, ending the program, the program's
// version and title, and the working folder.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// ---- Message boxes -------------------------------------------------------
constexpr int MB_ERROR = 16;        // error icon
constexpr int MB_INFORMATION = 64;  // information icon

// Shows a standard message box with one OK button and waits for it.
void MsgBox(const QString &text, int style, const QString &title);

constexpr int MB_QUESTION = 32;  // question icon, buttons "はい" and "いいえ"

// Asks a question with the buttons "はい" (yes) and "いいえ" (no) and waits;
// true for yes. While recording, it is stored like a message (style
// MB_QUESTION) and answered with the value of SetRecordedAnswer.
bool AskYesNo(const QString &text, const QString &title);
void SetRecordedAnswer(bool yes);

// Shows a message box with one OK button and the check box "次回から表示しない"
// under the text, and waits; true when the box was ticked. While
// recording, it is stored like a message (offeredQuiet set) and answered
// with the value of SetRecordedQuietAnswer.
bool MsgBoxOfferingQuiet(const QString &text, int style, const QString &title);
void SetRecordedQuietAnswer(bool quiet);

struct RecordedMessage {
    QString text;
    int style;
    QString title;
    bool offeredQuiet = false;  // the box offered "次回から表示しない"
};
// While recording, MsgBox stores its arguments here instead of showing.
void StartRecordingMessages();
void StopRecordingMessages();
std::vector<RecordedMessage> &RecordedMessages();

// ---- Launching commands --------------------------------------------------
enum class WindowStyle { Normal, Minimized };

// Starts program (looked up beside the running program first, then on the
// PATH) with its argument list, detached, never through a shell; the program
// does not wait. False when it could not be started.
bool LaunchCommand(const QString &program, const QStringList &arguments, WindowStyle style);

struct RecordedLaunch {
    QString program;
    QStringList arguments;
    WindowStyle style;
};
// While recording, launches are stored instead of run; the result of each
// recorded launch is the value given here.
void StartRecordingLaunches(bool result = true);
void StopRecordingLaunches();
std::vector<RecordedLaunch> &RecordedLaunches();

// ---- Ending the program --------------------------------------------------
// Ends the program at once: every window disappears, no further handler runs,
// nothing is saved. While recording (tests) it only counts the request.
void EndProgram(int exitCode = 0);
void StartRecordingEnd();
void StopRecordingEnd();
int EndRequests();

// ---- Program identity ----------------------------------------------------
QString AppTitle();  // "Plavoria"
int AppMajor();
int AppMinor();
int AppRevision();
QString AppExeName();  // the executable's file name ("plavorix")

// ---- Files ---------------------------------------------------------------
// Path of a file named relative to the working folder.
QString WorkPath(const QString &name);
// The installed data folder (the seed data files and the documents of help
// and explan) when the program runs from an installation that has one;
// empty otherwise.
QString InstalledDataFolder();
// For tests: the folder InstalledDataFolder reports (an empty text: none).
void SetInstalledDataFolder(const QString &folder);
// Address of the maker's site (compile-time setting), ending with "/";
// empty when the build names none.
QString MakerSiteUrl();
