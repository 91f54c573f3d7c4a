// The program's command line: an optional start instant (--at), the precise
// ephemeris (--precise), forgetting the remembered choices (--reset-settings),
// --help and --version. Read once at start-up, before any window opens.
#pragma once

#include "core/runyears.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// A start instant asked for on the command line, in local time (9 hours
// ahead of Universal Time, like every date the program shows). date and time
// hold year/month/day and hour/minute/second in elements 1..3.
struct StartRequestT {
    bool given = false;
    int16_t date[4] = {0, 0, 0, 0};
    int16_t time[4] = {0, 0, 0, 0};
};

// What the command line asked for; the main window reads it when it is built.
extern StartRequestT start_request;

struct CommandLineResult {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exit_code = 0;            // for Exit: 0 after --help or --version, 2 after a bad command line
    QString out;                  // text for standard output (help, version)
    QString err;                  // text for standard error (what was wrong)
    StartRequestT start;          // for Run: the start instant, when --at was given
    bool precise = false;         // for Run: --precise, the precise ephemeris ticked from the start
    bool reset_settings = false;  // for Run: --reset-settings, the remembered choices forgotten
};

// Reads the program's arguments (the program name first, as
// QCoreApplication::arguments() gives them, Qt's own options removed).
// Nothing is printed or stored: the caller prints out/err and exits, or
// stores start and runs.
CommandLineResult ParseCommandLine(const QStringList &arguments);

// The program's version as the about box names it: the title, a space,
// major "." minor with the revision run on ("Plavoria 1.00" for 1.0.0).
QString VersionLine(const QString &title, int major, int minor, int revision);

// Whether the arguments (the program name first) hold one of the toolkit's
// own options (-platform, -style, -display, …), which only the toolkit
// itself can read and remove.
bool HasToolkitOptions(const QStringList &arguments);

// One --at value, "YYYY-MM-DD hh:mm:ss": a real calendar date with a year in
// START_YEAR_MIN..START_YEAR_MAX and a real time of day. true and out filled,
// or false with a message saying what is wrong.
bool ParseStartInstant(const QString &text, StartRequestT &out, QString &error);
