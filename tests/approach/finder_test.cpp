// The close-approach finder: every approach of a pair against a brute-force
// scan at one-minute steps, the orbit test against the full search, and the
// figures a user asks for (Earth–Mars this century, Eros in the 2050s).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

#include <QRegularExpression>

#include "core/approach.h"
#include "core/calendar.h"
#include "core/datafiles.h"
#include "core/forecast.h"
#include "core/smallbodies.h"
#include "core/state.h"

namespace {

double LocalJd(int y, int mo, int d) { return GD2JD2(y, mo, d, 0, 0, 0, 1); }

ApproachBody Planet(int k) { return {QString(), ElementsOf(k), k}; }

// A small body on an eccentric orbit, at perihelion on perihelion_jd.
ApproachBody Eccentric(double a, double e, double i, double node, double peri, double perihelion_jd)
{
    ApproachBody b;
    b.el.a_au = a;
    b.el.e = e;
    b.el.i_deg = i;
    b.el.node_deg = node;
    b.el.peri_arg_deg = peri;
    b.el.mean_anomaly_deg = 0;
    b.el.epoch_jd = perihelion_jd;
    b.el.period_ratio = std::pow(a, 1.5) * 365.25 / YEAR_DAYS;
    return b;
}

double Dist(const ApproachBody &a, const ApproachBody &b, double t)
{
    double pa[3], pb[3];
    PositionAt(a.el, t, pa);
    PositionAt(b.el, t, pb);
    return std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                     (pa[2] - pb[2]) * (pa[2] - pb[2]));
}

// Every minute of the span whose distance lies below both neighbours'.
std::vector<Approach> MinuteScan(const ApproachBody &a, const ApproachBody &b, double from, double to)
{
    const double minute = 1.0 / 1440;
    std::vector<Approach> found;
    double fp = Dist(a, b, from), fc = Dist(a, b, from + minute);
    for (double t = from + minute; t < to; t += minute) {
        const double fn = Dist(a, b, t + minute);
        if (fc < fp && fc <= fn) found.push_back({t, fc});
        fp = fc;
        fc = fn;
    }
    return found;
}

class Finder : public ::testing::Test {
protected:
    void SetUp() override { PrepareModel(); }
};

TEST_F(Finder, PairFindsEveryMinimumOfAMinuteScan)
{
    const double perihelion = LocalJd(2026, 3, 1);
    struct Case {
        const char *what;
        ApproachBody a, b;
        double from, days;
    } cases[] = {
        {"Earth–Mars round the 2003 opposition", Planet(3), Planet(4), LocalJd(2003, 7, 1), 120},
        {"Mercury–Venus", Planet(1), Planet(2), LocalJd(2026, 1, 1), 200},
        {"Mercury–Earth", Planet(1), Planet(3), LocalJd(2026, 1, 1), 200},
        {"Earth–Neptune, shallow yearly minima", Planet(3), Planet(8), LocalJd(2026, 1, 1), 400},
        {"a comet at perihelion (q = 0.3 AU) against Mercury", Eccentric(6, 0.95, 20, 40, 70, perihelion), Planet(1),
         perihelion - 40, 80},
        {"the same comet against Venus", Eccentric(6, 0.95, 20, 40, 70, perihelion), Planet(2), perihelion - 40, 80},
        {"an Apollo body near perihelion against the Earth", Eccentric(1.5, 0.6, 5, 100, 250, perihelion), Planet(3),
         perihelion - 60, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Approach> want = MinuteScan(c.a, c.b, c.from, c.from + c.days);
        const std::vector<ApproachFound> got = PairApproaches(c.a, c.b, c.from, c.from + c.days);
        ASSERT_FALSE(want.empty()) << "the span holds a minimum";
        ASSERT_EQ(got.size(), want.size());
        for (size_t n = 0; n < want.size(); ++n) {
            EXPECT_NEAR(got[n].jd, want[n].jd, 1.5 / 1440) << "approach " << n;
            // Refined, never farther than the best minute.
            EXPECT_LE(got[n].distance_au, want[n].distance_au * (1 + 1e-12));
            EXPECT_NEAR(got[n].distance_au, want[n].distance_au, 1e-6);
        }
    }
}

TEST_F(Finder, LongSpansSearchedInPiecesMatchOneSearch)
{
    // Mercury–Venus over a century: the pieces join without losing or
    // doubling an approach.
    const ApproachBody a = Planet(1), b = Planet(2);
    const double from = LocalJd(2000, 1, 1), to = LocalJd(2100, 1, 1);
    const std::vector<Approach> whole = ApproachesBetween(a.el, b.el, from, to);
    const std::vector<ApproachFound> pieces = PairApproaches(a, b, from, to);
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t n = 0; n < whole.size(); ++n) EXPECT_NEAR(pieces[n].jd, whole[n].jd, 1.0 / 1440);

    // A threshold keeps exactly the approaches within it.
    const std::vector<ApproachFound> near = PairApproaches(a, b, from, to, 0.4);
    const auto within =
        std::count_if(whole.begin(), whole.end(), [](const Approach &x) { return x.distance_au <= 0.4; });
    EXPECT_EQ(static_cast<long>(near.size()), within);
    EXPECT_GT(within, 0);

    // A span of 4000 years goes beyond one search's samples but not ours.
    bool complete = false;
    const std::vector<ApproachFound> millennia =
        PairApproaches(a, b, LocalJd(1000, 1, 1), LocalJd(5000, 1, 1), 0, ElementsSource(), {}, &complete);
    EXPECT_TRUE(complete);
    EXPECT_GT(millennia.size(), 40 * whole.size());
}

TEST_F(Finder, EarthAndMarsThisCentury)
{
    const std::vector<ApproachFound> found =
        PairApproaches(Planet(3), Planet(4), LocalJd(2000, 1, 1), LocalJd(2101, 1, 1));
    EXPECT_NEAR(static_cast<double>(found.size()), 47, 1);
    const auto closest =
        std::min_element(found.begin(), found.end(),
                         [](const ApproachFound &x, const ApproachFound &y) { return x.distance_au < y.distance_au; });
    ASSERT_NE(closest, found.end());
    EXPECT_EQ(ApproachMinuteText(closest->jd).left(10), QStringLiteral("2003-08-27"));
    EXPECT_EQ(ApproachAuText(closest->distance_au), QStringLiteral("0.373"));
}

TEST_F(Finder, OrbitDistanceAgainstADenseGrid)
{
    // The minimum distance of two orbits is never above what a dense grid
    // of points on them finds, and not far below it.
    const ApproachBody cases[][2] = {
        {Planet(3), Planet(4)},
        {Planet(3), Eccentric(1.5, 0.6, 5, 100, 250, 2461000.5)},
        {Planet(1), Eccentric(6, 0.95, 20, 40, 70, 2461000.5)},
        {Planet(5), Eccentric(3.1, 0.3, 35, 10, 300, 2461000.5)},
    };
    for (const auto &c : cases) {
        const double moid = OrbitMinimumDistance(c[0].el, c[1].el);
        const int n = 1500;
        double grid = HUGE_VAL;
        std::vector<std::array<double, 3>> pb(n);
        for (int j = 0; j < n; ++j) {
            OrbitElements at = c[1].el;
            at.mean_anomaly_deg = 0;
            double E = 360.0 * j / n;
            double M = E - c[1].el.e * std::sin(E * M_PI / 180) * 180 / M_PI;  // E on a regular grid
            at.mean_anomaly_deg = M;
            PositionAt(at, at.epoch_jd, pb[j].data());
        }
        for (int i = 0; i < n; ++i) {
            OrbitElements at = c[0].el;
            const double E = 360.0 * i / n;
            at.mean_anomaly_deg = E - c[0].el.e * std::sin(E * M_PI / 180) * 180 / M_PI;
            double pa[3];
            PositionAt(at, at.epoch_jd, pa);
            for (int j = 0; j < n; ++j) {
                const double d = std::hypot(pa[0] - pb[j][0], pa[1] - pb[j][1], pa[2] - pb[j][2]);
                grid = std::min(grid, d);
            }
        }
        EXPECT_LE(moid, grid + 1e-9);
        EXPECT_GT(moid, grid - 0.01);
        EXPECT_TRUE(OrbitsComeWithin(c[0].el, c[1].el, moid + 1e-5));
        EXPECT_FALSE(OrbitsComeWithin(c[0].el, c[1].el, moid - 1e-3));
    }
}

// The shipped catalogue, loaded once for the tests that search it.
class ShippedCatalogue : public Finder {
protected:
    static void SetUpTestSuite()
    {
        PrepareModel();
        QString error;
        loaded = ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error);
        table = CatalogueElementsTable();
    }
    void SetUp() override {}
    static inline bool loaded = false;
    static inline std::vector<OrbitElements> table;

    // Every approach of the list within `within`, as (record, instant) pairs.
    static std::vector<std::pair<int64_t, double>> Search(const std::vector<int64_t> &sample, double from, double to,
                                                          double within, bool orbitTest, int threads)
    {
        ListSearchOptions o;
        o.from_jd = from;
        o.to_jd = to;
        o.within_au = within;
        o.orbit_test = orbitTest;
        o.threads = threads;
        std::vector<std::pair<int64_t, double>> found;
        SearchListAgainst(
            Planet(3), static_cast<int64_t>(sample.size()),
            [&](int64_t n, OrbitElements &out) {
                out = table[static_cast<size_t>(sample[static_cast<size_t>(n)])];
                return true;
            },
            o,
            [&](const std::vector<ApproachFound> &got) {
                for (const ApproachFound &f : got) found.emplace_back(sample[static_cast<size_t>(f.body_b)], f.jd);
            });
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(ShippedCatalogue, OrbitTestNeverDropsABodyTheFullSearchFinds)
{
    ASSERT_TRUE(loaded);
    // Every body that comes inside 1.3 AU of the Sun, and every 40th of the rest.
    std::vector<int64_t> sample;
    for (size_t n = 0; n < table.size(); ++n) {
        const OrbitElements &el = table[n];
        if (el.a_au == 0) continue;
        if (el.a_au * (1 - el.e) < 1.3 || n % 40 == 0) sample.push_back(static_cast<int64_t>(n));
    }
    ASSERT_GT(sample.size(), 100u);
    const double from = LocalJd(2026, 1, 1), to = LocalJd(2046, 1, 1);
    const auto full = Search(sample, from, to, 0.1, false, 2);
    const auto filtered = Search(sample, from, to, 0.1, true, 2);
    EXPECT_FALSE(full.empty());
    EXPECT_EQ(filtered, full);
    // And the full search kept exactly what the plain pair search finds
    // within the distance, body by body (no stretch of time was skipped).
    size_t plainCount = 0;
    for (int64_t n : sample) {
        ApproachBody b{QString(), table[static_cast<size_t>(n)], 0};
        for (const ApproachFound &f : PairApproaches(Planet(3), b, from, to)) {
            if (f.distance_au > 0.1) continue;
            ++plainCount;
            EXPECT_TRUE(std::any_of(full.begin(), full.end(),
                                    [&](const std::pair<int64_t, double> &x) {
                                        return x.first == n && std::fabs(x.second - f.jd) < 2.0 / 1440;
                                    }))
                << "record " << n + 1 << " at " << ApproachMinuteText(f.jd).toStdString();
        }
    }
    EXPECT_EQ(plainCount, full.size());
}

TEST_F(ShippedCatalogue, ErosPassesTheEarthIn2056)
{
    ASSERT_TRUE(loaded);
    int32_t eros = 0;
    for (int32_t r = 1; r <= ElementCatalogue.count; ++r)
        if (ElementCatalogue.name[static_cast<size_t>(r)] == QStringLiteral("433 Eros")) eros = r;
    ASSERT_GT(eros, 0);
    std::vector<int64_t> all(table.size());
    for (size_t n = 0; n < all.size(); ++n) all[n] = static_cast<int64_t>(n);
    const auto found = Search(all, LocalJd(2050, 1, 1), LocalJd(2061, 1, 1), 0.2, true, 2);
    QStringList erosDates;
    for (const auto &[n, jd] : found)
        if (n == eros - 1) erosDates << ApproachMinuteText(jd);
    EXPECT_TRUE(erosDates.join(u' ').contains(QRegularExpression(QStringLiteral("2056-01-2[45]"))))
        << erosDates.join(u' ').toStdString();
    ApproachBody b{QString(), table[static_cast<size_t>(eros - 1)], 0};
    const auto pair = PairApproaches(Planet(3), b, LocalJd(2056, 1, 1), LocalJd(2056, 3, 1), 0.2);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_NEAR(pair[0].distance_au, 0.149, 0.002);
}

// A model that does not promise Keplerian positions (the precise one) is
// searched by sampling it directly; fed the elements' own positions, that
// path must find what the forecast's search finds.
class UnpromisedElements : public ApproachSource {
public:
    void position(const ApproachBody &body, double jd, double out[3]) const override { PositionAt(body.el, jd, out); }
    bool keplerian() const override { return false; }
    double offOrbitAu() const override { return 0.01; }
};

TEST_F(Finder, AnyModelIsSearchedAlike)
{
    const UnpromisedElements other;
    const double perihelion = LocalJd(2030, 6, 1);
    const struct {
        ApproachBody a, b;
        double from, to, within;
    } cases[] = {
        {Planet(3), Planet(4), LocalJd(2000, 1, 1), LocalJd(2030, 1, 1), 0},
        {Planet(1), Planet(2), LocalJd(2026, 1, 1), LocalJd(2031, 1, 1), 0},
        {Planet(3), Eccentric(1.5, 0.6, 5, 100, 250, perihelion), LocalJd(2026, 1, 1), LocalJd(2036, 1, 1), 0.3},
    };
    for (const auto &c : cases) {
        const auto want = PairApproaches(c.a, c.b, c.from, c.to, c.within);
        bool complete = false;
        const auto got = PairApproaches(c.a, c.b, c.from, c.to, c.within, other, {}, &complete);
        EXPECT_TRUE(complete);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_FALSE(want.empty());
        for (size_t n = 0; n < want.size(); ++n) {
            EXPECT_NEAR(got[n].jd, want[n].jd, 1.0 / 1440);
            EXPECT_NEAR(got[n].distance_au, want[n].distance_au, 1e-7);
        }
    }
}

TEST_F(Finder, CancelStopsAListSearchAtOnce)
{
    std::atomic<bool> cancel{true};
    ListSearchProgress progress;
    ListSearchOptions o;
    o.from_jd = LocalJd(2026, 1, 1);
    o.to_jd = LocalJd(2126, 1, 1);
    o.threads = 2;
    bool reported = false;
    const bool done = SearchListAgainst(
        Planet(3), 1000,
        [](int64_t, OrbitElements &out) {
            out = ElementsOf(4);
            return true;
        },
        o, [&](const std::vector<ApproachFound> &) { reported = true; }, [&cancel] { return cancel.load(); },
        &progress);
    EXPECT_FALSE(done);
    EXPECT_FALSE(reported);
    EXPECT_EQ(progress.done.load(), 0);
}

// The elements model, counting the positions it gives and raising cancel
// once it has given `limit` of them: a search cancelled in the middle of a
// pair's span.
class CancellingSource : public ApproachSource {
public:
    CancellingSource(std::atomic<bool> &cancel, int64_t limit) : cancel_(cancel), limit_(limit) {}
    void position(const ApproachBody &body, double jd, double out[3]) const override
    {
        if (++calls_ >= limit_) cancel_ = true;
        PositionAt(body.el, jd, out);
    }
    bool keplerian() const override { return false; }
    double offOrbitAu() const override { return 0; }
    int64_t calls() const { return calls_; }

private:
    std::atomic<bool> &cancel_;
    int64_t limit_;
    mutable std::atomic<int64_t> calls_{0};
};

// The precise model's orbit test against a planet: bodies the integrator
// refuses (perihelia inside three solar radii, moved on their elements)
// and one it integrates are listed exactly as the full search of every body
// lists them, and the sungrazer crossing the Earth's orbit is among them.
TEST_F(Finder, PreciseOrbitTestKeepsWhatTheFullSearchFinds)
{
    const double perihelion = LocalJd(2030, 6, 1);
    const std::vector<ApproachBody> list = {
        Eccentric(1.3, 0.993, 2, 40, 100, perihelion),   // refused, crosses the Earth's orbit
        Eccentric(2.5, 0.996, 60, 200, 30, perihelion),  // refused, steep
        Eccentric(40, 0.9997, 140, 10, 80, perihelion),  // refused, long period
        Eccentric(1.5, 0.6, 5, 100, 250, perihelion),    // integrated
    };
    for (size_t n = 0; n < 3; ++n) EXPECT_FALSE(SmallBodyIntegrable(list[n].el)) << n;
    EXPECT_TRUE(SmallBodyIntegrable(list[3].el));
    auto search = [&](bool orbitTest) {
        ListSearchOptions o;
        o.from_jd = LocalJd(2026, 1, 1);
        o.to_jd = LocalJd(2036, 1, 1);
        o.within_au = 0.3;
        o.orbit_test = orbitTest;
        o.source = &PreciseSource();
        std::vector<std::pair<int64_t, double>> found;
        std::mutex lock;
        SearchListAgainst(
            Planet(3), static_cast<int64_t>(list.size()),
            [&](int64_t n, OrbitElements &out) {
                out = list[static_cast<size_t>(n)].el;
                return true;
            },
            o,
            [&](const std::vector<ApproachFound> &got) {
                const std::lock_guard<std::mutex> hold(lock);
                for (const ApproachFound &f : got) found.emplace_back(f.body_b, f.jd);
            });
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto full = search(false), tested = search(true);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.front().first, 0);
    ASSERT_EQ(tested.size(), full.size());
    for (size_t n = 0; n < full.size(); ++n) {
        EXPECT_EQ(tested[n].first, full[n].first);
        EXPECT_NEAR(tested[n].second, full[n].second, 1.0 / 1440);
    }
}

// The ends of a span: an approach on the first or the last day of the span
// is found, and so is one in a span of a single day; the distance kept is
// "not farther than", so a bound between two approaches' distances splits
// them.
TEST_F(Finder, ApproachesOnTheFirstAndLastDayOfTheSpan)
{
    const double from = LocalJd(2000, 1, 1), to = LocalJd(2100, 1, 1);
    const auto all = PairApproaches(Planet(3), Planet(4), from, to);
    ASSERT_GE(all.size(), 6u);
    const ApproachFound &x = all[3];
    const double minute = 1.0 / 1440;
    struct Case {
        const char *what;
        double from, to;
        std::vector<size_t> want;  // indices into all
    };
    const Case cases[] = {
        {"on the first day", x.jd - 0.25, all[5].jd + 1, {3, 4, 5}},
        {"a minute after the span's first instant", x.jd - minute, all[4].jd + 1, {3, 4}},
        {"on the last day", all[1].jd - 1, x.jd + 0.25, {1, 2, 3}},
        {"a minute before the span's last instant", all[2].jd - 1, x.jd + minute, {2, 3}},
        {"a span of one day", x.jd - 0.5, x.jd + 0.5, {3}},
        {"just after it", x.jd + minute, all[4].jd - 1, {}},
        {"just before it", all[2].jd + 1, x.jd - minute, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool complete = false;
        const auto got = PairApproaches(Planet(3), Planet(4), c.from, c.to, 0, ElementsSource(), nullptr, &complete);
        EXPECT_TRUE(complete);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t n = 0; n < got.size(); ++n) EXPECT_NEAR(got[n].jd, all[c.want[n]].jd, minute / 4);
    }
    // The distance bound, between the nearest and the next nearest.
    std::vector<double> d;
    for (const ApproachFound &f : all) d.push_back(f.distance_au);
    std::sort(d.begin(), d.end());
    const double bound = (d[0] + d[1]) / 2;
    const auto near = PairApproaches(Planet(3), Planet(4), from, to, bound);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_NEAR(near[0].distance_au, d[0], 1e-9);
    EXPECT_EQ(PairApproaches(Planet(3), Planet(4), from, to, d[1] + 1e-6).size(), 2u);
}

// A list search watched while it runs, on one thread: each body is asked for
// with the bodies before it counted done and the total known from the start;
// each body's approaches arrive as soon as that body is done, before the
// search ends; at the end every body is counted. Each condition of the
// check a body must pass is tried alone (no elements, no orbit, an orbit
// that is no ellipse, an orbit too far, and the edge of each that passes).
TEST_F(Finder, ListSearchWatchedWhileItRuns)
{
    std::vector<OrbitElements> list(8, ElementsOf(4));
    list[1].a_au = 0;   // no orbit
    list[2].e = -1e-9;  // no ellipse
    list[3].e = 1;      // a parabola
    list[4].e = 0;      // a circle: searched, and found
    list[4].a_au = 1.3;
    list[5].a_au = 30;        // too far from the Earth's orbit
    list[6] = ElementsOf(5);  // Jupiter: too far as well
    // list[0] gives no elements; list[7] is Mars: searched and found.
    ListSearchOptions o;
    o.from_jd = LocalJd(2000, 1, 1);
    o.to_jd = LocalJd(2040, 1, 1);
    o.within_au = 0.45;
    o.threads = 1;
    for (const bool orbit_test : {true, false}) {
        SCOPED_TRACE(orbit_test ? "orbit test" : "no orbit test");
        o.orbit_test = orbit_test;
        ListSearchProgress progress;
        std::vector<int64_t> done_when_asked, done_when_reported, reported_bodies;
        const bool whole = SearchListAgainst(
            Planet(3), int64_t(list.size()),
            [&](int64_t n, OrbitElements &out) {
                done_when_asked.push_back(progress.done.load());
                EXPECT_EQ(progress.total.load(), int64_t(list.size()));
                out = list[size_t(n)];
                return n != 0;
            },
            o,
            [&](const std::vector<ApproachFound> &found) {
                done_when_reported.push_back(progress.done.load());
                reported_bodies.push_back(found.front().body_b);
            },
            nullptr, &progress);
        EXPECT_TRUE(whole);
        EXPECT_EQ(done_when_asked, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(reported_bodies, (std::vector<int64_t>{4, 7}));
        EXPECT_EQ(done_when_reported, (std::vector<int64_t>{4, 7}));  // each before the search ended
        EXPECT_EQ(progress.done.load(), int64_t(list.size()));
        EXPECT_EQ(progress.passed.load(), orbit_test ? 2 : 4);  // the circle and Mars; then the far ones too
    }
}

// Cancel heard in each stage of a list search and of a pair's span: before
// a body is looked at, and in the middle of a pair search. What was found
// before stands and is a part of what the whole search finds.
TEST_F(Finder, CancelInEachStage)
{
    const double from = LocalJd(2000, 1, 1), to = LocalJd(2200, 1, 1);
    // In the middle of a pair's span: the approaches up to there, no more.
    std::atomic<bool> never{false};
    CancellingSource counting(never, INT64_MAX);
    const auto whole = PairApproaches(Planet(3), Planet(4), from, to, 0, counting);
    ASSERT_GE(whole.size(), 10u);
    std::atomic<bool> cancel{false};
    CancellingSource halfway(cancel, counting.calls() / 2);
    bool complete = true;
    const auto part = PairApproaches(
        Planet(3), Planet(4), from, to, 0, halfway, [&cancel] { return cancel.load(); }, &complete);
    EXPECT_FALSE(complete);
    EXPECT_LT(part.size(), whole.size());
    EXPECT_GT(part.size(), 0u);
    for (size_t n = 0; n < part.size(); ++n) EXPECT_NEAR(part[n].jd, whole[n].jd, 1.0 / 1440);

    // A list: cancelled while its third body is asked for, or in the
    // middle of its first body's pair search.
    for (const bool inPairSearch : {false, true}) {
        SCOPED_TRACE(inPairSearch ? "in a pair search" : "as a body is asked for");
        std::atomic<bool> stop{false};
        CancellingSource source(stop, inPairSearch ? counting.calls() / 2 : INT64_MAX);
        ListSearchOptions o;
        o.from_jd = from;
        o.to_jd = to;
        o.within_au = 0;
        o.orbit_test = false;
        o.threads = 1;
        o.source = &source;
        ListSearchProgress progress;
        int64_t asked = 0;
        const bool done = SearchListAgainst(
            Planet(3), 5,
            [&](int64_t n, OrbitElements &out) {
                ++asked;
                if (!inPairSearch && n == 2) stop = true;
                out = ElementsOf(4);
                return true;
            },
            o, [](const std::vector<ApproachFound> &) {}, [&stop] { return stop.load(); }, &progress);
        EXPECT_FALSE(done);
        EXPECT_EQ(asked, inPairSearch ? 1 : 3);
        EXPECT_EQ(progress.done.load(), asked);
        EXPECT_LT(progress.done.load(), progress.total.load());
    }
}

TEST(FinderNames, PlanetsByEitherName)
{
    PrepareModel();
    EXPECT_EQ(PlanetByName(QStringLiteral("水星")), 1);
    EXPECT_EQ(PlanetByName(QStringLiteral("海王星")), 8);
    EXPECT_EQ(PlanetByName(QStringLiteral("mars")), 4);
    EXPECT_EQ(PlanetByName(QStringLiteral("Earth")), 3);
    EXPECT_EQ(PlanetByName(QStringLiteral("Pluto")), 0);
    EXPECT_EQ(PlanetByName(QStringLiteral("太陽")), 0);
}

}  // namespace
