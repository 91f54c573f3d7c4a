// The edges of the precise ephemeris's years: there the planets switch from
// their theory to their elements and their positions jump. A search over a
// span across an edge, in the finder or the forecast, names only the
// approaches each side's own model has, and none at the jump.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/approach.h"
#include "core/calendar.h"
#include "core/closest.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/state.h"

namespace {

const double kHour = 1.0 / 24, kMinute = 1.0 / 1440;

// The pair's distance at t by the model of the side the instant `side` lies
// on: the precise ephemeris within its years, the elements beyond them
// (which run on smoothly past the edge).
double SideDistance(int a, int b, double t, double side)
{
    double pa[3], pb[3];
    if (PreciseCovers(side)) {
        PreciseSearchPosition({a, ElementsOf(a), nullptr}, t, pa);
        PreciseSearchPosition({b, ElementsOf(b), nullptr}, t, pb);
    } else {
        PositionAt(ElementsOf(a), t, pa);
        PositionAt(ElementsOf(b), t, pb);
    }
    return std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                     (pa[2] - pb[2]) * (pa[2] - pb[2]));
}

// Every hour of from..to that lies below both neighbours, each side of the
// edge scanned on its own model: the approaches the search must name, to
// within an hour. An hour of the precise side next to the edge has no
// neighbour beyond it and is never one.
std::vector<double> HourScan(int a, int b, double from, double to, double edge)
{
    std::vector<double> found;
    for (const double side : {edge - 1, edge + 1}) {
        const bool precise = PreciseCovers(side);
        const double lo = side < edge ? from : edge, hi = side < edge ? edge : to;
        // The hours of the side, and on the elements' side one beyond the edge.
        std::vector<double> t, f;
        for (double u = lo; u < hi + (precise ? 0 : kHour); u += kHour) {
            if (precise && (u < PreciseFirstJd() || u > PreciseLastJd())) continue;
            t.push_back(u);
            f.push_back(SideDistance(a, b, u, side));
        }
        for (size_t n = 1; n + 1 < t.size(); ++n)
            if (t[n] < hi && f[n] < f[n - 1] && f[n] <= f[n + 1]) found.push_back(t[n]);
    }
    return found;
}

// Whether t lies within an hour of one of the scan's approaches.
bool Listed(const std::vector<double> &scan, double t)
{
    for (double s : scan)
        if (std::fabs(s - t) <= kHour) return true;
    return false;
}

class PreciseEdges : public ::testing::Test {
protected:
    void SetUp() override { PrepareModel(); }
};

TEST_F(PreciseEdges, SearchesAcrossAnEdgeNameOnlyTrueApproaches)
{
    const double first = PreciseFirstJd(), last = PreciseLastJd();
    // The switch instants in Japan time: 0999-12-24 and 3000-01-08.
    int16_t y, mo, d, h, mi, s;
    JD2GD2(first, 1, y, mo, d, h, mi, s);
    EXPECT_EQ(QString::asprintf("%d/%d/%d", y, mo, d), QStringLiteral("999/12/24"));
    JD2GD2(last, 1, y, mo, d, h, mi, s);
    EXPECT_EQ(QString::asprintf("%d/%d/%d", y, mo, d), QStringLiteral("3000/1/8"));
    EXPECT_TRUE(PreciseCovers(first) && PreciseCovers(last));
    EXPECT_FALSE(PreciseCovers(first - kMinute) || PreciseCovers(last + kMinute));

    // Pairs whose distance jumps at an edge in the direction that made a
    // false approach of the jump (Mercury–Uranus at the end, Venus–Uranus
    // and Jupiter–Neptune at the start), and the Earth and Mars at both.
    const struct {
        int a, b;
        double edge;
    } cases[] = {{1, 7, last}, {2, 7, first}, {5, 8, first}, {3, 4, first}, {3, 4, last}};
    const double half = 2.5 * 365.25;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "–" << c.b << (c.edge == first ? " first" : " last"));
        const double from = c.edge - half, to = c.edge + half;
        const std::vector<double> scan = HourScan(c.a, c.b, from, to, c.edge);
        ASSERT_FALSE(scan.empty());

        // The finder: every approach of the scan, and nothing else.
        const ApproachBody a{QString(), ElementsOf(c.a), c.a}, b{QString(), ElementsOf(c.b), c.b};
        bool complete = false;
        const auto found = PairApproaches(a, b, from, to, 0, PreciseSource(), {}, &complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(found.size(), scan.size());
        for (const ApproachFound &x : found) {
            EXPECT_GE(std::fabs(x.jd - c.edge), kMinute) << ApproachMinuteText(x.jd).toStdString();
            EXPECT_TRUE(Listed(scan, x.jd)) << ApproachMinuteText(x.jd).toStdString();
            // The side's own model (the jump at an edge is tenths of an AU);
            // positions read from the fitted pieces stay within 1e-8 AU of
            // the theory the distance is measured with.
            EXPECT_NEAR(x.distance_au, SideDistance(c.a, c.b, x.jd, x.jd), 1e-8);
        }

        // The forecast from half a year before the edge: its next approach
        // is the scan's first after the start, its closest one of the scan's.
        const double start = c.edge - 182;
        const ApproachForecast f = PreciseForecast(c.a, ElementsOf(c.a), c.b, ElementsOf(c.b), start, 1);
        ASSERT_TRUE(f.complete);
        ASSERT_TRUE(f.has_next);
        double want = 0;
        for (double t : scan)
            if (t > start) {
                want = t;
                break;
            }
        EXPECT_NEAR(f.next.jd, want, kHour) << ApproachMinuteText(f.next.jd).toStdString();
        EXPECT_GE(std::fabs(f.next.jd - c.edge), kMinute);
        if (f.has_closest) {
            EXPECT_TRUE(Listed(scan, f.closest.jd)) << ApproachMinuteText(f.closest.jd).toStdString();
            EXPECT_GE(std::fabs(f.closest.jd - c.edge), kMinute);
        }
    }
}

// A run ticking across an edge, half a day a tick: the closest approach it
// refines between ticks is never the jump.
TEST_F(PreciseEdges, ARunAcrossAnEdgeRefinesNoJump)
{
    const struct {
        int a, b;
        double edge;
    } cases[] = {{1, 7, PreciseLastJd()}, {2, 7, PreciseFirstJd()}, {5, 8, PreciseFirstJd()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "–" << c.b);
        ForecastRequest pair;
        pair.pair_count = 2;
        pair.body_a = c.a;
        pair.body_b = c.b;
        pair.a = ElementsOf(c.a);
        pair.b = ElementsOf(c.b);
        pair.model = Ephemeris::Precise;
        RunningMinimum minimum;
        for (double t = c.edge - 20.25; t < c.edge + 20; t += 0.5) {
            double pa[3], pb[3];
            BodyPositionAt(Ephemeris::Precise, c.a, t, pa);
            BodyPositionAt(Ephemeris::Precise, c.b, t, pb);
            const double d = std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                                       (pa[2] - pb[2]) * (pa[2] - pb[2]));
            Approach refined;
            if (minimum.add(pair, t, d, refined)) {
                EXPECT_GE(std::fabs(refined.jd - c.edge), 1.0) << ApproachMinuteText(refined.jd).toStdString();
            }
        }
    }
}

}  // namespace
