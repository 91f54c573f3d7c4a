// Every rule of the run in every mode: the pause date, the running closest
// approach and its refinement between ticks, the ends of the years a run may
// show, the view from a body and a change of rate, each in real time and
// accelerated, forward and backward, placed by the elements and by the
// precise ephemeris. The run model is driven as the main window drives it
// (start, then one step per tick), the clock through its seam.
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/clock.h"
#include "core/cmdline.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"

#include <QDateTime>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400;

struct Mode {
    double ticks_per_day;  // 0: real time
    bool reverse;
    Ephemeris model;
};

std::string ModeName(const testing::TestParamInfo<Mode> &info)
{
    const Mode &m = info.param;
    std::string name = m.ticks_per_day == 0 ? "RealTime" : "Per" + std::to_string(int(m.ticks_per_day));
    name += m.reverse ? "Backward" : "Forward";
    name += m.model == Ephemeris::Precise ? "Precise" : "Elements";
    return name;
}

// The local date and time parts (elements 1..3) of an instant.
void PartsOf(double jd, int16_t date[4], int16_t time[4])
{
    date[0] = time[0] = 0;
    JD2GD2(jd, 1, date[1], date[2], date[3], time[1], time[2], time[3]);
}

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double EarthMarsAu(double jd)
{
    double e[3], m[3];
    BodyPositionAt(RunModel::get().ephemeris(), 3, jd, e);
    BodyPositionAt(RunModel::get().ephemeris(), 4, jd, m);
    return Distance(e, m);
}

class RunModes : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        PrepareModel();
        RunModel::get().setEphemeris(GetParam().model);
        clock_ = QDateTime(QDate(2021, 9, 4), QTime(7, 5, 0));
        SetClockSource([this] { return clock_; });
        RunModel &run = RunModel::get();
        for (int k = 1; k <= 11; ++k) run.setShown(k, false);
        run.resetPace();
        run.setFirstObserves(true);
        SimClock.pause_set = 0;
    }
    void TearDown() override
    {
        SetClockSource({});
        RunModel::get().setEphemeris(Ephemeris::Elements);
        RunModel::get().resetPace();
        RunModel::get().end();
        SimClock.pause_set = 0;
        pair_count = 0;
    }

    bool realTime() const { return GetParam().ticks_per_day == 0; }

    // The simulated time one tick covers, signed. In real time the test's
    // clock moves on by this much before each tick (backward for a backward
    // "real" mode: the clock set back).
    double stride() const
    {
        const Mode &m = GetParam();
        const double days = m.ticks_per_day == 0 ? 3.0 / 24 : 1 / m.ticks_per_day;
        return m.reverse ? -days : days;
    }

    // A run of the Earth and Mars, the closest-approach pair, from the local
    // instant of Julian Day jd, at the mode's rate and direction.
    void Start(double jd)
    {
        RunModel &run = RunModel::get();
        run.setShown(3, true);
        run.setShown(4, true);
        bool both[12] = {};
        both[3] = both[4] = true;
        run.choosePair(both);
        run.resetClosest();
        int16_t date[4], time[4];
        PartsOf(jd, date, time);
        run.setRate(GetParam().ticks_per_day);
        run.takeStartAt(date, time);
        run.setReverse(GetParam().reverse);
        run.start(SimClock.start_jd);
    }

    // One tick; in real time the clock has moved on by the stride first.
    RunModel::StepEnd Step()
    {
        if (SimClock.ticks_per_day == 0) clock_ = clock_.addMSecs(qint64(std::llround(stride() * 86400000)));
        return RunModel::get().step();
    }

    // The instants of n ticks from a start at jd.
    std::vector<double> Instants(double jd, int n)
    {
        const QDateTime clock = clock_;
        Start(jd);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            Step();
            out.push_back(SimClock.current_jd);
        }
        clock_ = clock;
        return out;
    }

    QDateTime clock_;
};

// The pause fires on the first tick whose instant is at or past the pause
// date in the direction time runs (the tick that lands exactly on it
// included), after that instant has been reached; once fired it is no
// longer pending and does not fire again.
TEST_P(RunModes, PauseDateFiresOnTheFirstInstantThatReachesIt)
{
    const double start = GD2JD2(2003, 8, 1, 12, 0, 0, 1);
    const std::vector<double> instants = Instants(start, 6);
    struct Case {
        const char *what;
        double pause_jd;
        int fires_at;  // tick, 1..
    };
    const double s = stride();
    const Case cases[] = {
        {"exactly on the third tick", instants[2], 3},
        {"just past the second tick", instants[1] + s * 1e-3, 3},
        {"just before the third tick", instants[2] - s * 1e-3, 3},
        {"exactly on the first tick", instants[0], 1},
        {"behind the start", start - s, 1},
        {"at the start", start, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Start(start);
        RunModel::get().armPause();
        SimClock.pause_jd = c.pause_jd;
        int fired = 0;
        for (int tick = 1; tick <= 5; ++tick) {
            const RunModel::StepEnd end = Step();
            EXPECT_TRUE(end.moved);
            EXPECT_DOUBLE_EQ(SimClock.current_jd, instants[size_t(tick - 1)]);
            if (end.pause_date) {
                EXPECT_EQ(fired, 0) << "fired again at tick " << tick;
                if (fired == 0) fired = tick;
            }
            EXPECT_EQ(SimClock.pause_set, tick >= c.fires_at ? 0 : 1) << "tick " << tick;
        }
        EXPECT_EQ(fired, c.fires_at);
    }
    // No pause date pending: the same ticks pass it by.
    Start(start);
    SimClock.pause_jd = instants[0];
    for (int tick = 1; tick <= 3; ++tick) EXPECT_FALSE(Step().pause_date);
}

// The running closest approach is the minimum the ticks met, refined between
// them to the instant the model in use puts it at, whatever the rate and the
// direction; before a minimum has passed it is the nearest tick.
TEST_P(RunModes, RunningMinimumIsRefinedBetweenTheTicks)
{
    // The Earth–Mars approach of August 2003 by the model in use: a ternary
    // search of the distance, independent of the run's own refinement.
    double lo = GD2JD2(2003, 8, 24, 0, 0, 0, 0), hi = GD2JD2(2003, 8, 31, 0, 0, 0, 0);
    while (hi - lo > 1e-8) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (EarthMarsAu(m1) < EarthMarsAu(m2))
            hi = m2;
        else
            lo = m1;
    }
    const double t_min = (lo + hi) / 2;
    const double d_min_km = EarthMarsAu(t_min) * AU_KM;

    // The minimum falls a third of a tick past the third tick's instant.
    const double s = stride();
    Start(t_min - 3.3 * s);
    double nearest_tick_km = RunModel::get().approach().distance_km;
    EXPECT_TRUE(RunModel::get().approach().closest_set);
    for (int tick = 1; tick <= 3; ++tick) {
        Step();
        nearest_tick_km = std::min(nearest_tick_km, RunModel::get().approach().distance_km);
        // Not passed yet: the nearest tick so far.
        EXPECT_DOUBLE_EQ(closest_km, nearest_tick_km) << "tick " << tick;
    }
    for (int tick = 4; tick <= 6; ++tick) Step();
    EXPECT_LT(closest_km, nearest_tick_km);
    EXPECT_NEAR(closest_km, d_min_km, 1.0);
    EXPECT_EQ(RunModel::get().approach().closest_date.toStdString(), ApproachDateText(t_min).toStdString());
    // Further ticks, farther apart, leave it.
    const double kept = closest_km;
    for (int tick = 7; tick <= 9; ++tick) Step();
    EXPECT_EQ(closest_km, kept);
}

// A run stops exactly on the first or last instant of the years it may
// show: the tick that would pass it lands there, says so, and a tick from
// there neither moves nor changes the date shown.
TEST_P(RunModes, RangeEndsAreReachedExactlyAndHeld)
{
    const bool backward = stride() < 0;
    const double end_jd = backward ? RunRangeFirstJd() : RunRangeLastJd();
    Start(end_jd - 2.5 * stride());
    for (int tick = 1; tick <= 2; ++tick) {
        const RunModel::StepEnd end = Step();
        EXPECT_TRUE(end.moved);
        EXPECT_FALSE(end.range_end) << "tick " << tick;
        EXPECT_TRUE(InstantInRunRange(SimClock.current_jd));
    }
    RunModel::StepEnd end = Step();
    EXPECT_TRUE(end.moved);
    EXPECT_TRUE(end.range_end);
    EXPECT_EQ(SimClock.current_jd, end_jd);
    const int16_t want_date[4] = {0, int16_t(backward ? START_YEAR_MIN : START_YEAR_MAX), int16_t(backward ? 1 : 12),
                                  int16_t(backward ? 1 : 31)};
    EXPECT_EQ(DateText(SimClock.date), DateText(want_date));
    EXPECT_EQ(SimClock.time[1], backward ? 0 : 23);
    EXPECT_EQ(SimClock.time[3], backward ? 0 : 59);

    end = Step();
    EXPECT_FALSE(end.moved);
    EXPECT_TRUE(end.range_end);
    EXPECT_EQ(SimClock.current_jd, end_jd);
    EXPECT_EQ(DateText(SimClock.date), DateText(want_date));
    EXPECT_EQ(SimClock.time[2], backward ? 0 : 59);
}

// The observer of a pair looks along the way it moves over the coming tick:
// one tick on (back, in a backward run) in the accelerated modes, one second
// on in real time; it stands where the model in use puts it then.
TEST_P(RunModes, ViewFromABodyLooksOneTickOnAsTheModelPlacesIt)
{
    Start(GD2JD2(2003, 8, 1, 12, 0, 0, 1));
    for (const bool firstObserves : {true, false}) {
        SCOPED_TRACE(firstObserves ? "the Earth observes" : "Mars observes");
        RunModel::get().setFirstObserves(firstObserves);
        Step();
        const RunModel::PairView &v = RunModel::get().pairView();
        const double ahead = realTime() ? kSecond : stride();
        EXPECT_NEAR(v.lookahead_jd - SimClock.current_jd, ahead, 1e-9);
        EXPECT_EQ(v.viewer, firstObserves ? 3 : 4);
        EXPECT_EQ(v.target, firstObserves ? 4 : 3);
        double now[3], next[3], target[3], other[3];
        if (GetParam().model == Ephemeris::Precise) {
            ASSERT_TRUE(PrecisePositionAt(v.viewer, SimClock.current_jd, now));
            ASSERT_TRUE(PrecisePositionAt(v.viewer, v.lookahead_jd, next));
            ASSERT_TRUE(PrecisePositionAt(v.target, SimClock.current_jd, target));
        } else {
            PositionAt(ElementsOf(v.viewer), SimClock.current_jd, now);
            PositionAt(ElementsOf(v.viewer), v.lookahead_jd, next);
            PositionAt(ElementsOf(v.target), SimClock.current_jd, target);
        }
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(v.viewer_xyz[r], now[r], 1e-12);
            EXPECT_NEAR(v.viewer_next_xyz[r], next[r], 1e-12);
            EXPECT_NEAR(v.target_xyz[r], target[r], 1e-12);
            EXPECT_NEAR(v.viewer_motion[r], next[r] - now[r], 1e-12);
            other[r] = BodyTable.helio_au[r + 1][v.target];
        }
        EXPECT_NEAR(v.distance_au, Distance(now, other), 1e-12);
    }
}

// The shared date and time parts follow the instant every tick reaches (the
// windows that show them show the simulated instant), at either end of a
// day and across the turn of a year.
TEST_P(RunModes, ClockPartsFollowEveryInstantReached)
{
    Start(GD2JD2(2003, 12, 31, 23, 0, 0, 1) - 2 * stride());
    for (int tick = 1; tick <= 6; ++tick) {
        SCOPED_TRACE(tick);
        Step();
        int16_t date[4], time[4];
        PartsOf(SimClock.current_jd, date, time);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(SimClock.date[n], date[n]) << "date part " << n;
            EXPECT_EQ(SimClock.time[n], time[n]) << "time part " << n;
        }
    }
}

// A new rate takes effect from the next tick on, the direction kept; going
// to real time goes on from the instant reached at the clock's rate.
TEST_P(RunModes, RateSwitchTakesEffectFromTheNextTick)
{
    RunModel &run = RunModel::get();
    Start(GD2JD2(2003, 8, 1, 12, 0, 0, 1));
    Step();
    Step();
    const double reached = SimClock.current_jd;
    const double other_rate = GetParam().ticks_per_day == 300 ? 1 : 300;
    run.setRate(other_rate);
    Step();
    const double sign = GetParam().reverse && !realTime() ? -1 : 1;
    EXPECT_NEAR(SimClock.current_jd - reached, sign / other_rate, 1e-9);
    EXPECT_NEAR(run.pairView().lookahead_jd - SimClock.current_jd, sign / other_rate, 1e-9);

    // To real time: the clock's own rate from where the run stands.
    const double there = SimClock.current_jd;
    run.setRate(0);
    run.keepRealTimeFromNow();
    clock_ = clock_.addSecs(600);
    run.step();
    EXPECT_NEAR(SimClock.current_jd - there, 600 * kSecond, 0.5 * kSecond);
    EXPECT_NEAR(run.pairView().lookahead_jd - SimClock.current_jd, kSecond, 1e-9);
}

const Mode kModes[] = {
    {0, false, Ephemeris::Elements},   {1, false, Ephemeris::Elements},  {1, true, Ephemeris::Elements},
    {300, false, Ephemeris::Elements}, {300, true, Ephemeris::Elements}, {0, false, Ephemeris::Precise},
    {1, false, Ephemeris::Precise},    {1, true, Ephemeris::Precise},    {300, false, Ephemeris::Precise},
    {300, true, Ephemeris::Precise},
};
INSTANTIATE_TEST_SUITE_P(EveryMode, RunModes, ::testing::ValuesIn(kModes), ModeName);

// Real time with the clock set back (the stride backward): the run follows
// it backward, and the first instant a run may show holds it as in a
// backward accelerated run.
class RunModesClockBack : public RunModes {};
TEST_P(RunModesClockBack, RealTimeFollowsAClockSetBackToTheFirstInstant)
{
    ASSERT_LT(stride(), 0);
    const double first = RunRangeFirstJd();
    Start(first - 2.5 * stride());
    EXPECT_TRUE(Step().moved);
    EXPECT_TRUE(Step().moved);
    EXPECT_LT(SimClock.current_jd, first - stride());
    RunModel::StepEnd end = Step();
    EXPECT_TRUE(end.range_end);
    EXPECT_EQ(SimClock.current_jd, first);
    end = Step();
    EXPECT_FALSE(end.moved);
    EXPECT_EQ(SimClock.current_jd, first);
}
INSTANTIATE_TEST_SUITE_P(RealTime, RunModesClockBack,
                         ::testing::Values(Mode{0, true, Ephemeris::Elements}, Mode{0, true, Ephemeris::Precise}),
                         ModeName);

}  // namespace
