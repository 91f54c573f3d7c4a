// The small bodies' integration stays bounded: orbits it cannot follow and
// integrations that reach their limits fall back to the elements with a
// note, the forecast answers, memory stays within its limits, and the end
// of a run stops the background work at once.
#include <gtest/gtest.h>

#include "core/deltat.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/run.h"
#include "core/smallbodies.h"
#include "core/state.h"
#include "testutil.h"

#include <cmath>

namespace {

const double kStart = 2461056.0;  // 2026-01-15, UT

OrbitElements Orbit(double a, double e, double mean_deg = 40)
{
    OrbitElements el;
    el.a_au = a;
    el.e = e;
    el.i_deg = 12;
    el.node_deg = 80;
    el.peri_arg_deg = 150;
    el.mean_anomaly_deg = mean_deg;
    el.epoch_jd = 2461000.5;
    el.period_ratio = std::pow(a, 1.5);
    return el;
}

void PutInSlot(int k, const OrbitElements &el)
{
    BodyTable.semi_major_au[k] = el.a_au;
    BodyTable.eccentricity[k] = el.e;
    BodyTable.inclination_deg[k] = el.i_deg;
    BodyTable.node_deg[k] = el.node_deg;
    BodyTable.peri_arg_deg[k] = el.peri_arg_deg;
    BodyTable.mean_anomaly_epoch_deg[k] = el.mean_anomaly_deg;
    BodyTable.user_epoch_jd[k - 8] = el.epoch_jd;
    BodyTable.period_years[k] = el.period_ratio * BodyTable.period_years[3];
    BodyTable.period_ratio[k] = el.period_ratio;
    BodyTable.user_name[k - 8] = QStringLiteral("test\x1b[31m");
}

class SmallBodyBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        RunModel::get().setEphemeris(Ephemeris::Precise);
        ForgetSmallBodies();
        SmallBodyLimits l;
        l.max_steps = 400000;
        l.max_nodes = 100000;
        SetSmallBodyLimits(l);
    }
    void TearDown() override
    {
        CancelSmallBodies();
        ASSERT_TRUE(WaitSmallBodiesIdle(60000));
        SetSmallBodyLimits(SmallBodyLimits());
        ForgetSmallBodies();
        RunModel::get().setShown(9, false);
        RunModel::get().setEphemeris(Ephemeris::Elements);
    }
    // What the stored paths and the planets' table may hold at most.
    static size_t Bound() { return SmallBodyLimitsInUse().max_nodes * 56 + (size_t(4) << 20); }
};

TEST_F(SmallBodyBounds, ExtremeOrbitsFallBackToTheirElementsAndTheForecastAnswers)
{
    const struct {
        const char *what;
        OrbitElements el;
        bool refused;  // whether the integration gives up on it
        SmallBodyRefusal why;
    } cases[] = {
        {"e = 0.9999999999, a = 3", Orbit(3, 0.9999999999), true, SmallBodyRefusal::NearSun},
        {"a = 0.001", Orbit(0.001, 0.1), true, SmallBodyRefusal::ShortPeriod},
        {"e -> 1 at perihelion", Orbit(3, 0.999999, 0), true, SmallBodyRefusal::NearSun},
        {"tiny a, a little over a day", Orbit(0.0205, 0), true, SmallBodyRefusal::Steps},  // or another limit
        {"huge a", Orbit(1e5, 0.3), false, SmallBodyRefusal::None},
        {"near-parabolic comet at perihelion", Orbit(2000, 0.9998, 0), false, SmallBodyRefusal::None},
        {"Encke-like", Orbit(2.2, 0.85), false, SmallBodyRefusal::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetSmallBodies();
        PutInSlot(9, c.el);
        RunModel::get().setShown(9, true);
        // The body and the Sun: the forecast of a body that goes round in
        // minutes gives up after its samples, quickly without a planet's
        // theory to evaluate at each.
        const int16_t pair[3] = {0, 9, 0};
        ApproachForecast forecast;
        ASSERT_TRUE(ForecastForPair(1, pair, kStart, forecast, Ephemeris::Precise));
        EXPECT_FALSE(ForecastText(forecast).isEmpty());
        const SmallBodyRefusal why = SmallBodyRefused(ElementsOf(9));
        if (c.refused) {
            const bool limit = c.why == SmallBodyRefusal::Steps;
            if (limit)
                EXPECT_TRUE(why == SmallBodyRefusal::Steps || why == SmallBodyRefusal::Memory ||
                            why == SmallBodyRefusal::Time)
                    << int(why);
            else
                EXPECT_EQ(why, c.why);
            EXPECT_TRUE(EphemerisNote(Ephemeris::Precise, kStart, RunModel::get().shownSet())
                            .endsWith(QStringLiteral("　精密計算できません（test\\x1B[31m：") +
                                      SmallBodyRefusalText(why) + QStringLiteral("）：軌道要素で計算")))
                << EphemerisNote(Ephemeris::Precise, kStart, RunModel::get().shownSet()).toStdString();
            double pos[3];
            EXPECT_FALSE(SmallBodyPositionTT(ElementsOf(9), TerrestrialJd(kStart), pos));
        } else {
            // A bound orbit may still be flung out of the solar system by a
            // planet: then it too is refused, for that reason.
            EXPECT_TRUE(why == SmallBodyRefusal::None || why == SmallBodyRefusal::Hyperbolic) << int(why);
        }
        EXPECT_LE(SmallBodyStoredBytes(), Bound());
    }
}

// A run from the year 1100 with three bodies of this century's epochs: the
// three integrations pass nine centuries each and share one planets' table
// for them, which is cut back to one stretch once the last is done.
TEST_F(SmallBodyBounds, ARunsLongPassagesLeaveOneStretchOfTheTable)
{
    const double from = TerrestrialJd(2123000.5);  // 1100
    for (double a : {1.9, 2.4, 3.1}) PrepareSmallBody(Orbit(a, 0.1), from - 30, from + 100 * 365.25);
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    double pos[3];
    for (double a : {1.9, 2.4, 3.1}) EXPECT_TRUE(SmallBodyPositionTT(Orbit(a, 0.1), from + 50 * 365.25, pos)) << a;
    EXPECT_LE(SmallBodyStoredBytes(), Bound());
}

TEST_F(SmallBodyBounds, TheEndOfARunStopsTheIntegrationAtOnce)
{
    // Some twenty thousand orbits a year for two thousand years: far more
    // than could end between the request and the run's end.
    SmallBodyLimits l;
    l.max_steps = 1L << 40;
    l.max_seconds = 1e9;
    SetSmallBodyLimits(l);
    const OrbitElements el = Orbit(0.05, 0.1);
    const double tt = TerrestrialJd(kStart);
    PrepareSmallBody(el, tt - 1000 * 365.25, tt + 1000 * 365.25);
    RunModel::get().end();
    ASSERT_TRUE(WaitSmallBodiesIdle(60000));
    double pos[3];
    EXPECT_EQ(SmallBodyRefused(el), SmallBodyRefusal::None);
    // Nothing was published; a later question is answered anew.
    SetSmallBodyLimits(SmallBodyLimits());
    EXPECT_FALSE(SmallBodyPositionTT(el, tt, pos));
    CancelSmallBodies();
    ASSERT_TRUE(WaitSmallBodiesIdle(60000));
}

TEST_F(SmallBodyBounds, AStoredPathKeepsAWindowAroundTheInstantsAsked)
{
    SmallBodyLimits l;
    l.keep_days = 20 * 365.25;
    SetSmallBodyLimits(l);
    const OrbitElements el = Orbit(2.2, 0.3);
    const double tt = TerrestrialJd(kStart);
    std::shared_ptr<const SmallBodyTrajectory> first;
    size_t settled = 0;
    for (int year = 0; year <= 200; year += 5) {
        SCOPED_TRACE(year);
        const double at = tt + year * 365.25;
        const auto traj = SmallBodyTrajectoryFor(el, at - 365.25, at + 365.25);
        ASSERT_TRUE(traj);
        EXPECT_TRUE(traj->covers(at - 365.25) && traj->covers(at + 365.25));
        EXPECT_LE(traj->nodes.back().t - traj->nodes.front().t, l.keep_days + 30);
        if (!first) first = traj;
        // Steady once the window is full: no more than then, give or take.
        if (year == 40) settled = SmallBodyStoredBytes();
        if (year > 40) {
            EXPECT_LE(SmallBodyStoredBytes(), settled * 3 / 2);
        }
    }
    // Going back asks for the years again: they come out as before.
    double again[3], before[3];
    ASSERT_TRUE(first->at(tt, before));
    ASSERT_TRUE(SmallBodyTrajectoryFor(el, tt - 365.25, tt + 365.25)->at(tt, again));
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(again[r], before[r], 1e-6);
}

}  // namespace
