// The entry procedure and the update check.
#pragma once

#include <QString>
#include <cstdint>

// The entry procedure: launches the update-information tool, fills the
// shared state, reads planets.csv and ast_com.csv, records the windows' home
// positions, reads the clock, draws the Sun and shows the splash window.
// Returns false when start-up failed; the error has then been reported in a
// message box and EndProgram has been called.
bool Start();

// Used instead of Start when the launcher could not create or enter the
// working folder: shows the start-up error box with the folder and the
// reason, and calls EndProgram.
void WorkFolderUnusable(const QString &folder);

// The update check: compares dim.csv with the program's version (title) and,
// for kind 1, with the date of ast_com.csv (kind 2: TLE_comp.txt). Shows its
// own messages. result: 0 nothing to download, 1 offer the download,
// 6 invalid kind, 7 unreadable file date, 8 dim.csv missing or locked,
// 9 other error opening dim.csv.
void verchk(int16_t kind, const QString &title, int16_t &result);
