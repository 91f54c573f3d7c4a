// Reading the element catalogue ast_com.csv into ElementCatalogue.
#include <gtest/gtest.h>

#include "core/datafiles.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <QFile>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QByteArray kHeaders =
    "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n";

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void write(const QString &text) { dir.write("ast_com.csv", EncodeCp932(text)); }
    TempWorkDir dir;
    QString error;
};

TEST_F(Catalogue, OnlyTheTwoHeaderLinesGiveAnEmptyCatalogue)
{
    dir.write("ast_com.csv", EncodeCp932(DecodeCp932(kHeaders)));
    ElementCatalogue.cursor = 7;
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    EXPECT_EQ(ElementCatalogue.count, 0);
    EXPECT_EQ(ElementCatalogue.cursor, 1);
    EXPECT_EQ(ElementCatalogue.name.size(), 1u);
}

TEST_F(Catalogue, RecordsFillNamesAndColumns)
{
    write(QString::fromUtf8(kHeaders) +
          "\"小惑星\",\"1 Ceres\",2459800.5,2.549,0.0786,10.587,73.53,80.27,0,0,2.7666,4.6018,334.33\r\n"
          "\"彗星\",\"C/1995 O1 (Hale-Bopp), great comet\",2450500.5,0.914,0.995,89.4,130.6,"
          "282.5,19970401.12345,0,186,2534,0\r\n"
          "\"last\",\"ハレー彗星\",x1,+2,  3 ,abc,,7e1,0,0,9,10,11\r\n");
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, 3);
    EXPECT_EQ(ElementCatalogue.name[1], "1 Ceres");
    EXPECT_EQ(ElementCatalogue.name[2], "C/1995 O1 (Hale-Bopp), great comet");
    EXPECT_EQ(ElementCatalogue.name[3], "ハレー彗星");
    EXPECT_EQ(ElementCatalogue.name[0], "last");  // field 1 of the last record
    EXPECT_DOUBLE_EQ(ElementCatalogue.values[1][1], 2459800.5);
    EXPECT_DOUBLE_EQ(ElementCatalogue.values[3][1], 0.0786);
    EXPECT_DOUBLE_EQ(ElementCatalogue.values[11][1], 334.33);
    EXPECT_DOUBLE_EQ(ElementCatalogue.values[7][2], 19970401.12345);
    EXPECT_DOUBLE_EQ(ElementCatalogue.values[9][2], 186);
    // Fields that do not read as numbers are 0; a leading '+' and blanks are fine.
    EXPECT_EQ(ElementCatalogue.values[1][3], 0);
    EXPECT_EQ(ElementCatalogue.values[2][3], 2);
    EXPECT_EQ(ElementCatalogue.values[3][3], 3);
    EXPECT_EQ(ElementCatalogue.values[4][3], 0);
    EXPECT_EQ(ElementCatalogue.values[6][3], 70);
    EXPECT_EQ(ElementCatalogue.values[11][3], 11);
    EXPECT_EQ(ElementCatalogue.cursor, 1);
}

TEST_F(Catalogue, ShortOrMissingRecordsAreErrorsAndKeepTheOldCatalogue)
{
    write(QString::fromUtf8(kHeaders) + "\"a\",\"keep\",1,2,3,4,5,6,7,8,9,10,11\r\n");
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error));

    const QString headers = QString::fromUtf8(kHeaders);
    const QString full = QStringLiteral("\"a\",\"b\",1,2,3,4,5,6,7,8,9,10,11\r\n");
    const QString noHeaders = QStringLiteral("ast_com.csv の見出し行が足りません。");
    auto cut = [](int n) {
        return QStringLiteral("ast_com.csv の %1 件目の軌道要素が途中で終わっています。"
                              "（ファイルの終わりに達しました）")
            .arg(n);
    };
    const struct {
        QString text, message;
    } cases[] = {
        {headers + "\"a\",\"short\",1,2,3\r\n", cut(1)},
        {headers + full + "\"a\",\"short\",1,2,3\r\n", cut(2)},
        {headers + full + full + full + "\"a\",\"twelve fields\",1,2,3,4,5,6,7,8,9,10\r\n", cut(4)},
        {headers + full + full + "\"only a name\"\r\n", cut(3)},
        {headers.left(headers.indexOf('\n') + 1), noHeaders},
        {headers.left(headers.indexOf('\n') + 1) + "\"-\",\"-\",0,0\r\n", noHeaders},
        {QString(), noHeaders},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        write(c.text);
        error.clear();
        EXPECT_FALSE(ReadElementCatalogue("ast_com.csv", error));
        EXPECT_EQ(error, c.message);
        ASSERT_EQ(ElementCatalogue.count, 1);
        EXPECT_EQ(ElementCatalogue.name[1], "keep");
    }
    // The reason is the system's own words for the missing file.
    QFile missing(dir.file("missing.csv"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ReadElementCatalogue("missing.csv", error));
    EXPECT_EQ(error, QStringLiteral("missing.csv を開けません。(%1)").arg(missing.errorString()));
}

// Files larger than one read piece: every record must come through intact,
// whichever field happens to straddle the boundary of two pieces.
TEST_F(Catalogue, LargeFilesReadEveryRecordIntact)
{
    QByteArray s = kHeaders;
    const int records = 60000;  // about 3.5 MB
    for (int i = 1; i <= records; ++i) {
        s += "\"k" + QByteArray::number(i % 7) + "\",\"body " + QByteArray::number(i) + "\"";
        for (int c = 1; c <= 11; ++c) s += "," + QByteArray::number(i * 0.5 + c, 'g', 12);
        s += (i % 3 == 0) ? "\n" : "\r\n";
    }
    dir.write("ast_com.csv", s);
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, records);
    int bad = 0;
    for (int i = 1; i <= records; ++i) {
        bad += ElementCatalogue.name[size_t(i)] != QStringLiteral("body %1").arg(i);
        for (size_t c = 1; c <= 11; ++c) bad += ElementCatalogue.values[c][size_t(i)] != i * 0.5 + c;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(ElementCatalogue.name[0], QStringLiteral("k%1").arg(records % 7));
}

TEST_F(Catalogue, MoreThanAMillionRecordsAreRefused)
{
    QByteArray s = kHeaders;
    const QByteArray line = "a,b,1,2,3,4,5,6,7,8,9,10,11\r\n";
    s.reserve(s.size() + line.size() * (CATALOGUE_CAPACITY + 1));
    for (int i = 0; i < CATALOGUE_CAPACITY; ++i) s += line;
    dir.write("ast_com.csv", s);
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    EXPECT_EQ(ElementCatalogue.count, CATALOGUE_CAPACITY);
    EXPECT_EQ(ElementCatalogue.values[11][size_t(CATALOGUE_CAPACITY)], 11);

    s += line;
    dir.write("ast_com.csv", s);
    EXPECT_FALSE(ReadElementCatalogue("ast_com.csv", error));
    EXPECT_EQ(error, "ast_com.csv の天体数が上限の 1000000 件を超えています。");
    EXPECT_EQ(ElementCatalogue.count, CATALOGUE_CAPACITY);
}

}  // namespace
