// The user's choices kept between starts: one settings file in the user's
// configuration folder, read once at start-up into a store that the windows
// read when they are built and write when the user chooses, and written back
// when the program quits. With no file (a first start) the store is empty and
// every window stands as designed.
#pragma once

#include <QRect>
#include <QString>
#include <QVariant>

// The remembered value of key; an invalid QVariant when none is kept.
QVariant Choice(const QString &key);
// Keeps value under key (in memory, until SaveChoices writes the store).
void SetChoice(const QString &key, const QVariant &value);
// Forgets every remembered value (in memory only).
void ForgetChoices();

// The settings file: <configuration folder>/Plavoria/plavoria.ini, the
// folder being the user's (XDG_CONFIG_HOME, else ~/.config) unless a test
// set another.
QString ChoicesFile();
// For tests: the folder that holds the settings file (an empty text: the
// user's configuration folder again).
void SetChoicesFolder(const QString &folder);

// Reads the settings file into the store (which is emptied first). A missing
// file is no error. false with the reason in Japanese when the file exists
// but cannot be read; the store is then empty (the design).
bool LoadChoices(QString &error);
// Writes the store to the settings file (completely to a file beside it,
// then renamed into place, so a failure keeps the previous file). false with
// the reason in Japanese.
bool SaveChoices(QString &error);
// Removes the settings file and forgets every choice; false with the reason
// when a file is there and cannot be removed.
bool RemoveChoicesFile(QString &error);

// Reports a settings file that cannot be read or written, once a session
// (later failures are silent): an information box and the defaults.
void ReportChoicesTrouble(const QString &error);
// For tests: the next trouble is reported again.
void ResetChoicesTroubleReport();

// A window's remembered frame place and size, handed out once a session
// (the window's first showing after start-up). Empty when none is kept.
QRect TakeWindowPlace(const QString &window);
// Keeps where a window stands (its normal geometry) for the settings file.
void NoteWindowPlace(const QString &window, const QRect &geometry);
