// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <Qt>

class QWidget;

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

// Shows the window of `focus` and makes it active, gives `focus` the keyboard
// focus (the window itself: no control has it) and presses key there, as the
// keyboard would.
void PressKey(QWidget *focus, int key);
// Shows window, makes it active and presses key wherever the focus went as
// the window opened.
void PressKeyAsItOpens(QWidget *window, int key);
