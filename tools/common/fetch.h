// The work of the companion tools VERFETCH and ELEMFETCH, as functions:
// fetching a file from an address, saving it atomically, replacing the
// element catalogue after checking the new one, and restarting the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

constexpr int FETCH_TIMEOUT_MS = 8000;

// Reads the bytes at address: an http or https URL (QNetworkAccessManager;
// the whole transfer must end within timeoutMs), a file:// URL or a local
// path. False with a Japanese message when it cannot be read, the server
// answers with an error, or the address is empty.
bool FetchBytes(const QString &address, QByteArray &data, QString &error,
                int timeoutMs = FETCH_TIMEOUT_MS);

// A file name without any folder: not empty, no '/', '\\' or "..", not an
// option. The companion tools write and start only such names, so nothing
// lands outside the working folder.
bool IsBareFileName(const QString &name);

// VERFETCH: fetches the update information and writes it to outPath through
// a temporary file renamed into place. Nothing is written when it fails.
bool FetchUpdateInfo(const QString &address, const QString &outPath, QString &error,
                     int timeoutMs = FETCH_TIMEOUT_MS);

// ELEMFETCH: fetches element data (SBDB JSON or a ready catalogue),
// converts it, writes it to a temporary file in folder and reads that back
// completely with the program's own reader; only then keeps the current
// folder/ast_com.csv as ast_com.csv.bak and puts the new catalogue in its
// place atomically. On any failure ast_com.csv and ast_com.csv.bak are left
// as they were and no temporary file remains. records receives the number
// of bodies of the new catalogue.
bool FetchElements(const QString &address, const QString &folder, QString &error,
                   int *records = nullptr, int timeoutMs = FETCH_TIMEOUT_MS);

// Starts program again: only a bare file name (no '/', '\\' or "..") of an
// executable in programFolder, with no arguments, working in workFolder, and
// detached. launcher does the start (QProcess::startDetached when empty).
using DetachedLauncher =
    std::function<bool(const QString &path, const QStringList &arguments, const QString &workFolder)>;
bool RestartProgram(const QString &program, const QString &programFolder, const QString &workFolder,
                    QString &error, const DetachedLauncher &launcher = {});
