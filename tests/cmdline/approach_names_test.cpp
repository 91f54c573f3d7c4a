// Bodies named on the command line as people type them: the best-ranked
// body is taken and named on standard error, an ambiguous or unknown name is
// refused with the candidates, and the Sun gives a body's perihelia.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/approachcli.h"

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome Approaches(const QString &pair, const QString &from, const QString &to)
{
    const QStringList args = {"plavorix", "--approaches", pair, "--from", from, "--to", to};
    Outcome r;
    QByteArray out;
    r.status = RunApproachesCommand(args, {QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv")}, out, r.err);
    r.out = QString::fromUtf8(out);
    return r;
}

TEST(ApproachNames, TypedNamesReachTheBodyMeant)
{
    const struct {
        const char *pair;
        const char *body;  // as the CSV names it
        const char *note;  // on standard error; empty: nothing
    } cases[] = {
        {"433 Eros,地球", "433 Eros", ""},  // the exact name, as before
        {"eros,地球", "433 Eros", "eros → 433 Eros"},
        {"433,Earth", "433 Eros", "433 → 433 Eros"},
        {"vesta,火星", "4 Vesta", "vesta → 4 Vesta"},
        {"Vesta,火星", "4 Vesta", "Vesta → 4 Vesta"},
        {"1p/halley,地球", "1P/Halley", "1p/halley → 1P/Halley"},
        {"halley,地球", "1P/Halley", "halley → 1P/Halley"},
        {"冥王星,地球", "134340 Pluto", "冥王星 → 134340 Pluto"},
        {"ケレス,jupiter", "1 Ceres", "ケレス → 1 Ceres"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pair);
        const Outcome r = Approaches(QString::fromUtf8(c.pair), "2030-01-01", "2040-12-31");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.body) + u',')) << lines[1].toStdString();
        EXPECT_EQ(r.err, *c.note ? QString::fromUtf8(c.note) + u'\n' : QString());
    }
}

TEST(ApproachNames, AmbiguousAndUnknownNamesAreRefusedWithCandidates)
{
    Outcome r = Approaches(QStringLiteral("tempel,地球"), "2030-01-01", "2031-01-01");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("複数"))) << r.err.toStdString();
    for (const char *name : {"C/1863 V1 (Tempel)", "C/1864 N1 (Tempel)", "C/1871 V1 (Tempel)", "C/1877 T1 (Tempel)"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(r.err.contains(QStringLiteral("9P/Tempel 1")));  // ranks behind those

    r = Approaches(QStringLiteral("地球,vestta"), "2030-01-01", "2031-01-01");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("vestta")));
    // The nearest names stand on a line of their own, under the reason.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("ありません。\nもしかして: ([^\n]*)\n")).match(r.err);
    ASSERT_TRUE(m.hasMatch()) << r.err.toStdString();
    const QStringList near = m.captured(1).split(QStringLiteral("、"));
    EXPECT_EQ(near.front(), QStringLiteral("4 Vesta"));
    EXPECT_LE(near.size(), 5);

    r = Approaches(QStringLiteral("地球,Vulcan"), "2030-01-01", "2031-01-01");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Vulcan")));
}

TEST(ApproachNames, TheSunGivesPerihelionPassages)
{
    // 1P/Halley passes perihelion once in 2061 (July, at about 0.59 AU);
    // the Earth every January.
    for (const char *sun : {"太陽", "Sun", "sun"}) {
        SCOPED_TRACE(sun);
        const Outcome r = Approaches(QString::fromUtf8(sun) + QStringLiteral(",halley"), "2055-01-01", "2066-12-31");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
        const QStringList f = lines[1].split(u',');
        ASSERT_EQ(f.size(), 7);  // with the model and the years from the epoch
        EXPECT_EQ(f[0], QStringLiteral("太陽"));
        EXPECT_EQ(f[1], QStringLiteral("1P/Halley"));
        EXPECT_TRUE(f[2].startsWith(QStringLiteral("2061-0"))) << f[2].toStdString();
        EXPECT_NEAR(f[3].toDouble(), 0.59, 0.02);
    }
    const Outcome earth = Approaches(QStringLiteral("地球,Sun"), "2030-01-01", "2032-12-31");
    ASSERT_EQ(earth.status, 0) << earth.err.toStdString();
    const QStringList lines = earth.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(lines[k].contains(QStringLiteral("-01-0"))) << lines[k].toStdString();

    EXPECT_EQ(Approaches(QStringLiteral("Sun,太陽"), "2030-01-01", "2031-01-01").status, 2);
}

}  // namespace
