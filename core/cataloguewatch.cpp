/*
 * Remembers, in one record for the whole process, which catalogue file was last read and its
 * identity at that moment. ReadWatchedCatalogue fills the record only after a successful read,
 * CatalogueChangedOnDisk compares it with the file's identity now, and ForgetWatchedCatalogue
 * resets it so that no change is reported.
 */
#include "core/cataloguewatch.h"

#include "core/datafiles.h"

#include <QFile>

#include <sys/stat.h>

namespace {

struct Watched {
    bool active = false;
    QString path;
    FileIdentity identity;
};

Watched &TheWatched()
{
    static Watched w;
    return w;
}

}  // namespace

FileIdentity FileIdentityOf(const QString &path)
{
    FileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
    id.exists = true;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.size = int64_t(st.st_size);
    // Seconds and nanoseconds are joined into one count, so two writes within the same second can
    // still differ.
    id.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    return id;
}

bool ReadWatchedCatalogue(const QString &path, QString &error)
{
    const FileIdentity before = FileIdentityOf(path);
    if (!ReadElementCatalogue(path, error)) return false;
    Watched &w = TheWatched();
    w.active = true;
    w.path = path;
    w.identity = before;
    return true;
}

bool CatalogueChangedOnDisk()
{
    const Watched &w = TheWatched();
    return w.active && FileIdentityOf(w.path) != w.identity;
}

void ForgetWatchedCatalogue() { TheWatched() = Watched{}; }
