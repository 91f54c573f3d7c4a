// Data files in the working folder that could not be read as they are:
// kept aside under a name of their own, so that nothing the user had is lost.
#pragma once

#include <QString>

// Moves the damaged data file name aside as name.damaged-YYYYMMDDhhmmss (the
// local time of now; a further "-2", "-3", … when that name is taken). The
// new name, or an empty text with the reason.
QString KeepDamagedAside(const QString &name, QString &reason);

// The catalogue name (in the working folder) was just read cut (its last line
// without a line end, LastCatalogueCut): the records before that line are in
// use. The file as found is moved aside as a damaged file is, its whole lines
// take its name and are read again (so that the next reading is silent and
// the file counts as unchanged), and a message box says so, naming the last
// record read and where the file as found is now.
void KeepCutCatalogueAside(const QString &name);
