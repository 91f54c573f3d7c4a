// The update check: dim.csv against the program's version and the date of
// the local element data.
#include <gtest/gtest.h>

#include "startup/Start.h"
#include "core/fieldio.h"
#include "ui/services.h"
#include "testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The dim.csv key whose value is the element-data date read for kind 1. The cases write "@" and
// replace it with this key.
const char *const kElementKey = "潜在的危険小惑星の軌道要素";
const QString kSiteMessage = QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。");
const QString kNoDate = QStringLiteral("軌道要素の更新日付が検索できません。");
const QString kBadDate = QStringLiteral("軌道要素の更新日付が不正です。");

// All recorded texts are joined with " | ", so one comparison checks their order and their number;
// with no messages the result is the empty string.
QString Messages()
{
    QStringList texts;
    for (const RecordedMessage &m : RecordedMessages()) texts << m.text;
    return texts.join(QStringLiteral(" | "));
}

// SetUp stamps ast_com.csv with a time on 2021/9/14. verchk returns 1 only when dim.csv's element
// date falls on a later day, and 0 for the same day or an earlier one.
class VerchkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordedMessages().clear();
        // The local catalogue was last changed on 2021/9/14 in the afternoon.
        dir.write(QStringLiteral("ast_com.csv"), "x");
        Touch(QStringLiteral("ast_com.csv"), QDateTime(QDate(2021, 9, 14), QTime(15, 30, 0)));
    }
    // setFileTime needs an open file, so the file is opened for read and write. A failing ASSERT
    // here leaves only Touch, not the test.
    void Touch(const QString &name, const QDateTime &when)
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // dim.csv is written in CP932, whatever encoding the test source uses.
    void WriteDim(const QString &text) { dir.write(QStringLiteral("dim.csv"), EncodeCp932(text)); }
    // A finished check deletes dim.csv; the early errors leave it in place.
    bool DimExists() const { return QFileInfo::exists(dir.file(QStringLiteral("dim.csv"))); }

    TempWorkDir dir;
};

// One row of the dim.csv table, run against the Plavoria product name with kind 1.
struct DimCase {
    const char *what;
    const char *dim;  // contents of dim.csv (UTF-8 here, written as Shift_JIS)
    int16_t result;
    const char *messages;  // expected texts joined by " | "
};

// Any version that differs from the program's own 1.0 is announced, older ones included. A date
// needs three numbers that each fit in 16 bits and form a real calendar day. The last record with
// the key counts. The key must match the whole field exactly. Quoted fields may hold commas, and a
// key with no value counts as no date.
TEST_F(VerchkTest, DimCsvAgainstVersionAndCatalogueDate)
{
    const QString key = QString::fromUtf8(kElementKey);
    // The long version is shown cut to 32 characters: "2.0-" plus 28 digits.
    const DimCase cases[] = {
        {"same version, same date", "Plavoria,1.0\r\n@,2021/9/14\r\n", 0, ""},
        {"newer version", "Plavoria,2.6\r\n@,2021/9/14\r\n", 0, "新しいﾊﾞｰｼﾞｮﾝ(2.6)があります。"},
        {"older version is announced too", "Plavoria,0.9\r\n@,2021/9/14\r\n", 0, "新しいﾊﾞｰｼﾞｮﾝ(0.9)があります。"},
        {"newer elements", "Plavoria,1.0\r\n@,2021/9/15\r\n", 1, ""},
        {"older elements", "@,2021/9/13\r\n", 0, ""},
        {"dashes and a time", "@,2021-09-15 03:00:00\r\n", 1, ""},
        {"next year, smaller month", "@,2022/1/1\r\n", 1, ""},
        {"too few numbers", "@,2021/9\r\n", 0, "軌道要素の更新日付が不正です。"},
        {"number beyond 16 bits", "@,2021/9/99999\r\n", 0, "軌道要素の更新日付が不正です。"},
        {"no date record", "Plavoria,1.0\r\nother,2030/1/1\r\n", 0, "軌道要素の更新日付が検索できません。"},
        {"empty file", "", 0, "軌道要素の更新日付が検索できません。"},
        {"last record wins", "@,2021/9/15\r\n@,2021/9/13\r\n", 0, ""},
        {"key compared exactly", "旧@,2030/1/1\r\n", 0, "軌道要素の更新日付が検索できません。"},
        {"quoted fields with commas", "\"note, with comma\",\"a,b\"\r\n\"@\",\"2021/9/15\"\r\n", 1, ""},
        {"last record without a value", "@,2021/9/15\r\nPlavoria\r\n", 1, ""},
        {"lone key without a value", "@\r\n", 0, "軌道要素の更新日付が検索できません。"},
        {"no such day", "@,2099/2/30\r\n", 0, "軌道要素の更新日付が不正です。"},
        {"no such month", "@,2099/13/1\r\n", 0, "軌道要素の更新日付が不正です。"},
        {"leap day", "@,2024/2/29\r\n", 1, ""},
        {"long version text is cut", "Plavoria,2.0-0123456789012345678901234567890123456789\r\n@,2021/9/14\r\n", 0,
         "新しいﾊﾞｰｼﾞｮﾝ(2.0-0123456789012345678901234567)があります。"},
    };
    for (const DimCase &c : cases) {
        SCOPED_TRACE(c.what);
        RecordedMessages().clear();
        // "@" stands for the long key, so each case fits on one line.
        WriteDim(QString::fromUtf8(c.dim).replace(QLatin1Char('@'), key));
        int16_t result = -1;
        verchk(1, QStringLiteral("Plavoria"), result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Messages(), QString::fromUtf8(c.messages));
        for (const RecordedMessage &m : RecordedMessages()) {
            // Every notice from a finished check is an information box.
            EXPECT_EQ(m.style, MB_INFORMATION);
            EXPECT_EQ(m.title, QStringLiteral("information"));
        }
        // dim.csv is deleted after each check, even when its date was bad or missing.
        EXPECT_FALSE(DimExists());
    }
}

// Kind 2 compares the satellite key's date (2021/9/2) against TLE_comp.txt's time (2021/9/1),
// giving 1. The element key's 2000/1/1 record plays no part.
TEST_F(VerchkTest, SatelliteKindReadsItsOwnKeyAndFile)
{
    dir.write(QStringLiteral("TLE_comp.txt"), "");
    Touch(QStringLiteral("TLE_comp.txt"), QDateTime(QDate(2021, 9, 1), QTime(8, 0, 0)));
    WriteDim(QString::fromUtf8("最新の人工衛星の軌道要素(TLE)一覧,2021/9/2\r\n%1,2000/1/1\r\n")
                 .arg(QString::fromUtf8(kElementKey)));
    int16_t result = -1;
    verchk(2, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Messages(), QString());
}

// With ast_com.csv removed, kind 0 still succeeds, because it reads only the version record.
TEST_F(VerchkTest, VersionOnlyKindIgnoresDates)
{
    WriteDim(QStringLiteral("Plavoria,3.0\r\n"));
    QFile::remove(dir.file(QStringLiteral("ast_com.csv")));
    int16_t result = -1;
    verchk(0, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Messages(), QStringLiteral("新しいﾊﾞｰｼﾞｮﾝ(3.0)があります。"));
    EXPECT_FALSE(DimExists());
}

// Kind 5 gives 6, and a missing ast_com.csv gives 7 for kind 1. Each shows one message and keeps
// dim.csv.
TEST_F(VerchkTest, InvalidKindAndUnreadableFileDateLeaveDimCsv)
{
    WriteDim(QStringLiteral("Plavoria,3.0\r\n"));
    int16_t result = -1;
    verchk(5, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(Messages(), QStringLiteral("処理区分が不正です。"));
    EXPECT_TRUE(DimExists());

    RecordedMessages().clear();
    QFile::remove(dir.file(QStringLiteral("ast_com.csv")));
    verchk(1, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(Messages(), QStringLiteral("ﾌｧｲﾙ更新日付が不正です。"));
    EXPECT_TRUE(DimExists());
}

// With no dim.csv, both kinds return 8 with the site message. Kind 1 then also reports that no
// date was found.
TEST_F(VerchkTest, MissingDimCsvMeansTheSiteIsUnreachable)
{
    int16_t result = -1;
    verchk(1, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 8);
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].text, kSiteMessage);
    EXPECT_EQ(RecordedMessages()[1].text, kNoDate);

    RecordedMessages().clear();
    verchk(0, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 8);
    EXPECT_EQ(Messages(), kSiteMessage);
}

TEST_F(VerchkTest, LockedDimCsvMeansTheSiteIsUnreachable)
{
    WriteDim(QStringLiteral("Plavoria,3.0\r\n"));
    const QString dim = dir.file(QStringLiteral("dim.csv"));
    int16_t result = -1;
    {
        // The checks run while account is in scope.
        const OrdinaryAccount account({dir.path(), dim});
        ASSERT_FALSE(account.failed());
        QFile::setPermissions(dim, QFileDevice::Permissions());
        // dim.csv must be truly unreadable before verchk runs; otherwise the case would test
        // nothing.
        ASSERT_FALSE(QFile(dim).open(QIODevice::ReadOnly)) << "dim.csv is still readable";
        verchk(1, QStringLiteral("Plavoria"), result);
    }
    EXPECT_EQ(result, 8);
    EXPECT_EQ(Messages(), kSiteMessage + QStringLiteral(" | ") + kNoDate);
    // Restores owner read and write on dim.csv once the check is done.
    QFile::setPermissions(dir.file(QStringLiteral("dim.csv")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A folder in place of dim.csv gives 9 and one error box showing code 21.
TEST_F(VerchkTest, OtherOpenErrorsReportTheirNumber)
{
    // A folder by that name cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dim.csv")));
    int16_t result = -1;
    verchk(1, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 9);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("ｴﾗｰが発生しました。(ｺｰﾄﾞ 21)"));
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
    EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("error"));
}

// A named pipe by that name is not opened (it would wait for a writer):
// the error box says what it is, and the pipe is left alone.
TEST_F(VerchkTest, PipeInPlaceOfDimCsvIsAnError)
{
    // A pipe in place of dim.csv gives 9 with a message that names it, and the pipe is left in
    // place.
    FifoWithGuard pipe(dir.file(QStringLiteral("dim.csv")));
    ASSERT_TRUE(pipe.made());
    int16_t result = -1;
    verchk(1, QStringLiteral("Plavoria"), result);
    EXPECT_EQ(result, 9);
    EXPECT_EQ(Messages(), QStringLiteral("ｴﾗｰが発生しました。\r\ndim.csv は通常のファイルではありません。"));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("dim.csv"))).exists());
}

}  // namespace
