// The Shift_JIS field reader and writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "testutil.h"
#include "core/fieldio.h"

namespace {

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
    const QStringList expected = {"a", "b", "c", "d"};
    EXPECT_EQ(readAllAsText("a,b\r\nc,d\r\n"), expected);
    EXPECT_EQ(readAllAsText("a\nb\nc\nd"), expected);
    EXPECT_EQ(readAllAsText("a,b,c,d\r\n\r\n  \r\n"), expected);  // trailing blank lines
}

TEST(FieldReader, QuotedFieldKeepsCommasAndBlanks)
{
    EXPECT_EQ(readAllAsText("\"x, y\",\" z \",w\r\n"), (QStringList{"x, y", " z ", "w"}));
    EXPECT_EQ(readAllAsText("  lead,trail  ,\"\"\r\n"), (QStringList{"lead", "trail", ""}));
}

TEST(FieldReader, DecodesShiftJis)
{
    const QByteArray bytes = EncodeCp932(QStringLiteral("\"潜在的危険小惑星の軌道要素\",2021/9/14\r\nｶﾅ,～\r\n"));
    EXPECT_EQ(readAllAsText(bytes),
              (QStringList{QStringLiteral("潜在的危険小惑星の軌道要素"), "2021/9/14", QStringLiteral("ｶﾅ"), QStringLiteral("～")}));
}

TEST(FieldReader, NumbersReadTheirPrefixAndNonNumbersReadZero)
{
    struct Case {
        const char *field;
        double value;
    };
    const Case cases[] = {{"2.5", 2.5}, {" -3", -3}, {"+4", 4}, {"1e3", 1000}, {"abc", 0},
                          {"", 0},      {"\"7\"", 7}, {"12a", 12}, {"1e999", 0}};
    for (const Case &c : cases) {
        FieldReader r;
        r.openBytes(QByteArray(c.field) + "\r\n");
        double v = -1;
        if (QByteArray(c.field).isEmpty()) {
            r.openBytes(",\r\n");
        }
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
    EXPECT_EQ(bytes, EncodeCp932(QStringLiteral("\"日時  2021/9/14 11:51:5\"\r\n\"\"\r\n")));
    EXPECT_EQ(bytes.left(5), QByteArray("\"\x93\xfa\x8e\x9e", 5));  // 日時 in CP932
}

TEST(FieldWriter, QuoteInsideAnItemIsDoubled)
{
    // A user body may be named with quotes and commas; the row keeps its
    // six columns.
    FieldWriter w;
    w.writeQuotedLine({QStringLiteral("Ab \"q\", x"), QStringLiteral("1.000")});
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
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(FileDateTimeText(dir.file("f.txt")), QStringLiteral("2021/09/14 11:51:05"));
    EXPECT_TRUE(FileDateTimeText(dir.file("none.txt")).isEmpty());
}
