// The run model's positions against an independent ephemeris of the eight
// planets, 1950–2050 (tests/fixtures/planets-ecliptic-j2000.csv).
#include <gtest/gtest.h>

#include "core/run.h"
#include "core/state.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace {

struct PlanetBound {
    const char *name;
    double direction_deg;  // largest difference of direction seen from the Sun
    double distance_au;    // largest difference of distance from the Sun
};

// The largest differences fixed mean elements of 2010 can show against the
// ephemeris (measured over 1900–2100). Each check allows twice that plus
// 0.05° and 0.005 AU: a sanity bound that any swapped axis, wrong sign, unit
// or epoch exceeds, not a test of the orbit rules.
constexpr double kFactor = 2, kDirectionSlackDeg = 0.05, kDistanceSlackAu = 0.005;
const PlanetBound kBounds[9] = {
    {"", 0, 0},
    {"Mercury", 2.35, 0.0023},
    {"Venus", 0.13, 0.0001},
    {"Earth", 0.02, 0.0002},
    {"Mars", 0.14, 0.0014},
    {"Jupiter", 0.35, 0.0068},
    {"Saturn", 0.67, 0.0443},
    {"Uranus", 1.00, 0.0597},
    {"Neptune", 0.62, 0.0627},
};

double Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

TEST(ReferencePositions, EveryPlanetWithinItsBoundFrom1950To2050)
{
    PrepareModel();
    QFile file(QStringLiteral(PLAVORIA_SOURCE_DIR "/tests/fixtures/planets-ecliptic-j2000.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    file.readLine();  // header
    int rows[9] = {};
    double worst_deg[9] = {}, worst_au[9] = {};
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine()).trimmed().split(u',');
        if (f.size() != 6) continue;
        const double jd = f[0].toDouble();
        const int k = f[1].toInt();
        ASSERT_TRUE(k >= 1 && k <= 8) << f.join(u',').toStdString();
        // The file's X (equinox), Y, Z (pole) are the program's z, x, y.
        const double ref[3] = {f[4].toDouble(), f[5].toDouble(), f[3].toDouble()};
        double pos[3];
        PositionAt(ElementsOf(k), jd, pos);
        const double cosine = (pos[0] * ref[0] + pos[1] * ref[1] + pos[2] * ref[2]) / (Norm(pos) * Norm(ref));
        const double deg = std::acos(std::min(1.0, cosine)) * 180 / PI;
        worst_deg[k] = std::max(worst_deg[k], deg);
        worst_au[k] = std::max(worst_au[k], std::fabs(Norm(pos) - Norm(ref)));
        ++rows[k];
    }
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(kBounds[k].name);
        EXPECT_EQ(rows[k], 101) << "one row a year, 1950-2050";
        EXPECT_LE(worst_deg[k], kFactor * kBounds[k].direction_deg + kDirectionSlackDeg);
        EXPECT_LE(worst_au[k], kFactor * kBounds[k].distance_au + kDistanceSlackAu);
    }
}

// The position function is the tick's own arithmetic: a run advanced to an
// instant puts every planet where PositionAt does.
TEST(ReferencePositions, AdvancingTheRunPutsThePlanetsWherePositionAtDoes)
{
    PrepareModel();
    const double jd = 2461000.25;
    RunModel::get().advanceTo(jd);
    for (int k = 1; k <= 8; ++k) {
        double pos[3];
        PositionAt(ElementsOf(k), jd, pos);
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(BodyTable.helio_au[r + 1][k], pos[r], 1e-12) << k;
    }
}
