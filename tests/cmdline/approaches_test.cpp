// The close-approach finder from a shell: the real program, no display,
// CSV on standard output; every bad input refused with status 2 and
// nothing on standard output.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/approachcli.h"
#include "core/cmdline.h"

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QString err;
};

Outcome Plavorix(const QStringList &args)
{
    QTemporaryDir work;
    QProcess program;
    program.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), args);
    Outcome r;
    if (!program.waitForFinished(60000)) return r;
    r.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    r.out = program.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(program.readAllStandardError());
    return r;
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
