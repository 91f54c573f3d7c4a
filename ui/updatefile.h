// The name of the update-information file that VERFETCH writes and the
// update check reads and deletes. Two instances of the program working in
// one folder must not read or delete each other's file: the first takes
// "dim.csv" (and holds a lock for the folder while it runs, kept in the
// system's temporary folder, UpdateInfoLockPath), any further one a name of
// its own, "dim-<process number>.csv".
#pragma once

#include <QString>

// Chooses the name for this process in the working folder (once per folder)
// and removes the files of that form left by instances that no longer run.
void ClaimUpdateInfoFile();

// The lock file for the present working folder.
QString UpdateInfoLockPath();

// The name chosen; "dim.csv" before any choice.
QString UpdateInfoFileName();

// Gives the name up again (the lock is released; the name is "dim.csv").
void ReleaseUpdateInfoFile();
