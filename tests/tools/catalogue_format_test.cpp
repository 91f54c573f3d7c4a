// The element download installs ast_com.csv in the program's own form,
// Shift_JIS (CP932) with CR LF, whatever the encoding and line ends of the
// data it fetched.
#include <gtest/gtest.h>

#include "core/datafiles.h"
#include "tools/common/fetch.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const char *const kHeaders =
    "\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\n"
    "\"出典\",\"手入力\",0,0,0,0,0,0,0,0,0,0,0\n";
// Two usable bodies with Japanese names, one whose name holds a character
// that CP932 lacks, and one on an open orbit.
const char *const kRecords =
    "\"MBA\",\"1 ケレス\",2459800.5,2.549,0.0786,10.59,73.53,80.27,0,0,2.767,4.602,334.3\n"
    "\"TNO\",\"134340 冥王星（めいおうせい）\",2454000.5,29.57,0.2502,17.09,112.6,110.4,0,0,39.45,247.7,25.25\n"
    "\"MBA\",\"1931 Čapek\",2459800.5,2.1,0.1,5,6,7,0,0,2.4,3.7,8\n"
    "\"HYP\",\"C/2017 U1\",2458080.5,0.255,1.2,122.7,241.8,24.6,20170909.5,0,0,0,0\n";

// The catalogue those bodies should become: CR LF, CP932, "?" for the
// missing character, the open orbit gone.
QByteArray Expected()
{
    QString text = QString::fromUtf8(kHeaders) + QString::fromUtf8(kRecords);
    text.remove(QRegularExpression(QStringLiteral("\"HYP\"[^\n]*\n")));
    text.replace(QStringLiteral("Č"), QStringLiteral("?"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return EncodeCp932(text);
}

QByteArray Install(const QByteArray &source, const char *name)
{
    TempWorkDir from;
    from.write(name, source);
    TempWorkDir to;
    QString error;
    int records = 0;
    QString leftOut;
    EXPECT_TRUE(FetchElements(from.file(name), to.path(), error, &records, FETCH_TIMEOUT_MS, &leftOut))
        << error.toStdString();
    QFile installed(to.file("ast_com.csv"));
    return installed.open(QIODevice::ReadOnly) ? installed.readAll() : QByteArray("<missing>");
}

TEST(CatalogueInstall, ReadyCatalogueIsInstalledAsCp932WithCrLf)
{
    const QByteArray utf8 = QByteArray(kHeaders) + kRecords;
    const QByteArray sjisCrLf = Expected();
    const std::pair<const char *, QByteArray> sources[] = {
        {"UTF-8, LF", utf8},
        {"UTF-8 with a byte order mark, CR LF", "\xEF\xBB\xBF" + QByteArray(utf8).replace("\n", "\r\n")},
        {"Shift_JIS, CR LF", sjisCrLf},
        {"Shift_JIS, LF", QByteArray(sjisCrLf).replace("\r\n", "\n")},
    };
    const QByteArray expected = Expected();
    ASSERT_TRUE(expected.contains("1 \x83\x50\x83\x8C\x83\x58")) << "ケレス in CP932";
    for (const auto &[what, source] : sources) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Install(source, "ast_com.csv"), expected);
    }

    // The program reads the names back as they were written.
    TempWorkDir dir;
    dir.write("ast_com.csv", expected);
    ResetState();
    QString error;
    ASSERT_TRUE(ReadElementCatalogue("ast_com.csv", error)) << error.toStdString();
    ASSERT_EQ(ElementCatalogue.count, 3);
    EXPECT_EQ(ElementCatalogue.name[1], QStringLiteral("1 ケレス"));
    EXPECT_EQ(ElementCatalogue.name[2], QStringLiteral("134340 冥王星（めいおうせい）"));
    EXPECT_EQ(ElementCatalogue.name[3], QStringLiteral("1931 ?apek"));
}

TEST(CatalogueInstall, SbdbJsonIsInstalledAsCp932WithCrLf)
{
    const QByteArray json =
        "{\"fields\":[\"full_name\",\"epoch\",\"e\",\"a\",\"q\",\"i\",\"om\",\"w\",\"ma\",\"per_y\",\"class\"],"
        "\"count\":2,\"data\":["
        "[\"     1 ケレス\",\"2459800.5\",\"0.0786\",\"2.767\",\"2.549\",\"10.59\",\"80.27\","
        "\"73.53\",\"334.3\",\"4.602\",\"MBA\"],"
        "[\"  1931 Čapek\",\"2459800.5\",\"0.1\",\"2.4\",\"2.1\",\"5\",\"7\",\"6\",\"8\",\"3.7\",\"MBA\"]]}";
    const QByteArray installed = Install(json, "elements.json");
    const QByteArray expected = EncodeCp932(
        QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                       "\"出典\",\"JPL Small-Body Database\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                       "\"MBA\",\"1 ケレス\",2459800.5,2.549,0.0786,10.59,73.53,80.27,0,0,2.767,4.602,334.3\r\n"
                       "\"MBA\",\"1931 ?apek\",2459800.5,2.1,0.1,5,6,7,0,0,2.4,3.7,8\r\n"));
    EXPECT_EQ(installed, expected);
}

}  // namespace
