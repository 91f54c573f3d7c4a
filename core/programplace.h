// Where the running program lies and, installed, where its seed data lie.
#pragma once

#include <QString>

// The folder of the running program itself, links resolved (in a build, its
// working folder); empty when it cannot be told.
QString ProgramFolder();

// The installed seed data's folder, at the fixed place relative to the
// program's folder that the build sets; empty when there is no such folder
// (a program run from its build).
QString InstalledDataFolderOf(const QString &programFolder);
