// The close-approach finder from a shell: the real program, no display,
// CSV on standard output; every bad input refused with status 2 and
// nothing on standard output.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/approachcli.h"
#include "core/cmdline.h"
#include "testutil.h"

#include <sys/stat.h>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs the program (the build's, or another copy) without a display, in a
// fresh working folder, with any further environment variables.
Outcome Plavorix(const QStringList &args, const QString &path = QStringLiteral(PLAVORIA_WORKDIR "/plavorix"),
                 const QStringList &extraEnv = {})
{
    QTemporaryDir work;
    QProcess program;
    program.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    for (const QString &e : extraEnv) env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    program.setProcessEnvironment(env);
    program.start(path, args);
    Outcome r;
    if (!program.waitForFinished(TestTimeLimitMs())) return r;
    r.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    r.out = program.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(program.readAllStandardError());
    return r;
}

// The command line is answered by the program alone: the window toolkit is
// never loaded for it (the loader's own report lists every library it
// loads), and a window part that cannot be loaded only stops a start that
// asks for windows, with a message naming it.
TEST(ApproachesCommand, AnsweredWithoutLoadingTheWindows)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("plavorix"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), program));
    QFile broken(folder.filePath(QStringLiteral("plavorix-window.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    auto run = [&](const QStringList &args, bool listLibraries) {
        return Plavorix(args, program, listLibraries ? QStringList{QStringLiteral("LD_DEBUG=libs")} : QStringList{});
    };
    const Outcome found = run({"--approaches", "地球,火星", "--from", "2026-01-01", "--to", "2030-12-31"}, true);
    ASSERT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_TRUE(found.out.startsWith("天体A,天体B,"));
    EXPECT_TRUE(found.err.contains(QStringLiteral("libQt6Core")));  // the report is there
    for (const char *toolkit : {"libQt6Gui", "libQt6Widgets", "plavorix-window"})
        EXPECT_FALSE(found.err.contains(QLatin1String(toolkit))) << toolkit;
    for (const QStringList &args : {QStringList{"--version"}, QStringList{"--help"}}) {
        const Outcome r = run(args, false);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty());
    }
    EXPECT_EQ(run({"--no-such-option"}, false).status, 2);
    const Outcome windows = run({}, false);
    EXPECT_EQ(windows.status, 1);
    EXPECT_TRUE(windows.err.contains(QStringLiteral("plavorix-window.so"))) << windows.err.toStdString();
    EXPECT_TRUE(windows.out.isEmpty());
}

TEST(ApproachesCommand, EarthAndMarsThisCentury)
{
    const Outcome r = Plavorix({"--approaches", "地球,Mars", "--from", "2000-01-01", "--to", "2100-12-31"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("天体A,天体B,日時(日本時間),距離(AU),距離(km),計算,元期からの年数"));
    EXPECT_NEAR(lines.size() - 1, 47, 1);
    // The 2003 approach, in Japan time, the planets named as the main window names them.
    const QStringList hit = lines.filter(QStringLiteral("2003-08-27"));
    ASSERT_EQ(hit.size(), 1);
    const QStringList f = hit[0].split(u',');
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0], QStringLiteral("地球"));
    EXPECT_EQ(f[1], QStringLiteral("火星"));
    EXPECT_TRUE(f[2].contains(QRegularExpression(QStringLiteral("^2003-08-27 \\d\\d:\\d\\d$"))));
    EXPECT_NEAR(f[3].toDouble(), 0.373, 0.0005);
    EXPECT_NEAR(f[4].toDouble(), f[3].toDouble() * 149597871, 100);  // AU given to 6 decimals
    EXPECT_EQ(f[5], QStringLiteral("二体"));
    EXPECT_EQ(f[6], QString());  // two planets: no element epoch
}

TEST(ApproachesCommand, CatalogueBodiesNearTheEarth)
{
    const Outcome r =
        Plavorix({"--approaches", "Earth,@catalogue", "--from", "2050-01-01", "--to", "2060-12-31", "--within", "0.2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList eros = QString::fromUtf8(r.out).split(u'\n').filter(QStringLiteral(",433 Eros,"));
    ASSERT_FALSE(eros.isEmpty()) << r.out.left(400).toStdString();
    EXPECT_TRUE(eros.join(u'|').contains(QRegularExpression(QStringLiteral("2056-01-2[45]"))));

    // A catalogue body by its exact name against a planet.
    const Outcome pair = Plavorix({"--approaches", "433 Eros,地球", "--from", "2056-01-01", "--to", "2056-02-28"});
    ASSERT_EQ(pair.status, 0) << pair.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(pair.out).contains(QStringLiteral("433 Eros,地球,2056-01-2")));
}

TEST(ApproachesCommand, BadInputIsRefusedWithNothingWritten)
{
    const struct {
        QStringList args;
        const char *says;
    } cases[] = {
        {{"--approaches", "地球,Vulcan", "--from", "2000-01-01", "--to", "2001-01-01"}, "Vulcan"},
        {{"--approaches", "地球", "--from", "2000-01-01", "--to", "2001-01-01"}, "天体A,天体B"},
        {{"--approaches", "地球,火星", "--from", "2001-01-01", "--to", "2000-01-01"}, "--from"},
        {{"--approaches", "地球,火星", "--from", "2000-01-01", "--to", "2001-01-01", "--within", "-0.1"}, "--within"},
        {{"--approaches", "地球,火星", "--from", "2000-02-30", "--to", "2001-01-01"}, "--from"},
        {{"--approaches", "地球,火星", "--from", "2000/01/01", "--to", "2001-01-01"}, "--from"},
        {{"--approaches", "地球,火星", "--from", "2000-01-01"}, "--to"},
        {{"--approaches", "地球,火星", "--from", "2000-01-01", "--to", "5001-01-01"}, "--to"},
        {{"--approaches", "@catalogue,@catalogue", "--from", "2000-01-01", "--to", "2001-01-01"}, "@catalogue"},
        {{"--approaches", "地球,Earth", "--from", "2000-01-01", "--to", "2001-01-01"}, "同じ天体"},
        {{"--approaches", "地球,火星", "--from", "2000-01-01", "--to"}, "--to の後に値がありません"},
        {{"--approaches", QString(65000, u','), "--from", "2000-01-01", "--to", "2001-01-01"}, "区切り"},
    };
    for (const auto &c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        const Outcome r = Plavorix(c.args);
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("plavorix: "))) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << what << ": " << r.err.toStdString();
    }
}

// What --help states of the defaults, through the command itself: with
// @catalogue, --within is 0.05 AU when left out; a pair without --within
// gets every approach. Dates are Japan time in any zone the machine has.
TEST(ApproachesCommandAnyZone, DefaultsAsTheHelpStatesThem)
{
    const QStringList catalogue{QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv")};
    auto run = [&](QStringList args) {
        args.prepend(QStringLiteral("plavorix"));
        QByteArray out;
        QString err;
        const int status = RunApproachesCommand(args, catalogue, out, err);
        EXPECT_EQ(status, 0) << err.toStdString();
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList span{"--from", "2056-01-01", "--to", "2056-02-28"};
    const QStringList byDefault = run(QStringList{"--approaches", "Earth,@catalogue"} + span);
    const QStringList explicitBound = run(QStringList{"--approaches", "Earth,@catalogue", "--within", "0.05"} + span);
    const QStringList wider = run(QStringList{"--approaches", "Earth,@catalogue", "--within", "0.2"} + span);
    EXPECT_EQ(byDefault, explicitBound);
    for (qsizetype n = 1; n < byDefault.size(); ++n)
        EXPECT_LE(byDefault[n].split(u',')[3].toDouble(), 0.05) << byDefault[n].toStdString();
    // Eros at 0.149 AU is within 0.2 but not within the default.
    EXPECT_TRUE(byDefault.filter(QStringLiteral(",433 Eros,")).isEmpty());
    const QStringList eros = wider.filter(QStringLiteral(",433 Eros,"));
    ASSERT_EQ(eros.size(), 1) << wider.join(u'\n').left(600).toStdString();
    // 2056-01-25 09:24 UT is 18:24 Japan time.
    EXPECT_TRUE(eros[0].contains(QStringLiteral(",2056-01-25 18:2"))) << eros[0].toStdString();

    // A pair without --within: every approach, however far.
    const QStringList pair = run({"--approaches", "地球,火星", "--from", "2000-01-01", "--to", "2100-12-31"});
    const QStringList bounded =
        run({"--approaches", "地球,火星", "--from", "2000-01-01", "--to", "2100-12-31", "--within", "100"});
    EXPECT_EQ(pair, bounded);
    EXPECT_NEAR(pair.size() - 1, 47, 1);
}

// A shell user's expectations: --utc writes Universal Time and says so; a
// failed write to standard output ends with status 1 and a word on
// standard error, never 0.
TEST(ApproachesCommand, UniversalTimeAndFailedWrites)
{
    const QStringList args = {"--approaches", "地球,火星", "--from", "2003-08-01", "--to", "2003-09-30"};
    const Outcome local = Plavorix(args);
    const Outcome utc = Plavorix(args + QStringList{"--utc"});
    ASSERT_EQ(local.status, 0);
    ASSERT_EQ(utc.status, 0);
    const QStringList l = QString::fromUtf8(local.out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList u = QString::fromUtf8(utc.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 2);
    ASSERT_EQ(u.size(), 2);
    EXPECT_TRUE(u[0].contains(QStringLiteral("日時(UTC)")));
    const QString form = QStringLiteral("yyyy-MM-dd HH:mm");
    const QDateTime japan = QDateTime::fromString(l[1].section(u',', 2, 2), form);
    const QDateTime universal = QDateTime::fromString(u[1].section(u',', 2, 2), form);
    ASSERT_TRUE(japan.isValid() && universal.isValid());
    EXPECT_EQ(universal.secsTo(japan), 9 * 3600);
    EXPECT_EQ(l[1].section(u',', 3), u[1].section(u',', 3));

    QTemporaryDir work;
    QProcess program;
    program.setWorkingDirectory(work.path());
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), args);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("標準出力")));
}

// Called twice in one process (as the tests call it), the search answers
// alike, whatever was read or emptied in between.
TEST(ApproachesCommand, TwiceInOneProcessAnswersAlike)
{
    const QStringList args = {"plavorix",   "--approaches", "433 Eros,地球", "--from",
                              "2056-01-01", "--to",         "2056-02-28"};
    const QStringList catalogues = {QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv")};
    QByteArray first, second;
    QString err;
    ASSERT_EQ(RunApproachesCommand(args, catalogues, first, err), 0) << err.toStdString();
    ASSERT_EQ(RunApproachesCommand(args, catalogues, second, err), 0) << err.toStdString();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.contains("433 Eros"));
}

TEST(ApproachesCommand, HelpDocumentsIt)
{
    const CommandLineResult r = ParseCommandLine({QStringLiteral("plavorix"), QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("--approaches A,B --from YYYY-MM-DD --to YYYY-MM-DD [--within AU]")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("@catalogue")));
}

}  // namespace

namespace {

// What comes from outside reaches neither the terminal nor a spreadsheet
// raw: a FIFO in the catalogue's place is named for what it is, control
// characters in a name are written out on standard error and in the CSV,
// and a name a spreadsheet would run gets a leading '.
TEST(ApproachesCommand, OutsideTextIsShownSafely)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("ast_com.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList pair = {"plavorix",   "--approaches", "Earth,=evil\x1b[2J", "--from",
                              "2026-01-01", "--to",         "2028-12-31"};
    QByteArray out;
    QString err;
    EXPECT_EQ(RunApproachesCommand(pair, {fifo}, out, err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("は通常のファイルではありません"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("見つかりません"))) << err.toStdString();

    const QString file = dir.filePath(QStringLiteral("catalogue.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "\"k\",\"n\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
        "\"MBA\",\"=evil\x1b[2J\",2459800.5,1.13,0.22,10.8,178.9,304.3,0,0,1.458,1.76,100\r\n");
    f.close();
    ASSERT_EQ(RunApproachesCommand(pair, {file}, out, err), 0) << err.toStdString();
    const QString csv = QString::fromUtf8(out);
    EXPECT_TRUE(csv.contains(QStringLiteral("\n地球,'=evil\\x1B[2J,"))) << csv.left(300).toStdString();
    EXPECT_EQ(RunApproachesCommand(
                  {"plavorix", "--approaches", "Earth,no\x07such", "--from", "2026-01-01", "--to", "2028-12-31"},
                  {file}, out, err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("no\\x07such"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QChar(7)));
    EXPECT_FALSE(csv.contains(QChar(0x1b)));
}

}  // namespace

namespace {

// A catalogue cut while it was written (its last line without a line end):
// the command answers from the whole lines and says on standard error which
// file was cut and which record it read last, as the window's box does; a
// name on the cut line is not found, and the refusal says the same.
TEST(ApproachesCommand, ACutCatalogueAnswersFromItsWholeLinesAndSaysSo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ast_com.csv"));
    const QByteArray whole =
        "\"k\",\"n\",0,0,0,0,0,0,0,0,0,0,0\r\n\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
        "\"AMO\",\"433 Eros\x1b\",2459800.5,1.133372529087914,0.2227328427416296,10.82795835269297,"
        "178.9325148860407,304.2910556026917,0,0,1.4581505451557,1.76080697174514,358.8212586092838\r\n";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(whole + "\"MBA\",\"3 Juno\",2459800.5,1.984724465915206,0.256775023053242,12.99");
    f.close();
    const QString said = QStringLiteral("plavorix: ") + QDir::toNativeSeparators(file) +
        QStringLiteral(" は途中で切れているようです（最後の行が改行で終わっていません）。\n"
                       "最後の行は読み込みませんでした。最後に読み込んだ天体は 1 件目の「433 Eros\\x1B」です。\n");

    const QStringList found = {"plavorix",   "--approaches", "433 Eros,地球", "--from",
                               "2056-01-01", "--to",         "2056-02-28"};
    QByteArray out;
    QString err;
    ASSERT_EQ(RunApproachesCommand(found, {file}, out, err), 0) << err.toStdString();
    EXPECT_TRUE(err.startsWith(said)) << err.toStdString();
    EXPECT_FALSE(err.contains(QChar(0x1b)));
    EXPECT_TRUE(out.contains("433 Eros\\x1B,地球")) << out.left(300).toStdString();
    EXPECT_GE(QString::fromUtf8(out).count(u'\n'), 2) << out.toStdString();

    const QStringList onCutLine = {"plavorix",   "--approaches", "3 Juno,地球", "--from",
                                   "2056-01-01", "--to",         "2056-02-28"};
    EXPECT_EQ(RunApproachesCommand(onCutLine, {file}, out, err), 2);
    EXPECT_TRUE(err.startsWith(said)) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("天体「3 Juno」は惑星名にも ast_com.csv にもありません。")))
        << err.toStdString();
    EXPECT_TRUE(out.isEmpty());

    // The file is left as it is; whole, it is read without a word.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(whole);
    f.close();
    ASSERT_EQ(RunApproachesCommand(found, {file}, out, err), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("途中で切れて"))) << err.toStdString();
}

}  // namespace
