// Sidereal time, star altitudes and azimuths, the star chart and the star
// table file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "core/calendar.h"
#include "core/sky.h"
#include "core/stars.h"
#include "core/state.h"

namespace {

const double kDeg = 4 * std::atan(1.0) / 180;

class Stars : public ::testing::Test {};

TEST_F(Stars, GreenwichSiderealTimeMatchesWorkedExamples)
{
    // 1987-04-10 0h UT: 13h 10m 46.3668s; 19h 21m UT the same day:
    // 8h 34m 57.0896s (worked examples of the standard formula).
    EXPECT_NEAR(GreenwichSiderealDeg(2446895.5), 197.693195, 1e-5);
    EXPECT_NEAR(GreenwichSiderealDeg(2446896.30625), 128.737873, 1e-5);
    EXPECT_NEAR(GreenwichSiderealDeg(2451545.0), 280.46061837, 1e-8);
}

TEST_F(Stars, VegaAndSiriusOverTokyo)
{
    // Tokyo 35.6895 N, 139.6917 E. Expected values worked by the spherical
    // triangle formulas sin h = sin φ sin δ + cos φ cos δ cos H and
    // tan A = sin H / (cos H sin φ − tan δ cos φ) (A from the south).
    struct Case {
        const char *star;
        double ra, dec;
        int y, m, d, h;  // UT
        double alt, az;
    };
    const Case cases[] = {
        {"Vega", 279.2347, 38.7837, 2025, 1, 1, 12, -7.61, 330.93},
        {"Vega", 279.2347, 38.7837, 2025, 8, 1, 11, 70.52, 73.62},
        {"Sirius", 101.2872, -16.7161, 2025, 1, 1, 12, 25.23, 136.89},
        {"Sirius", 101.2872, -16.7161, 2025, 8, 1, 11, -59.91, 302.22},
    };
    for (const Case &c : cases) {
        const double jd = GD2JD2(c.y, c.m, c.d, c.h, 0, 0, 0);
        double alt = 0, az = 0;
        HorizonCoords(c.ra, c.dec, 35.6895, 139.6917, jd, alt, az);
        EXPECT_NEAR(alt, c.alt, 0.05) << c.star << " " << c.m;
        EXPECT_NEAR(az, c.az, 0.05) << c.star << " " << c.m;
    }
}

// The real zenith of a place in the heliocentric ecliptic frame of the
// chart (x toward ecliptic longitude 90°, y the north ecliptic pole, z the
// equinox), for an obliquity eps_deg.
Vec3 EclipticFromEquatorial(const Vec3 &q, double eps_deg)
{
    const double e = eps_deg * kDeg;
    const double X = q.x, Y = q.y * std::cos(e) + q.z * std::sin(e), Z = -q.y * std::sin(e) + q.z * std::cos(e);
    return {Y, Z, X};
}

struct ChartCase {
    double lat, lon, jd;
};

const ChartCase kPlaces[] = {
    {35.6895, 139.6917, 2460677.0},
    {-33.9, 151.2, 2460888.9583},
    {51.5, -0.1, 2455000.25},
    {0.5, 10, 2451545.0},
};

// A 237-pixel chart for place p, with an obliquity of 23.45°: the local
// sidereal time (degrees), the zenith built from it, and the chart.
constexpr double kEps = 23.45, kChartPx = 237;
struct PlaceChart {
    double lst;
    Vec3 n;
    StarChart chart;
};
PlaceChart ChartFor(const ChartCase &p)
{
    const Vec3 pole{std::sin(kEps * kDeg), std::cos(kEps * kDeg), 0};
    const double lst = GreenwichSiderealDeg(p.jd) + p.lon;
    const Vec3 n = EclipticFromEquatorial(EquatorialUnit(lst, p.lat), kEps);
    return {lst, n, MakeStarChart(n, pole, p.lat, p.lon, p.jd, kChartPx, kChartPx)};
}

TEST_F(Stars, ChartAgreesWithTheBodyPlacement)
{
    // A direction placed as a body (through the chart's own turns) and as a
    // star (through its altitude and azimuth) lands on the same pixel, for
    // a zenith built from the same sidereal time and obliquity.
    const double eps = kEps, W = kChartPx, H = kChartPx;
    for (const ChartCase &p : kPlaces) {
        const PlaceChart pc = ChartFor(p);
        const Vec3 &n = pc.n;
        const StarChart &chart = pc.chart;
        int shown = 0;
        for (double ra = 0; ra < 360; ra += 37) {
            for (double dec = -80; dec <= 80; dec += 20) {
                const Vec3 q = EquatorialUnit(ra, dec);
                const SkyPosition body = SkyChartPosition(n, Vec3{}, EclipticFromEquatorial(q, eps), W, H);
                double x = -1, y = -1;
                const bool star = chart.Place(q, x, y);
                if (std::fabs(body.zenith_deg - 90) < 1e-6) continue;  // on the horizon
                ASSERT_EQ(star, body.visible) << p.lat << " " << ra << " " << dec;
                if (!star) continue;
                ++shown;
                EXPECT_NEAR(x, body.x, 1e-6);
                EXPECT_NEAR(y, body.y, 1e-6);
            }
        }
        EXPECT_GT(shown, 10);
    }
}

TEST_F(Stars, CompassPointsFollowTheChart)
{
    for (const ChartCase &p : kPlaces) {
        const PlaceChart pc = ChartFor(p);
        const double lst = pc.lst;
        const StarChart &chart = pc.chart;
        auto angle = [&](double x, double y) { return std::atan2(chart.cy - y, x - chart.cx) / kDeg; };
        auto turn = [](double a) { return std::remainder(a, 360.0); };
        double xn, yn, xe, ye, xs, ys;
        chart.HorizonPoint(0, 100, xn, yn);
        chart.HorizonPoint(90, 100, xe, ye);
        chart.HorizonPoint(180, 100, xs, ys);
        EXPECT_NEAR(std::hypot(xn - chart.cx, yn - chart.cy), 100, 1e-9);
        // Seen from below: east lies a quarter turn counter-clockwise from north.
        EXPECT_NEAR(turn(angle(xe, ye) - angle(xn, yn)), 90, 1e-6);
        EXPECT_NEAR(std::fabs(turn(angle(xs, ys) - angle(xn, yn))), 180, 1e-6);
        // The celestial pole above the horizon stands toward 北; below it,
        // the other pole toward 南.
        double x = 0, y = 0;
        const Vec3 up_pole{0, 0, p.lat >= 0 ? 1.0 : -1.0};
        ASSERT_TRUE(chart.Place(up_pole, x, y));
        const double toward = p.lat >= 0 ? angle(xn, yn) : angle(xs, ys);
        if (std::fabs(p.lat) > 1) {
            EXPECT_NEAR(turn(angle(x, y) - toward), 0, 1e-6);
        }
        // A star due east on the horizon sits on the east point of the rim.
        double alt = 1, az = 0;
        HorizonCoords(lst + 90, 0, p.lat, p.lon, p.jd, alt, az);
        EXPECT_NEAR(alt, 0, 1e-9);
        EXPECT_NEAR(az, 90, 1e-9);
        chart.HorizonPoint(90, chart.half_width, xe, ye);
        ASSERT_TRUE(chart.Place(EquatorialUnit(lst + 90, p.lat >= 0 ? 0.001 : -0.001), x, y));
        EXPECT_NEAR(x, xe, 0.01);
        EXPECT_NEAR(y, ye, 0.01);
    }
}

TEST_F(Stars, DegenerateZenithGivesFiniteChart)
{
    for (const Vec3 &n : {Vec3{}, Vec3{0.397, 0.918, 0}}) {  // zero, and along the pole
        const StarChart chart = MakeStarChart(n, Vec3{0.397, 0.918, 0}, 90, 0, 2451545, 237, 237);
        double x = 0, y = 0;
        chart.HorizonPoint(0, 50, x, y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(chart.m[k][j]));
    }
}

TEST_F(Stars, ReadsTheStarTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stars.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# comment\r\nS,90,0,1.5\r\nL,0,0,90,45\r\nS,abc,0,1\r\nS,10,95,1\r\nL,1,2,3\r\nX,1,2,3\r\n\r\n");
    f.close();
    StarCatalogue cat;
    ASSERT_TRUE(ReadStarCatalogue(path, cat));
    ASSERT_EQ(cat.stars.size(), 1u);
    EXPECT_NEAR(cat.stars[0].dir.y, 1, 1e-12);
    EXPECT_EQ(cat.stars[0].mag, 1.5);
    ASSERT_EQ(cat.lines.size(), 1u);
    EXPECT_NEAR(cat.lines[0].b.z, std::sin(45 * kDeg), 1e-12);
    EXPECT_FALSE(ReadStarCatalogue(dir.filePath(QStringLiteral("missing.csv")), cat));
    EXPECT_TRUE(cat.stars.empty());

    // The shipped table: the stars to magnitude 5 and the constellation lines.
    ASSERT_TRUE(ReadStarCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/stars.csv"), cat));
    EXPECT_GT(cat.stars.size(), 1500u);
    EXPECT_LT(cat.stars.size(), 1700u);
    EXPECT_GT(cat.lines.size(), 500u);
    for (const CatalogueStar &s : cat.stars) ASSERT_LE(s.mag, 5.0);
}

TEST_F(Stars, BrighterStarsAreLarger)
{
    EXPECT_GT(StarDotRadius(-1.4), StarDotRadius(0));
    EXPECT_GT(StarDotRadius(1), StarDotRadius(3));
    EXPECT_LT(StarDotRadius(5), 0.9) << "faint stars are single pixels";
}

}  // namespace
