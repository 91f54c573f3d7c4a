// The work of the companion tools VERFETCH and ELEMFETCH, as functions:
// fetching a file from an address, saving it atomically, replacing the
// element catalogue after checking the new one, and restarting the program.
#pragma once

#include "core/state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

constexpr int FETCH_TIMEOUT_MS = 8000;

// The most a fetch takes in. Update information is a few short records.
// Element data: a record of the catalogue, or of the database answer it is
// converted from, takes well under 512 bytes, so this fits the largest
// catalogue the reader accepts (CATALOGUE_CAPACITY records).
constexpr qint64 UPDATE_INFO_MAX_BYTES = qint64(64) << 10;
constexpr qint64 ELEMENT_DATA_MAX_BYTES = (qint64(CATALOGUE_CAPACITY) + 2) * 512;

// Reads the bytes at address: an http or https URL (QNetworkAccessManager),
// a file:// URL or a local path (a file or a device; a named pipe is
// refused as no regular file). The whole read must end within timeoutMs and
// take at most maxBytes; both are enforced while reading, counted in bytes
// received whatever the transfer encoding, so an endless or silent source
// cannot hold the caller nor fill its memory.
// False with a Japanese message when it cannot be read, is too large or too
// slow, is empty, the server answers with an error, or the address is empty.
bool FetchBytes(const QString &address, QByteArray &data, QString &error, int timeoutMs = FETCH_TIMEOUT_MS,
                qint64 maxBytes = UPDATE_INFO_MAX_BYTES);

// The same, into a new file at path (created, never overwritten) instead
// of memory; on failure the file is removed.
bool FetchToFile(const QString &address, const QString &path, QString &error, int timeoutMs, qint64 maxBytes);

// A file name without any folder: not empty, no '/', '\\' or "..", not an
// option. The companion tools write and start only such names, so nothing
// lands outside the working folder.
bool IsBareFileName(const QString &name);

// VERFETCH: fetches the update information (at most UPDATE_INFO_MAX_BYTES)
// and writes it to outPath through a temporary file renamed into place.
// Nothing is written when it fails, a full disk included.
bool FetchUpdateInfo(const QString &address, const QString &outPath, QString &error, int timeoutMs = FETCH_TIMEOUT_MS);

// ELEMFETCH: fetches element data (SBDB JSON or a ready catalogue, at most
// ELEMENT_DATA_MAX_BYTES), converts it (ConvertToCatalogue) and installs it
// (InstallCatalogue). records receives the number of bodies of the new
// catalogue, leftOut what the conversion left out.
bool FetchElements(const QString &address, const QString &folder, QString &error, int *records = nullptr,
                   int timeoutMs = FETCH_TIMEOUT_MS, QString *leftOut = nullptr);

// Puts catalogue, the final bytes of a new ast_com.csv, into folder:
// removes the temporaries a killed earlier run left there, writes the new
// catalogue completely to a temporary file in folder (every write, the flush
// to the disk and the close checked), reads it back completely with the
// program's own reader, keeps the current ast_com.csv as ast_com.csv.bak
// (a second name or a checked copy, renamed into place) and renames the new
// file over ast_com.csv. On any failure ast_com.csv is byte for byte as it
// was, no temporary file remains and error says why (a full disk as such).
// records receives the number of bodies of the new catalogue.
bool InstallCatalogue(const QString &folder, const QByteArray &catalogue, QString &error, int *records = nullptr);

// Starts program again: only a bare file name (no '/', '\\' or "..") of an
// executable in programFolder, with no arguments, working in workFolder, and
// detached. launcher does the start (QProcess::startDetached when empty).
using DetachedLauncher =
    std::function<bool(const QString &path, const QStringList &arguments, const QString &workFolder)>;
bool RestartProgram(const QString &program, const QString &programFolder, const QString &workFolder, QString &error,
                    const DetachedLauncher &launcher = {});
