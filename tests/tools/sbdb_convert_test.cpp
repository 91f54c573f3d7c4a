// Converting JPL Small-Body Database answers into the element catalogue.
// The fixtures are real records cut from the SBDB extracts of kstars-data.
#include <gtest/gtest.h>

#include "core/datafiles.h"
#include "tools/common/sbdb_convert.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(PLAVORIA_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Converts and reads the result back with the program's own reader.
void LoadConverted(const QByteArray &json)
{
    QByteArray csv;
    QString error;
    int records = 0;
    ASSERT_TRUE(ConvertToCatalogue(json, csv, error, &records)) << error.toStdString();
    TempWorkDir dir;
    dir.write("ast_com.csv", csv);
    ResetState();
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, records);
}

double Col(int column, int record) { return ElementCatalogue.values[size_t(column)][size_t(record)]; }

TEST(SbdbConvert, AsteroidsKeepEveryElementExactly)
{
    LoadConverted(Fixture("sbdb_asteroids.json"));
    ASSERT_EQ(ElementCatalogue.count, 4);
    EXPECT_EQ(ElementCatalogue.name[1], "1 Ceres");
    EXPECT_EQ(ElementCatalogue.name[2], "5480 (1989 YK8)");
    EXPECT_EQ(ElementCatalogue.name[3], "134340 Pluto");
    EXPECT_EQ(ElementCatalogue.name[4], "2022 OU15");
    // Pluto: epoch MJD 54000 → JD; q, e, i, ω, Ω, no perihelion time, a, P, M.
    const double pluto[12] = {
        0, 2454000.5, 29.5739917738007, 0.250248713478499, 17.089000919562,  112.5971416774872, 110.3769579554089,
        0, 0,         39.4450697257358, 247.740662360214,  25.24718971218841};
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(Col(c, 3), pluto[c]) << "column " << c;
}

TEST(SbdbConvert, CometsGetPerihelionDateSemiMajorAxisAndMeanAnomaly)
{
    LoadConverted(Fixture("sbdb_comets.json"));
    // C/-146 P1, a parabola, has no semi-major axis: left out.
    ASSERT_EQ(ElementCatalogue.count, 2);
    EXPECT_EQ(ElementCatalogue.name[1], "1P/Halley");
    EXPECT_EQ(ElementCatalogue.name[2], "C/1995 O1 (Hale-Bopp)");

    // Halley: tp = JD 2446467.395317 = 1986-02-05 21:29 UT.
    const double q = 0.585978111516909, e = 0.967142908462304, p = 75.3158906863411;
    const double epoch = 49400 + 2400000.5, tp = 2446467.395317050925;
    EXPECT_EQ(Col(1, 1), epoch);
    EXPECT_EQ(Col(2, 1), q);
    EXPECT_EQ(Col(7, 1), 19860205.89532);
    EXPECT_EQ(Col(8, 1), 0);
    EXPECT_NEAR(Col(9, 1), q / (1 - e), 1e-12);
    EXPECT_EQ(Col(10, 1), p);
    EXPECT_NEAR(Col(11, 1), 360 / (p * 365.25) * (epoch - tp), 1e-9);
    EXPECT_NEAR(Col(11, 1), 38.3843, 1e-4);

    // Hale-Bopp: M reduced into [0, 360).
    EXPECT_GE(Col(11, 2), 0);
    EXPECT_LT(Col(11, 2), 360);
    EXPECT_NE(Col(7, 2), 0);
}

// Only bodies that the element editor accepts as they are reach the
// catalogue, from SBDB answers and from ready catalogues alike; the rest are
// counted by the editor's message.
TEST(SbdbConvert, BodiesTheEditorWouldRefuseAreLeftOutAndCounted)
{
    SbdbRecords json;
    QString error;
    ASSERT_TRUE(SbdbToRecords(Fixture("sbdb_comets.json"), json, error)) << error.toStdString();
    EXPECT_EQ(json.lines.size(), 2);
    EXPECT_EQ(json.refused, (QMap<QString, int>{{"長半径が不正です。", 1}}));
    EXPECT_EQ(LeftOutSummary(json), "使えない天体 1 件を除きました（「長半径が不正です。」1 件）。");

    // Fields 3..13: epoch, q, e, i, ω, Ω, perihelion time, 0, a, P, M.
    const QByteArray ready = EncodeCp932(
        "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n\"出典\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
        "\"MBA\",\"good\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n"
        "\"HYP\",\"open orbit\",2459800.5,1.2,1.05,10,20,30,20230101.5,0,0,0,0\r\n"
        "\"PAR\",\"parabola\",2459800.5,1.2,1,10,20,30,20230101.5,0,5,11,0\r\n"
        "\"MBA\",\"no period\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,0,100\r\n"
        "\"MBA\",\"no epoch\",0,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n"
        "\"MBA\",\"tilted over\",2459800.5,2.5,0.1,181,20,30,0,0,2.8,4.6,100\r\n"
        "\"MBA\",\"M = 360\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,360\r\n"
        "\"MBA\",\"M > 360\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,360.5\r\n"
        "\"MBA\",\"e nearly 1\",2459800.5,0.5,0.9999999999999999,10,20,30,0,0,2.8,4.6,100\r\n"
        "\"MBA\",\"good too\",2459800.5,2.5,0,0,0,0,0,0,2.8,4.6,0\r\n");
    QByteArray out;
    QString leftOut;
    int records = 0;
    ASSERT_TRUE(ConvertToCatalogue(ready, out, error, &records, &leftOut)) << error.toStdString();
    EXPECT_EQ(records, 3);
    TempWorkDir dir;
    dir.write("ast_com.csv", out);
    ResetState();
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, 3);
    EXPECT_EQ(ElementCatalogue.name[1], "good");
    EXPECT_EQ(ElementCatalogue.name[2], "M = 360");
    EXPECT_EQ(ElementCatalogue.name[3], "good too");
    // "e nearly 1" is shown as 1 in the editor's field, which refuses it.
    EXPECT_EQ(leftOut,
              "使えない天体 7 件を除きました（「元期が不正です。」1 件、"
              "「平均近点離角が不正です。」1 件、「軌道傾斜角が不正です。」1 件、"
              "「軌道周期が不正です。」1 件、「軌道離心率が不正です。」2 件、"
              "「長半径が不正です。」1 件）。");

    // Nothing usable at all is refused like an empty catalogue.
    QByteArray onlyOpen = Fixture("sbdb_comets.json");
    onlyOpen.replace("\"0.967142908462304\"", "\"1.2\"").replace("\".9949607008417696\"", "\"1.0\"");
    out = "untouched";
    EXPECT_FALSE(ConvertToCatalogue(onlyOpen, out, error));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(error.contains("使える天体が 1 件もありません")) << error.toStdString();
}

// A name the catalogue reader would refuse (holding a NUL, or longer than
// it takes) is left out and counted, so that what the converter installs
// always reads back.
TEST(SbdbConvert, NamesTheReaderWouldRefuseAreLeftOut)
{
    QByteArray json = Fixture("sbdb_comets.json");
    json.replace("1P/Halley", "1P/Hal\\u0000ley");
    QByteArray out;
    QString error, leftOut;
    int records = 0;
    ASSERT_TRUE(ConvertToCatalogue(json, out, error, &records, &leftOut)) << error.toStdString();
    EXPECT_EQ(records, 1);
    EXPECT_EQ(leftOut,
              "使えない天体 2 件を除きました（「天体名に NUL 文字が含まれています。」1 件、"
              "「長半径が不正です。」1 件）。");
    ASSERT_TRUE(ReadElementCatalogueBytes(out, error)) << error.toStdString();

    const QByteArray longest(1000, 'n'), tooLong(1001, 'n');
    const QByteArray ready =
        "\"kind\",\"name\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
        "\"MBA\",\"" +
        longest +
        "\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n"
        "\"MBA\",\"" +
        tooLong + "\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n";
    ASSERT_TRUE(ConvertToCatalogue(ready, out, error, &records, &leftOut)) << error.toStdString();
    EXPECT_EQ(records, 1);
    EXPECT_EQ(leftOut, "使えない天体 1 件を除きました（「天体名が長すぎます（1000 バイトまで）。」1 件）。");
    ASSERT_TRUE(ReadElementCatalogueBytes(out, error)) << error.toStdString();
    EXPECT_EQ(ElementCatalogue.name[1], QString::fromLatin1(longest));
}

// Names that would act on a terminal or a list, or that leave nothing to
// find the body by, are refused and counted; a name a spreadsheet would take
// for a formula is kept (the saved CSVs guard it).
TEST(SbdbConvert, EmptyNamesAndNamesWithControlCharactersAreLeftOut)
{
    const QByteArray line = "\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n";
    QByteArray ready = "\"kind\",\"name\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n";
    for (const QByteArray &name : {QByteArray(""), QByteArray("  "), QByteArray("esc\x1b[2J"), QByteArray("bell\a"),
                                   QByteArray("tab\there"), QByteArray("=1+1"), QByteArray("433 Eros")})
        ready += "\"MBA\",\"" + name + line;
    QByteArray out;
    QString error, leftOut;
    int records = 0;
    ASSERT_TRUE(ConvertToCatalogue(ready, out, error, &records, &leftOut)) << error.toStdString();
    EXPECT_EQ(records, 2);
    EXPECT_EQ(leftOut,
              "使えない天体 5 件を除きました（「天体名が空です。」2 件、"
              "「天体名に制御文字が含まれています。」3 件）。");
    ASSERT_TRUE(ReadElementCatalogueBytes(out, error)) << error.toStdString();
    EXPECT_EQ(ElementCatalogue.name[1], "=1+1");
    EXPECT_EQ(ElementCatalogue.name[2], "433 Eros");
}

TEST(SbdbConvert, NamesDropTheProvisionalDesignationOnlyWhenNamed)
{
    const std::pair<const char *, const char *> cases[] = {
        {"   134340 Pluto (A898 PA)", "134340 Pluto"},
        {"     1 Ceres (A801 AA)", "1 Ceres"},
        {"  3200 Phaethon (1983 TB)", "3200 Phaethon"},
        {"   101955 Bennu (1999 RQ36)", "101955 Bennu"},
        {"       (2022 OU15)", "2022 OU15"},
        {"  5480 (1989 YK8)", "5480 (1989 YK8)"},
        {"    1P/Halley", "1P/Halley"},
        {"     C/1995 O1 (Hale-Bopp)", "C/1995 O1 (Hale-Bopp)"},
        {"     P/2021 U1 (Wierzchos)", "P/2021 U1 (Wierzchos)"},
        {"  73P-B/Schwassmann-Wachmann 3", "73P-B/Schwassmann-Wachmann 3"},
    };
    for (const auto &[in, want] : cases) EXPECT_EQ(CatalogueName(QString::fromLatin1(in)), want) << in;
}

TEST(SbdbConvert, PerihelionDateTextIsTheUtCalendarDate)
{
    const std::pair<double, const char *> cases[] = {
        {2451544.5, "20000101.00000"},           // 2000-01-01 0:00
        {2459472.25, "20210914.75000"},          // 18:00
        {2459472.4999999999, "20210915.00000"},  // rounds up into the next day
        {2299160.5, "15821015.00000"},           // Gregorian calendar throughout
        {2460369.5, "20240229.00000"},
    };
    for (const auto &[jd, want] : cases) EXPECT_EQ(PerihelionDateText(jd), want) << jd;
    // Outside the years -9999..9999 there is no such text (and no overflow).
    for (double jd : {6.3e11, -1e300, 5373484.5, std::nan("")}) EXPECT_EQ(PerihelionDateText(jd), QString()) << jd;
    EXPECT_EQ(PerihelionDateText(5373484.0), "99991231.50000");
}

// The answer names its columns in "fields"; any order gives the same
// catalogue, whichever column comes first.
TEST(SbdbConvert, TheOrderOfTheFieldsDoesNotMatter)
{
    for (const char *name : {"sbdb_asteroids.json", "sbdb_comets.json"}) {
        SCOPED_TRACE(name);
        const QByteArray json = Fixture(name);
        QByteArray whole;
        QString error;
        ASSERT_TRUE(ConvertToCatalogue(json, whole, error)) << error.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const QJsonArray fields = o.value("fields").toArray();
        for (qsizetype shift = 1; shift < fields.size(); ++shift) {
            const auto turn = [shift](const QJsonArray &a) {
                QJsonArray r;
                for (qsizetype i = 0; i < a.size(); ++i) r.append(a[(i + shift) % a.size()]);
                return r;
            };
            QJsonObject turned = o;
            turned["fields"] = turn(fields);
            QJsonArray data;
            for (const QJsonValue &row : o.value("data").toArray()) data.append(turn(row.toArray()));
            turned["data"] = data;
            QByteArray got;
            ASSERT_TRUE(ConvertToCatalogue(QJsonDocument(turned).toJson(QJsonDocument::Compact), got, error))
                << shift << " " << error.toStdString();
            EXPECT_EQ(got, whole) << "first field: " << fields[shift].toString().toStdString();
        }
    }
}

TEST(SbdbConvert, BrokenOrIncompleteDataIsRefusedWithNothingWritten)
{
    const QByteArray good = Fixture("sbdb_comets.json");
    QByteArray nullE = good;
    nullE.replace("\"0.967142908462304\"", "null");
    QByteArray textE = good;
    textE.replace("\"0.967142908462304\"", "\"n/a\"");
    QByteArray noE = good;
    noE.replace("\"e\",", "\"ecc\",");
    QByteArray wrongCount = good;
    wrongCount.replace("\"count\":3", "\"count\":4");
    QByteArray shortRow = good;
    shortRow.replace(",\"HTC\"]", "]");
    // Perihelion times whose year does not fit the four-digit date field.
    QByteArray farFuture = good;
    farFuture.replace("\"2446467.395317050925\"", "\"6.3e11\"");
    QByteArray farPast = good;
    farPast.replace("\"2446467.395317050925\"", "-1e300");
    QByteArray blankName = good;
    blankName.replace("\"    1P/Halley\"", "\"   \"");
    QByteArray nullName = good;
    nullName.replace("\"    1P/Halley\"", "null");
    const std::pair<const char *, QByteArray> cases[] = {
        {"truncated", good.left(good.size() / 2)},
        {"null e", nullE},
        {"text e", textE},
        {"no e field", noE},
        {"count mismatch", wrongCount},
        {"short row", shortRow},
        {"tp far in the future", farFuture},
        {"tp far in the past", farPast},
        {"blank full_name", blankName},
        {"null full_name", nullName},
        {"no data", "{\"fields\":[\"full_name\"]}"},
        {"html", "<html><body>503 Service Unavailable</body></html>"},
        {"empty", ""},
        {"no bodies",
         "{\"fields\":[\"full_name\",\"epoch\",\"e\",\"a\",\"i\",\"om\",\"w\",\"ma\"],"
         "\"data\":[]}"},
        {"short csv record",
         EncodeCp932("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                     "\"MBA\",\"1 Ceres\",2459800.5,2.5,0.07\r\n")},
    };
    for (const auto &[what, input] : cases) {
        SCOPED_TRACE(what);
        QByteArray out = "untouched";
        QString error;
        EXPECT_FALSE(ConvertToCatalogue(input, out, error));
        EXPECT_EQ(out, "untouched");
        EXPECT_TRUE(error.startsWith("軌道要素データ")) << error.toStdString();
    }
}

TEST(SbdbConvert, IncompleteBodiesCanBeLeftOutOnRequest)
{
    QByteArray json = Fixture("sbdb_asteroids.json");
    json.replace("\"25.24718971218841\"", "null");  // Pluto's mean anomaly
    SbdbRecords records;
    QString error;
    EXPECT_FALSE(SbdbToRecords(json, records, error));
    EXPECT_TRUE(error.contains("134340 Pluto")) << error.toStdString();
    EXPECT_TRUE(records.lines.isEmpty());
    ASSERT_TRUE(SbdbToRecords(json, records, error, true)) << error.toStdString();
    EXPECT_EQ(records.lines.size(), 3);
    EXPECT_EQ(records.skipped, QStringList{"134340 Pluto (ma なし)"});
}

// The shipped catalogue is already in the program's own form, so a
// conversion leaves it byte for byte.
TEST(SbdbConvert, ReadyCatalogueInTheProgramsFormIsKeptAsItIs)
{
    QFile shipped(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    QByteArray out;
    QString error;
    int records = 0;
    ASSERT_TRUE(ConvertToCatalogue(bytes, out, error, &records)) << error.toStdString();
    EXPECT_EQ(out, bytes);
    EXPECT_GT(records, 8000);
}

// The shipped catalogue reads completely and holds the well-known bodies.
TEST(ShippedCatalogue, HoldsTheWellKnownBodies)
{
    ResetState();
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(PLAVORIA_SOURCE_DIR "/data/ast_com.csv", error)) << error.toStdString();
    EXPECT_GT(ElementCatalogue.count, 8000);
    QStringList wanted = {"1 Ceres", "4 Vesta", "134340 Pluto", "136199 Eris", "1P/Halley"};
    for (int n = 1; n <= ElementCatalogue.count; ++n) wanted.removeAll(ElementCatalogue.name[size_t(n)]);
    EXPECT_TRUE(wanted.isEmpty()) << wanted.join(", ").toStdString();
}

}  // namespace

// Converted from a file as it is read, an answer gives the same catalogue
// as converted whole, whatever the order of its members, and its errors
// alike; nothing of a refused answer counts.
TEST(SbdbConvert, AnAnswerConvertedAsItIsReadGivesTheSameCatalogue)
{
    TempWorkDir dir;
    auto streamed = [&](const QByteArray &input, QByteArray &out, QString &error) {
        dir.write("answer", input);
        out.clear();
        return ConvertFileToCatalogue(
            dir.file("answer"),
            [&](const QByteArray &b) {
                out += b;
                return true;
            },
            error);
    };
    for (const char *name : {"sbdb_asteroids.json", "sbdb_comets.json"}) {
        SCOPED_TRACE(name);
        const QByteArray json = Fixture(name);
        QByteArray whole, piecewise;
        QString error;
        ASSERT_TRUE(ConvertToCatalogue(json, whole, error)) << error.toStdString();
        ASSERT_TRUE(streamed(json, piecewise, error)) << error.toStdString();
        EXPECT_EQ(piecewise, whole);
        // "data" before "fields", blanks between the tokens.
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const QByteArray reordered = "{ \"data\" :\n" + QJsonDocument(o.value("data").toArray()).toJson() +
            " , \"count\": \"" + QByteArray::number(o.value("data").toArray().size()) +
            "\", \"fields\":" + QJsonDocument(o.value("fields").toArray()).toJson(QJsonDocument::Compact) + "}";
        ASSERT_TRUE(streamed(reordered, piecewise, error)) << error.toStdString();
        EXPECT_EQ(piecewise, whole);
    }
    const QByteArray good = Fixture("sbdb_comets.json");
    QByteArray miscounted = good;
    miscounted.replace("\"count\":", "\"count\":1");
    // A member passed over is JSON all the same (a key without its colon).
    QByteArray brokenOther = good;
    brokenOther.replace("\"version\":\"1.0\"", "\"version\"\"1.0\"");
    ASSERT_NE(brokenOther, good);
    for (const QByteArray &bad :
         {good.left(good.size() - 40), miscounted, brokenOther, QByteArray("{\"fields\":[\"full_name\"]}"),
          QByteArray("{\"data\":[[\"x\"]],\"fields\":[\"full_name\"]}"), QByteArray("{")}) {
        SCOPED_TRACE(bad.left(60).toStdString());
        QByteArray out;
        QString error;
        EXPECT_FALSE(streamed(bad, out, error));
        EXPECT_TRUE(error.startsWith("軌道要素データ")) << error.toStdString();
    }
}

// A ready catalogue converted from a file as it is read gives the same
// bytes, count, summary and refusals as converted whole, whatever its
// encoding, its line ends or where the pieces of the reading fall (a
// character across them); a put that fails stops it without a message.
TEST(SbdbConvert, AReadyCatalogueConvertedAsItIsReadGivesTheSameCatalogue)
{
    TempWorkDir dir;
    struct Result {
        bool ok = false;
        QByteArray out;
        QString error, leftOut;
        int records = -1;
    };
    auto streamed = [&](const QByteArray &input, int putLimit = -1) {
        dir.write("answer", input);
        Result r;
        int puts = 0;
        r.ok = ConvertFileToCatalogue(
            dir.file("answer"),
            [&](const QByteArray &b) {
                if (putLimit >= 0 && puts++ >= putLimit) return false;
                r.out += b;
                return true;
            },
            r.error, &r.records, &r.leftOut);
        return r;
    };
    auto whole = [](const QByteArray &input) {
        Result r;
        r.ok = ConvertToCatalogue(input, r.out, r.error, &r.records, &r.leftOut);
        return r;
    };

    const QString headers =
        QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n\"出典\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n");
    const QString tail = QStringLiteral("\",2459800.5,2.5,0.1,10,20,30,0,0,2.8,4.6,100\r\n");
    QString good = headers;
    for (const QString &name : {QStringLiteral("1 Ceres"), QStringLiteral("ケレス"), QStringLiteral("=1+1"),
                                QStringLiteral("a, \"b\""), QStringLiteral(" 冥王星 ")})
        good +=
            QStringLiteral("\"MBA\",\"") + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + tail;
    QString badNames = good;
    for (const QString &name : {QString(), QStringLiteral("  "), QStringLiteral("esc\x1b[2J"), QStringLiteral("bell\a"),
                                QString(1001, u'n'), QStringLiteral("line\r\nend")})
        badNames += QStringLiteral("\"MBA\",\"") + name + tail;
    const QByteArray cp932 = EncodeCp932(good);
    const QByteArray utf8 = good.toUtf8();
    // Many bodies with names beyond ASCII, so that pieces of a megabyte end
    // inside a character (and, as CP932, inside a double-byte one).
    QString large = headers;
    for (int n = 1; n <= 30000; ++n)
        large += QStringLiteral("\"MBA\",\"%1 小惑星の名前%1\",2459800.5,2.5,0.1,10,20,%2,0,0,2.8,4.6,100\r\n")
                     .arg(n)
                     .arg(n % 360);
    // Blanks before the first record move the first megabyte's end into a
    // character.
    QByteArray largeUtf8 = large.toUtf8();
    const qsizetype mib = qsizetype(1) << 20;
    qsizetype blanks = 0;
    while ((static_cast<unsigned char>(largeUtf8[mib - blanks]) & 0xC0) != 0x80) ++blanks;
    largeUtf8.prepend(QByteArray(blanks, ' '));
    large.prepend(QString(blanks, u' '));

    const std::pair<const char *, QByteArray> cases[] = {
        {"CP932", cp932},
        {"UTF-8", utf8},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8},
        {"LF line ends", QByteArray(cp932).replace("\r\n", "\n")},
        {"blank lines first", "\r\n\r\n  " + cp932},
        {"bad names", EncodeCp932(badNames)},
        {"bad names, UTF-8", badNames.toUtf8()},
        {"cut inside the last number", cp932.left(cp932.size() - 3)},
        {"cut inside a record", cp932.left(cp932.size() - 30)},
        {"UTF-8 cut inside a character", utf8.left(utf8.lastIndexOf("星") + 1)},
        {"invalid UTF-8 taken as CP932", utf8 + "\"MBA\",\"\xff\xfe" + tail.toUtf8()},
        {"a number that is none",
         EncodeCp932(good + QStringLiteral("\"MBA\",\"x\",2459800.5,2.5,0.1,ten,20,30,0,0,2.8,4.6,100\r\n"))},
        {"only headers", EncodeCp932(headers)},
        {"one header", EncodeCp932(headers.left(headers.indexOf(u'\n') + 1))},
        {"blanks only", " \r\n\t"},
        {"html", "<html>503</html>"},
        {"a JSON array", " [1,2]"},
        // What the data begin with decides their kind, however far the next
        // piece of the file would say otherwise.
        {"a NUL first, a brace a megabyte on", QByteArray(1, '\0') + QByteArray(1 << 20, ' ') + "{\"fields\":[]}"},
        {"a quote left open", cp932 + "\"MBA\",\"" + QByteArray(3 << 20, 'x')},
        {"a field of a megabyte", cp932 + "\"MBA\",\"" + QByteArray(1 << 20, 'x') + tail.toLatin1()},
        {"large, UTF-8", largeUtf8},
        {"large, CP932", EncodeCp932(large)},
    };
    for (const auto &[what, input] : cases) {
        SCOPED_TRACE(what);
        const Result w = whole(input);
        const Result s = streamed(input);
        EXPECT_EQ(s.ok, w.ok);
        EXPECT_EQ(s.error, w.error);
        if (QByteArray(what).startsWith("a quote") || QByteArray(what).startsWith("a field")) {
            EXPECT_TRUE(w.error.endsWith("8 行目の 2 番目の項目が長すぎます（1048576 バイトまで）。"))
                << w.error.toStdString();
        }
        if (!w.ok) continue;
        EXPECT_TRUE(s.out == w.out) << "streamed " << s.out.size() << " bytes, whole " << w.out.size();
        EXPECT_EQ(s.records, w.records);
        EXPECT_EQ(s.leftOut, w.leftOut);
        QString readError;
        EXPECT_TRUE(ReadElementCatalogueBytes(s.out, readError)) << readError.toStdString();
    }
    EXPECT_EQ(whole(EncodeCp932(badNames)).records, 6);  // a line end in a name becomes a blank

    // Writing fails after the headers: stopped, with no message of its own.
    const Result failed = streamed(cp932, 2);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.isEmpty()) << failed.error.toStdString();
}
