// Noticing that the element catalogue file changed on disk after it was
// read. The catalogue reads a record's numbers from its file when the record
// is first used (core/catalogue.h); a file rewritten in the meantime no
// longer holds them. What the program read is known by the file's identity
// at reading: its device and inode (another file renamed over the name is
// another inode), its size and its modification time.
#pragma once

#include <QString>
#include <cstdint>

struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtime_ns = 0;  // modification time, nanoseconds since 1970
    bool operator==(const FileIdentity &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size && mtime_ns == o.mtime_ns;
    }
    bool operator!=(const FileIdentity &o) const { return !(*this == o); }
};

// The identity of the file at path now (exists false when there is none).
FileIdentity FileIdentityOf(const QString &path);

// Reads the catalogue at path into ElementCatalogue (ReadElementCatalogue)
// and remembers the file it read; the identity is taken before the reading,
// so a change during the reading counts as a change. On failure the
// catalogue and what is remembered stay as they were.
bool ReadWatchedCatalogue(const QString &path, QString &error);

// True when the catalogue was read by ReadWatchedCatalogue and the file at
// its path is no longer the file read then: another file, a changed size or
// modification time, or no file.
bool CatalogueChangedOnDisk();

// Forgets the file read (the catalogue came from elsewhere).
void ForgetWatchedCatalogue();
