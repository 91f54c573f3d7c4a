// The closest-approach forecast: positions by the simulation's own rule,
// every approach found against an independent fine scan with one-minute
// brute force around each minimum, and the label text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/calendar.h"
#include "core/forecast.h"
#include "core/orbit.h"
#include "core/state.h"

namespace {

class Forecast : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        // Slot 9: a long-period comet on a very eccentric orbit (perihelion
        // 0.59 AU). Slot 10: a retrograde body crossing the inner planets.
        SetSlot(9, 17.8, 0.967, 162.26, 58.42, 111.33, 38.38, 2446470.5, 76.0);
        SetSlot(10, 2.2, 0.45, 150.0, 80.0, 20.0, 10.0, 2455000.5, 0);
    }
    static void SetSlot(int k, double a, double e, double i, double node, double peri, double m0, double epoch,
                        double period_years)
    {
        BodyTable.semi_major_au[k] = a;
        BodyTable.eccentricity[k] = e;
        BodyTable.inclination_deg[k] = i;
        BodyTable.node_deg[k] = node;
        BodyTable.peri_arg_deg[k] = peri;
        BodyTable.mean_anomaly_epoch_deg[k] = m0;
        BodyTable.user_epoch_jd[k - 8] = epoch;
        BodyTable.period_years[k] = period_years > 0 ? period_years : std::pow(a, 1.5);
        BodyTable.period_ratio[k] = BodyTable.period_years[k] / BodyTable.period_years[3];
    }
};

double Distance2(const OrbitElements &a, const OrbitElements &b, double t)
{
    double pa[3], pb[3];
    PositionAt(a, t, pa);
    PositionAt(b, t, pb);
    double s = 0;
    for (int r = 0; r < 3; ++r) s += (pa[r] - pb[r]) * (pa[r] - pb[r]);
    return s;
}

// The minimum over a grid of the given spacing (days) in
// [centre − half, centre + half], by brute force.
Approach GridMinimum(const OrbitElements &a, const OrbitElements &b, double centre, double half, double spacing)
{
    const double first = std::floor((centre - half) / spacing) * spacing;
    const long count = std::lround(2 * half / spacing) + 2;
    Approach best{first, HUGE_VAL};
    for (long n = 0; n <= count; ++n) {
        const double t = first + n * spacing;
        const double d = std::sqrt(Distance2(a, b, t));
        if (d < best.distance_au) best = {t, d};
    }
    return best;
}

// The whole minute of the smallest distance within half days of centre: the
// best hour by brute force, then every minute of the hours on either side.
Approach MinuteBruteForce(const OrbitElements &a, const OrbitElements &b, double centre, double half)
{
    const double hour = 1.0 / 24;
    const Approach coarse = GridMinimum(a, b, centre, half + hour, hour);
    return GridMinimum(a, b, coarse.jd, hour, 1.0 / 1440);
}

// Independent of the forecast's step rule: a uniform scan at a fine step,
// each sample lower than both neighbours taken as an approach and located
// to the minute by brute force.
std::vector<Approach> ScanApproaches(const OrbitElements &a, const OrbitElements &b, double from, double to,
                                     double step)
{
    std::vector<Approach> out;
    double prev = Distance2(a, b, from), cur = Distance2(a, b, from + step);
    for (double t = from + step; t <= to + step; t += step) {
        const double next = Distance2(a, b, t + step);
        if (cur < prev && cur <= next) {
            const Approach m = MinuteBruteForce(a, b, t, step);
            if (m.jd > from && m.jd <= to) out.push_back(m);
        }
        prev = cur;
        cur = next;
    }
    return out;
}

TEST_F(Forecast, PositionFollowsTheSimulationsRule)
{
    for (int k : {1, 3, 4, 8, 9, 10}) {
        const OrbitElements el = ElementsOf(k);
        for (double t : {2452852.5, 2460000.25, 2488000.75}) {
            double M = MeanAnomalyAt(k, t);
            const double E = M2E_set(M, BodyTable.eccentricity[k]);
            double x, y, z;
            OrbitSet(BodyTable.inclination_deg[k], BodyTable.node_deg[k], BodyTable.peri_arg_deg[k],
                     BodyTable.eccentricity[k], BodyTable.semi_major_au[k], E, x, y, z);
            double p[3];
            PositionAt(el, t, p);
            EXPECT_EQ(p[0], x) << "body " << k << " t " << t;
            EXPECT_EQ(p[1], y) << "body " << k << " t " << t;
            EXPECT_EQ(p[2], z) << "body " << k << " t " << t;
        }
    }
    double sun[3] = {1, 1, 1};
    PositionAt(ElementsOf(0), 2460000.5, sun);
    EXPECT_EQ(sun[0], 0);
    EXPECT_EQ(sun[1], 0);
    EXPECT_EQ(sun[2], 0);
}

TEST_F(Forecast, EarthAndMarsIn2003)
{
    const double start = GD2JD2(2003, 8, 1, 0, 0, 0, 1);
    const int16_t pair[3] = {0, 3, 4};
    ApproachForecast f;
    ASSERT_TRUE(ForecastForPair(2, pair, start, f));
    ASSERT_TRUE(f.has_next);
    int16_t y, mo, d, h, mi, s;
    JD2GD2(f.next.jd, 1, y, mo, d, h, mi, s);
    EXPECT_EQ(y, 2003);
    EXPECT_EQ(mo, 8);
    EXPECT_EQ(d, 27);
    EXPECT_NEAR(f.next.distance_au, 0.373, 0.0005);
    ASSERT_TRUE(f.has_closest);
    EXPECT_LE(f.closest.distance_au, f.next.distance_au);
    EXPECT_TRUE(ForecastText(f).startsWith(QStringLiteral("次の最接近：2003/8/27\n0.373 AU ( ")))
        << ForecastText(f).toStdString();
}

TEST_F(Forecast, StartCloseToAnApproach)
{
    const OrbitElements earth = ElementsOf(3), mars = ElementsOf(4);
    const std::vector<Approach> y2003 =
        ApproachesBetween(earth, mars, GD2JD2(2003, 8, 1, 0, 0, 0, 1), GD2JD2(2003, 9, 30, 0, 0, 0, 1));
    ASSERT_EQ(y2003.size(), 1u);
    const double minimum = y2003[0].jd;
    // An hour before the minimum the distance is still falling: the next
    // approach is that one, less than a step away.
    const ApproachForecast before = ForecastApproaches(earth, mars, minimum - 1.0 / 24, 5);
    ASSERT_TRUE(before.has_next);
    EXPECT_NEAR(before.next.jd, minimum, 1.0 / 1440);
    // An hour after it the next one is the following opposition.
    const ApproachForecast after = ForecastApproaches(earth, mars, minimum + 1.0 / 24, 5);
    ASSERT_TRUE(after.has_next);
    EXPECT_GT(after.next.jd - minimum, 700);
}

struct PairCase {
    int a, b;          // BodyIds; 0 is the Sun
    int year;          // start, 1 January local time
    double years;      // span searched
    double scan_step;  // step of the independent scan, days
};

TEST_F(Forecast, EveryApproachMatchesAFineScanAndMinuteBruteForce)
{
    const PairCase cases[] = {
        {3, 4, 2003, 20, 0.5}, {1, 2, 2026, 10, 0.25},  {3, 0, 2026, 10, 0.5},
        {1, 0, 2026, 5, 0.1},  {5, 6, 1990, 60, 5},     {7, 8, 1900, 400, 10},
        {3, 9, 1980, 12, 0.1}, {3, 10, 2026, 20, 0.25}, {9, 0, 1900, 90, 0.5},
    };
    for (const PairCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.a << "-" << c.b << " from " << c.year);
        const OrbitElements a = ElementsOf(c.a), b = ElementsOf(c.b);
        const double from = GD2JD2(static_cast<int16_t>(c.year), 1, 1, 0, 0, 0, 1);
        const double to = from + c.years * YEAR_DAYS;
        const std::vector<Approach> got = ApproachesBetween(a, b, from, to);
        const std::vector<Approach> want = ScanApproaches(a, b, from, to, c.scan_step);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_FALSE(got.empty());
        for (size_t n = 0; n < got.size(); ++n) {
            // To the minute; the distance agrees closely even where the
            // distance is so flat that neighbouring minutes tie.
            EXPECT_NEAR(got[n].jd, want[n].jd, 1.5 / 1440) << "approach " << n;
            EXPECT_NEAR(got[n].distance_au, want[n].distance_au, 1e-9 * want[n].distance_au) << "approach " << n;
        }
    }
}

TEST_F(Forecast, SlowPairLooksBeyondTheSpanForTheNextApproach)
{
    // Uranus and Neptune were closest around 1993; from 2030 the next
    // approach is more than a century away.
    const double start = GD2JD2(2030, 1, 1, 0, 0, 0, 1);
    const ApproachForecast f = ForecastApproaches(ElementsOf(7), ElementsOf(8), start);
    EXPECT_FALSE(f.has_closest);
    ASSERT_TRUE(f.has_next);
    EXPECT_GT(f.next.jd, start + 100 * YEAR_DAYS);
    EXPECT_LT(f.next.jd, start + 200 * YEAR_DAYS);
    EXPECT_TRUE(ForecastText(f).endsWith(QStringLiteral("\n100年以内の最接近：なし"))) << ForecastText(f).toStdString();
}

TEST_F(Forecast, PairSelection)
{
    const double start = GD2JD2(2026, 1, 1, 0, 0, 0, 1);
    ApproachForecast f;
    const int16_t none[3] = {0, 0, 0};
    EXPECT_FALSE(ForecastForPair(0, none, start, f));
    // One body: its perihelion passages, closest to the Sun.
    const int16_t mercury[3] = {0, 1, 0};
    ASSERT_TRUE(ForecastForPair(1, mercury, start, f));
    ASSERT_TRUE(f.has_next && f.has_closest);
    const double q = BodyTable.semi_major_au[1] * (1 - BodyTable.eccentricity[1]);
    EXPECT_NEAR(f.next.distance_au, q, 1e-9);
    EXPECT_LT(f.next.jd - start, YEAR_DAYS * BodyTable.period_ratio[1]);
    // Every perihelion comes as close: the closest is the first of them.
    EXPECT_EQ(f.closest.jd, f.next.jd);
}

// One body ticked: the forecast is its distance from the Sun. For a fast
// planet, a long-period planet (inside the span and beyond it) and comets in
// the user slots, the next approach is the first perihelion an independent
// scan finds after the start, and the closest within the span the least of
// those it finds there (the first among equals), or none.
TEST_F(Forecast, OneBodyToTheSunMatchesAScanOfItsDistance)
{
    // Slot 11: a comet of some 300 years, its next perihelion beyond the span.
    SetSlot(11, 45.0, 0.98, 30.0, 100.0, 40.0, 10.0, 2460000.5, 0);
    struct Case {
        int body;
        int year;          // start, 1 January local time
        double scan_step;  // step of the independent scan, days
        bool within;       // a perihelion falls within the 100 years
        double minutes;    // agreement in time: Neptune's distance from the Sun is so flat
                           // at perihelion that it ties to the last bit over minutes
    };
    const Case cases[] = {
        {1, 2026, 0.25, true, 1.5}, {6, 2026, 5, true, 1.5},   {8, 2026, 10, true, 10},  {8, 2050, 10, false, 10},
        {9, 1900, 0.5, true, 1.5},  {9, 1990, 0.5, true, 1.5}, {10, 2026, 1, true, 1.5}, {11, 2026, 0.5, false, 1.5},
    };
    const OrbitElements sun = ElementsOf(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << " from " << c.year);
        const OrbitElements body = ElementsOf(c.body);
        const double start = GD2JD2(static_cast<int16_t>(c.year), 1, 1, 0, 0, 0, 1);
        const double span_end = start + 100 * YEAR_DAYS;
        const double period = YEAR_DAYS * BodyTable.period_ratio[c.body];
        const std::vector<Approach> want =
            ScanApproaches(body, sun, start, start + std::max(100 * YEAR_DAYS, 1.2 * period), c.scan_step);
        ASSERT_FALSE(want.empty());

        const int16_t pair[3] = {0, static_cast<int16_t>(c.body), 0};
        ApproachForecast f;
        ASSERT_TRUE(ForecastForPair(1, pair, start, f));
        ASSERT_TRUE(f.has_next);
        EXPECT_NEAR(f.next.jd, want.front().jd, c.minutes / 1440);
        EXPECT_NEAR(f.next.distance_au, want.front().distance_au, 1e-9 * want.front().distance_au);
        // Every perihelion is a perihelion distance from the Sun.
        const double q = BodyTable.semi_major_au[c.body] * (1 - BodyTable.eccentricity[c.body]);
        EXPECT_NEAR(f.next.distance_au, q, 1e-7 * q);

        ASSERT_EQ(f.has_closest, c.within);
        ASSERT_EQ(want.front().jd <= span_end, c.within) << "the case's premise";
        if (!c.within) {
            EXPECT_TRUE(ForecastText(f).endsWith(QStringLiteral("\n100年以内の最接近：なし")));
            continue;
        }
        Approach least = want.front();
        for (const Approach &a : want)
            if (a.jd <= span_end && a.distance_au < least.distance_au * (1 - 1e-9)) least = a;
        EXPECT_NEAR(f.closest.jd, least.jd, c.minutes / 1440);
        EXPECT_NEAR(f.closest.distance_au, least.distance_au, 1e-9 * least.distance_au);
    }
}

TEST_F(Forecast, ARequestKeepsThePairAsRunStartFixedIt)
{
    // The search runs beside the GUI thread, which may change the body table
    // (a slot's new elements) before the answer comes: the request holds
    // copies, so the answer is the one for the elements at run start.
    const double start = GD2JD2(2003, 8, 1, 0, 0, 0, 1);
    const int16_t earthMars[3] = {0, 3, 4};
    const int16_t slot[3] = {0, 10, 0};
    const ForecastRequest pair = ForecastRequestFor(2, earthMars, start);
    const ForecastRequest alone = ForecastRequestFor(1, slot, start);
    const QString pairText = ForecastLabelText(pair), aloneText = ForecastLabelText(alone);
    ASSERT_TRUE(pairText.startsWith(QStringLiteral("次の最接近：2003/8/27"))) << pairText.toStdString();
    ASSERT_FALSE(aloneText.isEmpty());

    BodyTable.semi_major_au[4] = 9;
    BodyTable.period_ratio[4] = 27;
    SetSlot(10, 5.0, 0.1, 10.0, 80.0, 20.0, 10.0, 2455000.5, 0);
    EXPECT_EQ(ForecastLabelText(pair), pairText);
    EXPECT_EQ(ForecastLabelText(alone), aloneText);
    EXPECT_NE(ForecastLabelText(ForecastRequestFor(1, slot, start)), aloneText);

    // No pair: nothing to show.
    const int16_t none[3] = {0, 0, 0};
    EXPECT_TRUE(ForecastLabelText(ForecastRequestFor(0, none, start)).isEmpty());
    EXPECT_TRUE(ForecastLabelText(ForecastRequestFor(3, earthMars, start)).isEmpty());
}

TEST_F(Forecast, ABodyCirclingInAnInstantIsNotSearchedForever)
{
    // Elements the editor accepts but no body has: an orbit of a few
    // microseconds would need endless samples. The search gives up and the
    // pair gets no forecast.
    OrbitElements odd = ElementsOf(3);
    odd.period_ratio = 1e-300;
    const double start = GD2JD2(2026, 1, 1, 0, 0, 0, 1);
    const ApproachForecast f = ForecastApproaches(ElementsOf(3), odd, start);
    EXPECT_FALSE(f.complete);
    EXPECT_FALSE(f.has_next);
    EXPECT_FALSE(f.has_closest);
    bool complete = true;
    ApproachesBetween(odd, OrbitElements{}, start, start + 1, &complete);
    EXPECT_FALSE(complete);
}

// Near the end of the years a run may show, neither the next approach nor
// the closest names an instant past the last one, also for a slow pair whose
// next approach is looked for beyond the span.
TEST_F(Forecast, NeverNamesAnInstantPastTheRunsRange)
{
    struct Case {
        int a, b;
        double start;
    } cases[] = {
        {3, 4, GD2JD2(4990, 1, 1, 0, 0, 0, 1)},
        {3, 4, GD2JD2(5000, 12, 1, 0, 0, 0, 1)},
        {5, 8, GD2JD2(4950, 1, 1, 0, 0, 0, 1)},
        {3, 4, RunRangeLastJd()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b << " from " << c.start);
        const ApproachForecast f = ForecastApproaches(ElementsOf(c.a), ElementsOf(c.b), c.start);
        ASSERT_TRUE(f.complete);
        if (f.has_next) {
            EXPECT_LE(f.next.jd, RunRangeLastJd());
        }
        if (f.has_closest) {
            EXPECT_LE(f.closest.jd, RunRangeLastJd());
        }
        const QString text = ForecastText(f);
        EXPECT_FALSE(text.contains(QStringLiteral("5001/"))) << text.toStdString();
    }
    // An approach in the last half minute is not rounded into the next year.
    ApproachForecast last;
    last.span_years = 100;
    last.has_next = last.has_closest = true;
    last.next.jd = last.closest.jd = RunRangeLastJd() - 10.0 / 86400;
    last.next.distance_au = last.closest.distance_au = 0.5;
    EXPECT_TRUE(ForecastText(last).startsWith(QStringLiteral("次の最接近：5000/12/31\n")))
        << ForecastText(last).toStdString();
    const ApproachForecast atEnd = ForecastApproaches(ElementsOf(3), ElementsOf(4), RunRangeLastJd());
    EXPECT_EQ(ForecastText(atEnd), QStringLiteral("次の最接近：なし\n100年以内の最接近：なし"));
}

// Elements the editor accepts but the search cannot follow: the label says
// why instead of staying blank.
TEST_F(Forecast, WhenItCannotForecastTheTextSaysWhy)
{
    const double start = GD2JD2(2026, 1, 1, 0, 0, 0, 1);
    OrbitElements grazing = ElementsOf(3);
    grazing.e = 0.999999;
    OrbitElements instant = ElementsOf(3);
    instant.period_ratio = 1e-300;
    OrbitElements beyond = ElementsOf(3);
    beyond.period_ratio = 1e-320;  // the mean motion is no longer a number
    struct Case {
        const char *what;
        OrbitElements el;
        QString text;
    } cases[] = {
        {"e = 0.999999", grazing, QStringLiteral("予測できません（天体の動きが速すぎます）")},
        {"period 1e-300", instant, QStringLiteral("予測できません（天体の動きが速すぎます）")},
        {"period 1e-320", beyond, QStringLiteral("予測できません（軌道要素が計算できる範囲を超えています）")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ApproachForecast f = ForecastApproaches(ElementsOf(4), c.el, start);
        EXPECT_FALSE(f.complete);
        EXPECT_EQ(ForecastText(f), c.text);
    }
    // Through the pair as run start gives it.
    BodyTable.eccentricity[9] = 0.999999;
    BodyTable.semi_major_au[9] = 1;
    BodyTable.period_ratio[9] = 1;
    const int16_t pair[3] = {0, 9, 0};
    ApproachForecast f;
    ASSERT_TRUE(ForecastForPair(1, pair, start, f));
    EXPECT_EQ(ForecastText(f), QStringLiteral("予測できません（天体の動きが速すぎます）"));
}

TEST(ForecastText, DateAndDistanceStyle)
{
    PrepareModel();
    ApproachForecast f;
    f.span_years = 100;
    f.has_next = true;
    // Midnight local time exactly: the date is that day, not the one before.
    f.next = {GD2JD2(2003, 8, 27, 0, 0, 0, 1), 1.0};
    f.has_closest = true;
    f.closest = {GD2JD2(2287, 8, 29, 23, 59, 40, 1), 0.3727};
    EXPECT_EQ(ForecastText(f),
              QStringLiteral("次の最接近：2003/8/27\n1.000 AU ( 149,597,871 km)\n"
                             "100年以内の最接近：2287/8/30\n0.373 AU ( 55,755,127 km)"));
    f.has_next = f.has_closest = false;
    EXPECT_EQ(ForecastText(f), QStringLiteral("次の最接近：なし\n100年以内の最接近：なし"));
}

}  // namespace
