// Sequential text files of comma- or line-separated fields, Shift_JIS
// (code page 932) with CR LF line ends.
//
// The reader takes the next field whatever the line structure: a field ends
// at a comma or a line end; a field that starts with a double quote runs to
// its closing quote (commas inside are kept) and then to the next comma or
// line end. Blanks before a field and blank lines are skipped. Reading past
// the end of the file is an error (the read returns false); atEnd() is true
// once only blanks and line ends remain.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <functional>

class FieldReader {
public:
    FieldReader() = default;
    FieldReader(const FieldReader &) = delete;
    FieldReader &operator=(const FieldReader &) = delete;

    // Opens the file; false when it cannot be opened. Large files are read
    // in pieces as the fields are taken, so memory stays small.
    bool open(const QString &path);
    // Reads from bytes already in memory.
    void openBytes(QByteArray bytes);
    // Reads the bytes that next gives, one piece per call, as they are
    // needed; an empty piece ends them. Memory holds the pieces not yet
    // read past (and a field that runs across them).
    void openPieces(std::function<QByteArray()> next);
    void close();

    bool atEnd();
    // Next field as text (decoded from CP932). False when past the end.
    bool readText(QString &out);
    // Next field as a number: the numeric prefix of the field after blanks,
    // 0 when it does not read as a number. False when past the end.
    bool readNumber(double &out);
    // Skips a field. False when past the end.
    bool skipField();

    QString errorString() const { return m_error; }

    // At most bytes from a field's first byte to the end of its delimiter
    // (0, as opened: no limit). A longer field is not read (the read
    // returns false and fieldTooLong() says why), and no more of it than
    // about that much is held in memory: a quote left open cannot make the
    // reader hold the rest of a large file.
    void setFieldLimit(qsizetype bytes) { m_limit = bytes; }
    bool fieldTooLong() const { return m_tooLong; }

private:
    // Finds the next field's content as [begin, end) in m_data.
    bool nextField(qsizetype &begin, qsizetype &end);
    // Drops the consumed bytes and appends the next piece of the file.
    // False when nothing more could be read.
    bool refill();

    QByteArray m_data;  // the part of the file not yet consumed starts at m_pos
    qsizetype m_pos = 0;
    QFile m_file;                        // open while more of the file remains to be read
    std::function<QByteArray()> m_next;  // the pieces, instead of the file
    bool m_more = false;                 // the file has bytes beyond m_data
    qsizetype m_limit = 0;
    bool m_tooLong = false;
    QString m_error;
};

// Collects lines of quoted items and writes them in one piece: to a
// temporary file in the target's folder, then renamed over the target, so a
// failed save never leaves a half-written file nor destroys an older one.
class FieldWriter {
public:
    // One line of a saved CSV file: every item enclosed in double quotes (a
    // quote inside an item doubled), separated by commas, ended by CR LF;
    // each item as SavedOutsideText gives it (control characters written
    // out, a leading ' before a text that a spreadsheet would run).
    void writeQuotedLine(const QStringList &items);
    // One line of raw text ended by CR LF.
    void writeRawLine(const QString &line);
    // Encodes the collected text as CP932 and writes it to path atomically
    // (WriteFileAtomically). On failure returns false and sets errorText to
    // the reason (Japanese, for the user); no file of that name is left
    // unless one was there before, and that one is unchanged.
    bool commit(const QString &path, QString &errorText);
    QByteArray bytes() const;

private:
    QString m_text;
};

// ---- Writing whole files ----------------------------------------------------
// Every write is checked to its end: each write call, the flush to the disk
// (fsync) and the close. A full disk is reported, never taken for success.
// Reasons are short Japanese texts (SystemReasonText) without the file name.

// Writes bytes to a new file beside path, named path + ".part-<pid>-<random>",
// and flushes it to the disk. Returns the new file's path; on failure
// returns an empty text with the reason, and no new file remains.
QString WriteTemporaryFile(const QString &path, const QByteArray &bytes, QString &reason);

// Renames from over to (same folder) and flushes the folder. False with the
// reason when the rename fails; from is then left where it was.
bool RenameIntoPlace(const QString &from, const QString &to, QString &reason);

// Writes bytes to path: completely to a temporary file in the same folder,
// which then replaces path in one rename. On failure path is exactly as it
// was (or still absent), no temporary file remains, and reason says why.
// A target that exists but is no regular file (a folder, a named pipe, a
// device) is refused before anything is written.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString &reason);

// Removes the temporary files that WriteTemporaryFile made for path in
// processes that no longer run (killed in the middle of a write).
void RemoveStaleTemporaries(const QString &path);

// For tests: while set, every file written by the functions above fails as
// a full disk would: after atByte bytes of it have been written, the next
// write fails with errorNumber; when the whole content fits below atByte,
// the flush to the disk fails instead. A negative atByte switches it off.
void SetWriteFault(qint64 atByte, int errorNumber);

// Encodes text as CP932, a character that CP932 cannot hold becoming a plain
// "?"; decodes CP932 bytes.
QByteArray EncodeCp932(const QString &text);
QString DecodeCp932(const QByteArray &bytes);
// Decodes the CP932 bytes of one field on their own: a sequence cut off at
// the field's end does not reach into the next field.
QString DecodeCp932Field(QByteArrayView bytes);

// The last-modification local date and time of a file as "yyyy/MM/dd HH:mm:ss";
// empty when the file does not exist or its date cannot be read.
QString FileDateTimeText(const QString &path);
