// Reading the element catalogue ast_com.csv into ElementCatalogue.
#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "fuzz/catalogue_reference.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <QFile>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

#include <cstring>

namespace {

const QByteArray kHeaders =
    "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n";

// The bytes of a literal, NUL bytes included.
template <size_t N>
QByteArray Raw(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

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
        return QStringLiteral(
                   "ast_com.csv の %1 件目の軌道要素が途中で終わっています。"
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

    // One more record is refused as soon as it begins: what follows it (here
    // a record cut short, itself an error) is not read.
    s += line;
    s += "a,short,1,2\r\n";
    dir.write("ast_com.csv", s);
    EXPECT_FALSE(ReadElementCatalogue("ast_com.csv", error));
    EXPECT_EQ(error, "ast_com.csv の天体数が上限の 1000000 件を超えています。");
    EXPECT_EQ(ElementCatalogue.count, CATALOGUE_CAPACITY);
}

// Records laid out in every way the field rules allow must read exactly as
// a plain reading with the sequential field reader gives them.
TEST_F(Catalogue, UnusualLayoutsReadAsTheFieldReaderReadsThem)
{
    const QByteArray h = kHeaders;
    const QByteArray cases[] = {
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11",                                       // no line end at the end
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r\n\r\n  \n\x1a",                       // blank lines and an end mark
        h + "a,b\r\n1,2,3,4,5\n6,7,8,9,10,11\r\nc,d,1,2,3,4,5,6,7,8,9,10,11\n",  // spread over lines
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11,\r\nc,d,1,2,3,4,5,6,7,8,9,10,11\r\n",   // 14 fields: one moves on
        h + "a,b,1,2,3,4,5,6,7,8,9,10,  \r\nc,d,1,2,3,4,5,6,7,8,9,10,11\r\n",    // blank last field
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r3,c,1,2,3,4,5,6,7,8,9,10,11\r",        // CR alone ends lines
        h + "a,b,\"1\",2,\"3,5\"x,4,5,6,7,8,9,10,11\r\n",                        // quoted numbers
        h + "a,\"b\r\nc\",1,2,3,4,5,6,7,8,9,10,\"11\r\n\"\r\n",                  // line ends inside quotes
        h +
            "a, \x1a b ,\x1a"
            "1, 2 ,+3,-4,.5,6e1,1e999,nan,0x1F,--1,\x1a"
            "7\r\n",                                                                 // odd numbers
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r\r\nc,d,1,2,3,4,5,6,7,8,9,10,11\n",        // CR CR LF
        h + "a,b,1,2,3,4,5,6,7,8,9,10,\"11",                                         // quote never closed
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r\nc,d,1,2,3,4,5,6,7,8,9,10,\"11\t\n\t\r",  // ... over the last LF
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r\nc,d,1,2,3,4,5,6,7,8,9,10,\"1\n1\t",      // ... over an LF mid-way
        h + "\"a,b,1,2,3,4,5,6,7,8,9,10,11\r\n",                                     // short after all
        h + "a,b,1,2,3,4,5,6,7,8,9,10\r\n",                                          // one field short
        QByteArray("a,b,1,2,3,4,5,6,7,8,9,10,11\r\n"),                               // one header line only
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        const ReferenceCatalogue ref = ReadReferenceCatalogue(bytes);
        ResetState();
        const bool ok = ReadElementCatalogueBytes(bytes, error);
        ASSERT_EQ(ok, ref.outcome == ReferenceCatalogue::Loaded) << error.toStdString();
        if (!ok) {
            EXPECT_TRUE(error.contains(ref.outcome == ReferenceCatalogue::ShortHeader
                                           ? QStringLiteral("見出し行")
                                           : QStringLiteral(" %1 件目").arg(ref.records)))
                << error.toStdString();
            continue;
        }
        ASSERT_EQ(ElementCatalogue.count, ref.records);
        EXPECT_EQ(LastCatalogueCut().cut, ref.cut);
        EXPECT_EQ(ElementCatalogue.name[0], ref.scratch);
        for (int r = 0; r <= ref.records; ++r) {
            if (r > 0) {
                EXPECT_EQ(ElementCatalogue.name[size_t(r)], ref.names[size_t(r)]) << r;
            }
            for (size_t c = 1; c <= 11; ++c)
                EXPECT_EQ(ElementCatalogue.values[c][size_t(r)], ref.values[size_t(r)][c]) << r << ' ' << c;
        }
    }
}

// A file cut while it was written ends without a line end after its last
// record: wherever the cut falls in that line, the line is refused (a number
// that lost digits would read as another number), the records before it
// load, and the cut is noted with the last record loaded.
TEST_F(Catalogue, ACutLastLineIsRefusedWhereverTheCutFalls)
{
    const QByteArray whole = QByteArray(kHeaders) + "a,\"1 Ceres\",1,2,3,4,5,6,7,8,9,10,11\r\n" +
        EncodeCp932(QStringLiteral("a,\"ハレー彗星\",1,2,3,4,5,6,7,8,9,10,45.407693\r\n")) +
        "a,\"3 Juno\",1,2,3,4,5,6,7,8,9,10,45.407693\r\n";
    const qsizetype juno = whole.indexOf("a,\"3 Juno");
    const struct {
        const char *where;
        qsizetype length;
    } cuts[] = {
        {"inside the first field", juno + 1},
        {"inside a name", juno + 6},
        {"right after a field separator", whole.lastIndexOf(',') + 1},
        {"inside the last number", whole.size() - 5},
        {"right before CR", whole.size() - 2},
        {"between CR and LF", whole.size() - 1},
    };
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.where);
        const QByteArray bytes = whole.left(c.length);
        for (size_t block : {size_t(7), size_t(1) << 16}) {
            ResetState();
            dir.write("ast_com.csv", bytes);
            ASSERT_TRUE(ReadElementCatalogueInBlocks(dir.file("ast_com.csv"), block, ElementCatalogue, error))
                << error.toStdString();
            ASSERT_EQ(ElementCatalogue.count, 2);
            EXPECT_EQ(ElementCatalogue.values[11][2], 45.407693);
            EXPECT_EQ(ElementCatalogue.name[2], QStringLiteral("ハレー彗星"));
            const CatalogueCut cut = LastCatalogueCut();
            EXPECT_TRUE(cut.cut);
            EXPECT_EQ(cut.records, 2);
            EXPECT_EQ(cut.whole_bytes, uint64_t(juno));
            EXPECT_EQ(
                CatalogueCutText("ast_com.csv", cut),
                QStringLiteral("ast_com.csv は途中で切れているようです（最後の行が改行で終わっていません）。\r\n"
                               "最後の行は読み込みませんでした。最後に読み込んだ天体は 2 件目の「ハレー彗星」です。"));
        }
    }
    // Whole files, with CR LF or a lone LF, and the files the tools write,
    // are never cut; a record cut in the first line leaves none.
    const QByteArray lf = QByteArray(kHeaders) + "a,b,1,2,3,4,5,6,7,8,9,10,11\n";
    for (const QByteArray &bytes : {whole, lf, lf + "  \r\n\x1a"}) {
        ASSERT_TRUE(ReadElementCatalogueBytes(bytes, error));
        EXPECT_FALSE(LastCatalogueCut().cut);
    }
    ASSERT_TRUE(ReadElementCatalogueBytes(QByteArray(kHeaders) + "a,b,1,2", error));
    EXPECT_EQ(ElementCatalogue.count, 0);
    EXPECT_TRUE(LastCatalogueCut().cut);
    EXPECT_TRUE(
        CatalogueCutText("ast_com.csv", LastCatalogueCut()).endsWith(QStringLiteral("読み込めた天体はありません。")));
}

// Plain lines whose CR LF falls at every position of a 16-byte piece.
TEST_F(Catalogue, LineEndsAtEveryOffsetReadAlike)
{
    QByteArray s = kHeaders;
    for (int pad = 0; pad < 40; ++pad)
        s += "a," + QByteArray(pad + 1, 'n') + ",1,2,3,4,5,6,7,8,9,10," + QByteArray::number(pad) +
            (pad % 3 ? "\r\n" : "\n");
    const ReferenceCatalogue ref = ReadReferenceCatalogue(s);
    ASSERT_TRUE(ReadElementCatalogueBytes(s, error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, 40);
    for (int r = 1; r <= 40; ++r) {
        EXPECT_EQ(ElementCatalogue.name[size_t(r)], ref.names[size_t(r)]);
        EXPECT_EQ(ElementCatalogue.values[11][size_t(r)], r - 1);
    }
}

TEST_F(Catalogue, LongNamesAndNulBytesAreRefusedWithTheirLine)
{
    const QByteArray ok = "a,b,1,2,3,4,5,6,7,8,9,10,11\r\n";
    struct Case {
        QByteArray body;
        QString error;  // empty: loads
    };
    const Case cases[] = {
        {ok + "a,\"" + QByteArray(1000, 'x') + "\",1,2,3,4,5,6,7,8,9,10,11\r\n", QString()},
        {ok + "a,\"" + QByteArray(1001, 'x') + "\",1,2,3,4,5,6,7,8,9,10,11\r\n",
         QStringLiteral("ast_com.csv の 4 行目の天体名が長すぎます（1000 バイトまで）。")},
        // Bytes, not characters: 501 two-byte characters.
        {ok + "a," + EncodeCp932(QString(501, QChar(u'星'))) + ",1,2,3,4,5,6,7,8,9,10,11\r\n",
         QStringLiteral("ast_com.csv の 4 行目の天体名が長すぎます（1000 バイトまで）。")},
        {ok + ok + "a,b" + QByteArray(1, '\0') + "c,1,2,3,4,5,6,7,8,9,10,11\r\n",
         QStringLiteral("ast_com.csv の 5 行目の天体名に NUL 文字が含まれています。")},
        // Lines counted through a lone CR, a bare LF and a quoted line end.
        {Raw("a,\"x\ry\",1,2,3,4,5,6,7,8,9,10,11\na,\"\0\",1,2,3,4,5,6,7,8,9,10,11\r\n"),
         QStringLiteral("ast_com.csv の 5 行目の天体名に NUL 文字が含まれています。")},
        // The first field and the header lines are not names.
        {Raw("a\0,b,1,2,3,4,5,6,7,8,9,10,11\r\n"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        ResetState();
        error.clear();
        EXPECT_EQ(ReadElementCatalogueBytes(QByteArray(kHeaders) + c.body, error), c.error.isEmpty());
        EXPECT_EQ(error, c.error);
    }
}

// The file is read in blocks into one buffer: wherever a block ends (in a
// quoted field, between CR and LF, inside a long name, in the last record),
// the file reads exactly as its bytes do in one piece.
TEST_F(Catalogue, AnyBlockSizeReadsAsTheWholeFile)
{
    const QByteArray h = kHeaders;
    const QByteArray ok = "\"k\",\"body\",1,2,3,4,5,6,7,8,9,10,11\r\n";
    const QByteArray files[] = {
        h + ok + ok + "a,b,1,2,3,4,5,6,7,8,9,10,11",                                      // no line end
        h + "a,b\r\n1,2,3,4,5\n6,7,8,9,10,11\r\nc,d,1,2,3,4,5,6,7,8,9,10,11\n",           // spread over lines
        h + "a,b,1,2,3,4,5,6,7,8,9,10,11\r3,c,1,2,3,4,5,6,7,8,9,10,11\r",                 // CR alone
        h + "a,\"b\r\nc\",1,2,3,4,5,6,7,8,9,10,\"11\r\n\"\r\n\r\n  \n\x1a",               // quoted line ends
        h + "\"x\",\"b\"junk,1,2,3,4,5,6,7,8,9,10,11\r\n" + ok,                           // text after a quote
        h + ok + "\"\x83\x5c\",\"\x90\xaf\x83\x5c\",1,2,3,4,5,6,7,8,9,10,11\r\n",         // Shift_JIS names
        h + ok + "a,b,1,2,3,4,5,6,7,8,9,10,\"11",                                         // quote never closed
        h + ok + ok + "a,short,1,2\r\n",                                                  // cut short
        h + ok + "a,\"" + QByteArray(1000, 'x') + "\",1,2,3,4,5,6,7,8,9,10,11\r\n" + ok,  // longest name
        h + ok + "a,\r\"" + QByteArray(1001, 'x') + "\",1,2,3,4,5,6,7,8,9,10,11\r\n",     // too long
        h + "a,\"x\ry\",1,2,3,4,5,6,7,8,9,10,11\na,\"" + Raw("\0") + "\",1,2,3\r\n",      // NUL
        h.left(h.indexOf('\n') + 1),                                                      // one header line
        QByteArray(),
    };
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.left(200).toStdString());
        ResetState();
        QString wholeError;
        const bool whole = ReadElementCatalogueBytes(bytes, wholeError);
        dir.write("ast_com.csv", bytes);
        for (const size_t block : {1, 2, 3, 7, 16, 17, 100, 4096}) {
            SCOPED_TRACE(block);
            ElementCatalogueT got;
            error.clear();
            ASSERT_EQ(ReadElementCatalogueInBlocks("ast_com.csv", block, got, error), whole) << error.toStdString();
            EXPECT_EQ(error, wholeError);
            if (!whole) continue;
            ASSERT_EQ(got.count, ElementCatalogue.count);
            EXPECT_EQ(got.name[0], ElementCatalogue.name[0]);
            for (int r = 0; r <= got.count; ++r) {
                if (r > 0) {
                    EXPECT_EQ(got.name[size_t(r)], ElementCatalogue.name[size_t(r)]) << r;
                }
                for (size_t c = 1; c <= 11; ++c) {
                    const double a = got.values[c][size_t(r)], b = ElementCatalogue.values[c][size_t(r)];
                    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << r << ' ' << c;
                }
            }
        }
    }
}

// The name search over the stored names, against the rules of the search:
// characters compared exactly, names never run into one another.
TEST_F(Catalogue, NameSearchComparesCharactersExactly)
{
    const QStringList names = {QStringLiteral("134340 Pluto"),  QStringLiteral("pluto"),
                               QStringLiteral("Ｐｌｕｔｏ"),    QStringLiteral("ソ"),  // CP932 83 5C
                               QStringLiteral("ｶﾛﾝ"),           QStringLiteral("A"),
                               QStringLiteral("B back\\slash"), QStringLiteral("Pluto")};
    QString text = DecodeCp932(kHeaders);
    for (const QString &n : names) text += QStringLiteral("x,\"%1\",1,2,3,4,5,6,7,8,9,10,11\r\n").arg(n);
    ASSERT_TRUE(ReadElementCatalogueBytes(EncodeCp932(text), error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, names.size());
    for (int r = 1; r <= names.size(); ++r) EXPECT_EQ(ElementCatalogue.name[size_t(r)], names[r - 1]);

    struct Case {
        QString text;
        int from, found;
    };
    const Case cases[] = {
        {QStringLiteral("Pluto"), 1, 1},
        {QStringLiteral("Pluto"), 2, 8},
        {QStringLiteral("pluto"), 1, 2},
        {QStringLiteral("Ｐｌｕ"), 1, 3},
        {QStringLiteral("PLUTO"), 1, 0},
        {QStringLiteral("\\"), 1, 7},  // not inside ソ
        {QStringLiteral("ﾛ"), 1, 5},
        {QStringLiteral("ロ"), 1, 0},
        {QStringLiteral("AB"), 1, 0},  // across two names
        {QStringLiteral("ﾝA"), 1, 0},
        {QString(QChar(0)), 1, 0},
        {QStringLiteral("A") + QChar(0), 1, 0},
        {QString::fromUcs4(U"\U0001F600"), 1, 0},
        {QString(QChar(0xD83D)), 1, 0},
        {QStringLiteral("Pluto"), 9, 0},
        {QStringLiteral("o"), 8, 8},
        {QStringLiteral("134340 Pluto!"), 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindCatalogueName(c.text, c.from), c.found) << c.text.toStdString() << " from " << c.from;
}

// Numbers are read from the file when first used: a file rewritten after
// loading gives zeros rather than another file's numbers; a file replaced
// by a new one (renamed over it) leaves the loaded catalogue intact.
TEST_F(Catalogue, NumbersStayThoseOfTheFileLoaded)
{
    const QByteArray first = kHeaders + QByteArray("a,b,1,2,3,4,5,6,7,8,9,10,11\r\n");
    dir.write("ast_com.csv", first);
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error));
    dir.write("new.csv", kHeaders + QByteArray("a,b,9,9,9,9,9,9,9,9,9,9,99\r\n"));
    ASSERT_TRUE(QFile::remove(dir.file("ast_com.csv")));
    ASSERT_TRUE(QFile::rename(dir.file("new.csv"), dir.file("ast_com.csv")));
    EXPECT_EQ(ElementCatalogue.values[11][1], 11);

    ResetState();
    dir.write("ast_com.csv", first);
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error));
    dir.write("ast_com.csv", kHeaders + QByteArray("a,b,77,9,9,9,9,9,9,9,9,9,99\r\n"));
    EXPECT_EQ(ElementCatalogue.values[1][1], 0);
    EXPECT_EQ(ElementCatalogue.name[1], "b");
}

}  // namespace

// A copy of the names (what a search on another thread reads) keeps them as
// they were, whatever the catalogue they came from does next: a name added,
// the last one taken back, everything cleared.
TEST(CatalogueNamesCopy, KeepsItsNamesWhileTheOriginalChanges)
{
    CatalogueNames names;
    names.append("1 Ceres");
    names.append("2 Pallas");
    const CatalogueNames copy = names;
    names.append("3 Juno");
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(copy[2], QStringLiteral("2 Pallas"));
    EXPECT_EQ(copy.find(QStringLiteral("Juno"), 1, 9), 0);
    EXPECT_EQ(names.find(QStringLiteral("Juno"), 1, 9), 3);

    const CatalogueNames second = names;
    names.dropLast();
    names.dropLast();
    names.append("4 Vesta");
    EXPECT_EQ(second[2], QStringLiteral("2 Pallas"));
    EXPECT_EQ(second[3], QStringLiteral("3 Juno"));
    EXPECT_EQ(names[2], QStringLiteral("4 Vesta"));

    names.clear();
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(copy[1], QStringLiteral("1 Ceres"));
    EXPECT_EQ(second[3], QStringLiteral("3 Juno"));
}

// The exact name search looks at the names from..to and no other: a match
// just before from or just after to is not one.
TEST(CatalogueNamesFind, KeepsWithinItsRange)
{
    CatalogueNames names;
    for (const char *n : {"1 Ceres", "2 Pallas", "3 Juno", "4 Vesta", "5 Astraea"}) names.append(n);
    const struct {
        const char *text;
        int32_t from, to, found;
    } cases[] = {
        {"Juno", 1, 2, 0},  {"Juno", 3, 3, 3},    {"Juno", 4, 5, 0},  {"a", 2, 4, 2},
        {"Ceres", 2, 5, 0}, {"Astraea", 1, 5, 5}, {"Vesta", 1, 3, 0}, {"Pallas", 2, 2, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names.find(QString::fromUtf8(c.text), c.from, c.to), c.found)
            << c.text << " " << c.from << ".." << c.to;
}
