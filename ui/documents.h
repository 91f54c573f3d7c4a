// The two documents behind the main window's help and explanation commands:
// the user manual "manual/plavorix.pdf" and the explanatory document
// "zurazeze.pdf", generated at build time and shipped with the program.
#pragma once

#include <QString>
#include <QStringList>

// Folders searched for a document, in order: the working folder, the
// program's own folder (the build puts the documents there), and the
// installed data folder (<prefix>/share/plavoria, found from the program's
// folder <prefix>/lib/plavoria).
QStringList DocumentFolders();

// Absolute path of the document named relative to those folders (for
// example "manual/plavorix.pdf"), from the first folder that holds it as a
// file; empty when none does.
QString FindDocument(const QString &name);

// Opens a document in the desktop's default viewer. With a maker's site
// configured at build time, its web address is opened; otherwise the local
// file, by its file:// address. The viewer ("xdg-open") is started with an
// argument list, never through a shell, and not waited for. A missing
// document or a viewer that cannot be started is answered by an error box
// that names the document.
void OpenDocument(const QString &name);
