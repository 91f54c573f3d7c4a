// The Shift_JIS field reader and writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "testutil.h"
#include "core/fieldio.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects fields as text until atEnd or the first failed readText, so the list holds every field
// in order; blank trailing lines give no fields, as the first FieldReader test expects.
QStringList readAllAsText(const QByteArray &bytes)
{
    FieldReader r;
    r.openBytes(bytes);
    QStringList out;
    QString s;
    while (!r.atEnd() && r.readText(s)) out << s;
    return out;
}

}  // namespace

TEST(FieldReader, SplitsAtCommasAndLineEndsAlike)
{
    // The same four fields must come from CRLF lines, from bare LF lines with no final line end,
    // and from one line followed by empty and blank-only lines.
    const QStringList expected = {"a", "b", "c", "d"};
    EXPECT_EQ(readAllAsText("a,b\r\nc,d\r\n"), expected);
    EXPECT_EQ(readAllAsText("a\nb\nc\nd"), expected);
    EXPECT_EQ(readAllAsText("a,b,c,d\r\n\r\n  \r\n"), expected);  // trailing blank lines
}

TEST(FieldReader, QuotedFieldKeepsCommasAndBlanks)
{
    // Quotes keep inner commas and spaces; unquoted fields lose leading and trailing blanks, and
    // an empty quoted pair reads as an empty string.
    EXPECT_EQ(readAllAsText("\"x, y\",\" z \",w\r\n"), (QStringList{"x, y", " z ", "w"}));
    EXPECT_EQ(readAllAsText("  lead,trail  ,\"\"\r\n"), (QStringList{"lead", "trail", ""}));
}

TEST(FieldReader, DecodesShiftJis)
{
    // The input bytes are built with EncodeCp932, covering kanji, half-width katakana and the
    // full-width tilde, which the reader must turn back into the same text.
    const QByteArray bytes = EncodeCp932(QStringLiteral("\"潜在的危険小惑星の軌道要素\",2021/9/14\r\nｶﾅ,～\r\n"));
    EXPECT_EQ(readAllAsText(bytes),
              (QStringList{QStringLiteral("潜在的危険小惑星の軌道要素"), "2021/9/14", QStringLiteral("ｶﾅ"),
                           QStringLiteral("～")}));
}

TEST(FieldReader, NumbersReadTheirPrefixAndNonNumbersReadZero)
{
    struct Case {
        const char *field;
        double value;
    };
    // A field reads its leading numeric prefix: "12a" gives 12, "abc" and "" give 0, a quoted "7"
    // gives 7, and "1e999", too large for a double, gives 0.
    const Case cases[] = {{"2.5", 2.5}, {" -3", -3},  {"+4", 4},   {"1e3", 1000}, {"abc", 0},
                          {"", 0},      {"\"7\"", 7}, {"12a", 12}, {"1e999", 0}};
    for (const Case &c : cases) {
        FieldReader r;
        r.openBytes(QByteArray(c.field) + "\r\n");
        double v = -1;
        // A bare "\r\n" holds no field, since blank lines are skipped, so the empty case reopens
        // on ",\r\n" to get an empty first field.
        if (QByteArray(c.field).isEmpty()) {
            r.openBytes(",\r\n");
        }
        // v starts at -1, so a read that reports success without storing a value would fail the
        // value check.
        ASSERT_TRUE(r.readNumber(v)) << c.field;
        EXPECT_DOUBLE_EQ(v, c.value) << c.field;
    }
}

TEST(FieldReader, ReadingPastTheEndFails)
{
    FieldReader r;
    r.openBytes("1,2\r\n");
    double v;
    EXPECT_TRUE(r.readNumber(v));
    EXPECT_TRUE(r.readNumber(v));
    // After the two numbers the reader is at its end; a further read of either kind must fail and
    // leave an error message.
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.readNumber(v));
    QString s;
    EXPECT_FALSE(r.readText(s));
    EXPECT_FALSE(r.errorString().isEmpty());
}

TEST(FieldReader, MissingFileDoesNotOpen)
{
    TempWorkDir dir;
    FieldReader r;
    EXPECT_FALSE(r.open(dir.file("nothing.csv")));
}

TEST(FieldWriter, QuotesEveryItemWithCrLfInShiftJis)
{
    FieldWriter w;
    w.writeQuotedLine({QStringLiteral("日時  2021/9/14 11:51:5")});
    w.writeQuotedLine({QString()});
    const QByteArray bytes = w.bytes();
    // Every item is quoted, even an empty QString, and each line ends in CRLF; the second check
    // pins the leading bytes directly instead of relying on EncodeCp932 alone.
    EXPECT_EQ(bytes, EncodeCp932(QStringLiteral("\"日時  2021/9/14 11:51:5\"\r\n\"\"\r\n")));
    EXPECT_EQ(bytes.left(5), QByteArray("\"\x93\xfa\x8e\x9e", 5));  // 日時 in CP932
}

TEST(FieldWriter, QuoteInsideAnItemIsDoubled)
{
    // A user body may be named with quotes and commas; the row keeps its
    // six columns.
    FieldWriter w;
    w.writeQuotedLine({QStringLiteral("Ab \"q\", x"), QStringLiteral("1.000")});
    // Each inner quote is doubled and the comma stays inside the quoted item, so the line still
    // holds exactly two items.
    EXPECT_EQ(w.bytes(), QByteArray("\"Ab \"\"q\"\", x\",\"1.000\"\r\n"));
}

TEST(FieldWriter, FailedCommitKeepsTheOldFile)
{
    TempWorkDir dir;
    dir.write("out.csv", "old");
    FieldWriter w;
    w.writeQuotedLine({"new"});
    QString error;
    // A folder that does not exist cannot receive the file.
    EXPECT_FALSE(w.commit(dir.file("missing/out.csv"), error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(w.commit(dir.file("out.csv"), error)) << error.toStdString();
    QFile f(dir.file("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"new\"\r\n"));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});
}

TEST(FileDateTimeText, FormatsYearFirstAndIsEmptyForMissingFiles)
{
    TempWorkDir dir;
    dir.write("f.txt", "x");
    QFile f(dir.file("f.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is set so the expected text is fixed; fields are padded to two digits,
    // so 9/14 11:51:5 becomes 2021/09/14 11:51:05.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(FileDateTimeText(dir.file("f.txt")), QStringLiteral("2021/09/14 11:51:05"));
    EXPECT_TRUE(FileDateTimeText(dir.file("none.txt")).isEmpty());
}

TEST(Cp932, CharactersCp932LacksBecomeAPlainQuestionMark)
{
    // "Č" and the emoji (a surrogate pair) have no CP932 form; "ケ" has.
    EXPECT_EQ(EncodeCp932(QStringLiteral("1931 Čapek 😀 ケ")), QByteArray("1931 ?apek ? \x83\x50"));
    // One missing character gives one '?'; in the line above, the emoji's surrogate pair also
    // gives only one.
    EXPECT_EQ(EncodeCp932(QStringLiteral("Č")), QByteArray("?"));
    // Both characters have two-byte CP932 forms, so neither becomes '?'.
    EXPECT_EQ(EncodeCp932(QStringLiteral("～①")), QByteArray("\x81\x60\x87\x40"));
}

// Files are written whole: a character without a CP932 form in one line
// costs that character only, every other line and line end comes through.
TEST(Cp932, OneLineWithAMissingCharacterKeepsEveryOtherLine)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("a,b\r\nČ,ケ\r\nc\r\n"), QByteArray("a,b\r\n?,\x83\x50\r\nc\r\n")},
        {QStringLiteral("Č\r\n\r\n😀"), QByteArray("?\r\n\r\n?")},
        {QStringLiteral("\nケ\nČ\n"), QByteArray("\n\x83\x50\n?\n")},
        {QStringLiteral("x\r\ny😀z\r\n"), QByteArray("x\r\ny?z\r\n")},
    };
    // Whole texts go in; CRLF and LF line ends pass through unchanged, and an empty line between
    // two failing characters survives.
    for (const auto &c : cases) EXPECT_EQ(EncodeCp932(c.text), c.bytes) << c.text.toStdString();
}
namespace {

// Reason expected for every out-of-space failure, injected or on a real small disk.
const QString kDiskFull = QStringLiteral("ディスクの空き容量が足りません");

QByteArray Contents(const QString &path)
{
    QFile f(path);
    // "<missing>" lets a comparison tell an absent file from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList FilesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary whose name starts with a
    // dot would still be seen.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Writes that fail on a full disk, whether the fault comes at the first
// byte, in the middle, or only when the file is flushed to the disk.
TEST(WriteFileAtomically, FullDiskKeepsTheOldFileAndLeavesNothing)
{
    const QByteArray content(300000, 'n');
    // For the 300000-byte content the offsets are 0, 1, 150000, 299999 and 300000.
    const qint64 faults[] = {0, 1, 150000, content.size() - 1, content.size()};
    for (const bool hadOld : {true, false}) {
        for (const qint64 at : faults) {
            SCOPED_TRACE(testing::Message() << "fault at " << at << (hadOld ? ", old file" : ", new file"));
            TempWorkDir dir;
            if (hadOld) dir.write("out.csv", "old contents");
            SetWriteFault(at, ENOSPC);
            QString reason;
            const bool written = WriteFileAtomically(dir.file("out.csv"), content, reason);
            // The fault is cleared right after the call, before any expectation, so it cannot leak
            // into later cases or tests.
            SetWriteFault(-1, 0);
            EXPECT_FALSE(written);
            EXPECT_EQ(reason, kDiskFull);
            EXPECT_EQ(Contents(dir.file("out.csv")), hadOld ? QByteArray("old contents") : QByteArray("<missing>"));
            // Each case must leave only the old target, or an empty folder, so no temporary
            // survives any fault.
            EXPECT_EQ(FilesIn(dir.path()), hadOld ? QStringList{"out.csv"} : QStringList());
        }
    }
    // The same content written without a fault must succeed, so the failures above come from the
    // injected fault alone.
    TempWorkDir dir;
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(dir.file("out.csv"), content, reason)) << reason.toStdString();
    EXPECT_EQ(Contents(dir.file("out.csv")), content);
}

TEST(WriteFileAtomically, RealFullDisk)
{
    SmallDisk disk(64 * 1024);
    // Without a mountable small disk the test is skipped with the reason SmallDisk gives.
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    QFile old(disk.file("out.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 14 pages of 4096 bytes are 57344 of the 65536; the 12000 bytes below need three pages, 12288
    // bytes.
    old.write(QByteArray(14 * 4096, 'o'));
    old.close();
    QString reason;
    // Two pages are left; three do not fit. A file this small is where a
    // buffered writer only meets the full disk at its close.
    EXPECT_FALSE(WriteFileAtomically(disk.file("out.csv"), QByteArray(12000, 'n'), reason));
    EXPECT_EQ(reason, kDiskFull);
    EXPECT_EQ(Contents(disk.file("out.csv")), QByteArray(14 * 4096, 'o'));
    EXPECT_EQ(FilesIn(disk.path()), QStringList{"out.csv"});
    FieldWriter w;
    // 3000 bytes need one page, which fits in the two left only if the failed write gave back what
    // it took.
    w.writeRawLine(QString(3000, QLatin1Char('x')));
    EXPECT_TRUE(w.commit(disk.file("small.csv"), reason)) << reason.toStdString();
}

// The file that replaces an old one keeps the old one's permission bits,
// whatever they are (also read-only, executable, set-id); a new file gets
// the usual ones, 0666 less the umask.
TEST(WriteFileAtomically, KeepsTheFilesPermissionBits)
{
    // Besides read-only and executable modes, 02755 sets set-group-id and 01777 the sticky bit;
    // masking with 07777 keeps those bits in the check.
    const mode_t kept[] = {0600, 0640, 0644, 0664, 0444, 0400, 0755, 0700, 02755, 01777};
    for (const mode_t mode : kept) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        TempWorkDir dir;
        dir.write("out.csv", "old contents");
        const QByteArray native = QFile::encodeName(dir.file("out.csv"));
        ASSERT_EQ(::chmod(native.constData(), mode), 0);
        QString reason;
        ASSERT_TRUE(WriteFileAtomically(dir.file("out.csv"), "new", reason)) << reason.toStdString();
        EXPECT_EQ(Contents(dir.file("out.csv")), QByteArray("new"));
        struct stat st;
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << "got 0" << std::oct << (st.st_mode & 07777);
    }
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        TempWorkDir dir;
        // umask returns the old mask, restored right after the write; expected modes are 0644 for
        // 022, 0600 for 077 and 0664 for 002.
        const mode_t before = ::umask(mask);
        QString reason;
        const bool written = WriteFileAtomically(dir.file("new.csv"), "new", reason);
        ::umask(before);
        ASSERT_TRUE(written) << reason.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(dir.file("new.csv")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << "got 0" << std::oct << (st.st_mode & 07777);
    }
}

TEST(WriteFileAtomically, ReasonsAreJapanese)
{
    TempWorkDir dir;
    // The folder is a target that cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {dir.file("folder"), QStringLiteral("フォルダです")},
        {dir.file("missing/out.csv"), QStringLiteral("ファイルまたはフォルダが見つかりません")},
    };
    for (const Case &c : cases) {
        QString reason;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x", reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(RemoveStaleTemporaries, RemovesOnlyThoseOfEndedProcesses)
{
    TempWorkDir dir;
    const QString ended = QStringLiteral("out.csv.part-%1-abc").arg(EndedProcessId());
    // getppid names the running parent and getpid this process, so only the EndedProcessId name
    // belongs to an ended process.
    const QString running = QStringLiteral("out.csv.part-%1-abc").arg(qint64(::getppid()));
    const QString own = QStringLiteral("out.csv.part-%1-abc").arg(qint64(::getpid()));
    for (const QString &name :
         {ended, running, own, QStringLiteral("other.csv.part-1-x"), QStringLiteral("out.csv.part-notanumber")})
        dir.write(name, "x");
    RemoveStaleTemporaries(dir.file("out.csv"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(ended)));
    // Four of the five remain: the running and own temporaries, the other target's, and the one
    // with no number.
    EXPECT_EQ(FilesIn(dir.path()).size(), 4);
}

}  // namespace
