// Starting at a chosen instant, the faster rates, reverse, stepping while
// paused, the bounds of the years a run may show, and the forecast.
#include "simfixture.h"

#include "core/calendar.h"
#include "core/cmdline.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/background.h"
#include "views/frmAView.h"

#include <QTest>

#include <array>
#include <cmath>

namespace {

constexpr double kSecond = 1.0 / 86400;

// Unticks "start now" and puts the given local instant into the editor.
void StartAt(frmTrace *t, int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    t->chkStartNow->setChecked(false);
    t->dtpStart->setDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
}

TEST_F(SimTest, ChosenStartInstantAndForecastForEarthAndMars)
{
    // The editor follows the box.
    EXPECT_TRUE(t->chkStartNow->isChecked());
    EXPECT_FALSE(t->dtpStart->isEnabled());
    Choose({3, 4}, {3, 4});
    StartAt(t, 2003, 8, 1);
    EXPECT_TRUE(t->dtpStart->isEnabled());
    StartRun(5);
    ASSERT_TRUE(t->running());
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2003/8/1"));
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2003/8/1 0:0:0"));
    EXPECT_DOUBLE_EQ(SimClock.start_jd, GD2JD2(2003, 8, 1, 0, 0, 0, 1));
    ASSERT_TRUE(WaitForForecast(t));
    const QString forecast = t->lblForecast->text();
    EXPECT_TRUE(forecast.contains(QStringLiteral("2003/8/27"))) << forecast.toStdString();
    EXPECT_TRUE(forecast.contains(QStringLiteral("0.373"))) << forecast.toStdString();

    // Ticking the box again: the clock's instant, and no pair no forecast.
    t->cmdStop_Click();
    t->chkStartNow->setChecked(true);
    EXPECT_FALSE(t->dtpStart->isEnabled());
    Choose({3, 4});
    StartRun(1);
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2021/9/4"));
    EXPECT_TRUE(t->lblForecast->text().isEmpty());
}

// A user slot whose start anomaly was worked out for another instant (when
// its elements were accepted, before the start instant was chosen) still
// starts where it stands at the run's start instant: no stray first marker,
// trace dot or closest approach far from its orbit's place.
TEST_F(SimTest, AUserSlotStartsWhereItStandsAtTheChosenInstant)
{
    BodyTable.semi_major_au[9] = 2.7;
    BodyTable.eccentricity[9] = 0.08;
    BodyTable.inclination_deg[9] = 10.6;
    BodyTable.node_deg[9] = 80.3;
    BodyTable.peri_arg_deg[9] = 73.6;
    BodyTable.mean_anomaly_epoch_deg[9] = 60;
    BodyTable.period_ratio[9] = std::pow(2.7, 1.5);
    BodyTable.user_epoch_jd[1] = 2459000.5;
    BodyTable.user_name[1] = QStringLiteral("slot body");
    BodyTable.mean_anomaly_start_deg[9] = 200;  // as for the clock's instant in 2021
    BodyTable.ecc_anomaly_start[9] = 200;
    Choose({3}, {3});
    t->chkPlanets[8]->blockSignals(true);  // no editor for this check
    t->chkPlanets[8]->setChecked(true);
    t->chkPlanets[8]->blockSignals(false);
    t->chkDistance[8]->setChecked(true);
    StartAt(t, 2003, 8, 1);
    StartRun(1);
    ASSERT_TRUE(t->running());
    double want[3];
    BodyPositionAt(Ephemeris::Elements, 9, GD2JD2(2003, 8, 1, 0, 0, 0, 1), want);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(BodyTable.helio_au[r + 1][9], want[r]) << r;
    // The first closest approach is the pair's distance at that instant.
    double earth[3];
    BodyPositionAt(Ephemeris::Elements, 3, SimClock.start_jd, earth);
    const double d =
        std::sqrt((want[0] - earth[0]) * (want[0] - earth[0]) + (want[1] - earth[1]) * (want[1] - earth[1]) +
                  (want[2] - earth[2]) * (want[2] - earth[2]));
    EXPECT_DOUBLE_EQ(closest_km, d * AU_KM);
}

TEST_F(SimTest, ForecastFillsInAfterTheRunHasStartedAndOnlyTheNewestAnswerCounts)
{
    // Mercury and Venus, the slowest search: the run is going and its first
    // frame drawn while the label says the search is on.
    Choose({1, 2}, {1, 2});
    StartRun(4);
    EXPECT_TRUE(t->running());
    EXPECT_FALSE(t->lblDate0->text().isEmpty());
    EXPECT_EQ(t->lblForecast->text(), kSearching);

    // Ended and started again with another pair before the answer: the
    // label waits for the second search and shows only its answer.
    t->cmdStop_Click();
    Choose({3, 4}, {3, 4});
    StartAt(t, 2003, 8, 1);
    StartRun(4);
    EXPECT_EQ(t->lblForecast->text(), kSearching);
    QStringList seen;
    ASSERT_TRUE(WaitForForecast(t, &seen));
    ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("次の最接近：2003/8/27"))) << seen[1].toStdString();

    // Without a pair there is nothing to wait for, and an answer still on
    // its way is dropped.
    t->cmdStop_Click();
    Choose({1, 2}, {1, 2});
    StartRun(4);
    t->cmdStop_Click();
    Choose({3});
    StartRun(4);
    EXPECT_TRUE(t->lblForecast->text().isEmpty());
    ASSERT_TRUE(BackgroundText::waitForDone(TestTimeLimitMs()));
    FlushEvents();
    EXPECT_TRUE(t->lblForecast->text().isEmpty());
}

TEST_F(SimTest, CommandLineInstantFillsTheEditorWhenTheWindowIsBuilt)
{
    frmTrace::unload();
    start_request.given = true;
    start_request.date[1] = 2003, start_request.date[2] = 8, start_request.date[3] = 1;
    start_request.time[1] = 21, start_request.time[2] = 30, start_request.time[3] = 5;
    frmTrace *w = frmTrace::get();
    start_request = StartRequestT{};
    EXPECT_FALSE(w->chkStartNow->isChecked());
    EXPECT_TRUE(w->dtpStart->isEnabled());
    EXPECT_EQ(w->dtpStart->dateTime(), QDateTime(QDate(2003, 8, 1), QTime(21, 30, 5), Qt::UTC));
}

TEST_F(SimTest, EditorRefusesYearsOutsideTheDialogsRange)
{
    t->dtpStart->setDateTime(QDateTime(QDate(5001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(t->dtpStart->date().year(), START_YEAR_MAX);
    t->dtpStart->setDateTime(QDateTime(QDate(-3, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(t->dtpStart->date(), QDate(START_YEAR_MIN, 1, 1));
}

TEST_F(SimTest, EachModeKeepsItsIntervalAndStep)
{
    struct Case {
        int mode;
        int interval_ms;
        double step_days;
    };
    // The five original modes keep the one-second timer; the two fastest
    // draw 25 frames a second.
    const Case cases[] = {{1, 1000, 1},         {2, 1000, 0.2}, {3, 1000, 1.0 / 60},
                          {4, 1000, 1.0 / 300}, {5, 40, 0.4},   {6, 40, 4}};
    Choose({3});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        StartRun(c.mode);
        EXPECT_EQ(t->tmrTrace->interval(), c.interval_ms);
        const double start = SimClock.current_jd;
        t->tmrTrace_Timer();
        EXPECT_NEAR(SimClock.current_jd - start, c.step_days, 1e-9);
        t->cmdStop_Click();
    }
    StartRun(0);
    EXPECT_EQ(t->tmrTrace->interval(), 1000);
    EXPECT_EQ(SimClock.ticks_per_day, 0);
}

TEST_F(SimTest, RealTimeFromAChosenInstantRunsAtTheClocksRate)
{
    Choose({3});
    StartAt(t, 2003, 8, 1, 12, 0, 0);
    StartRun(0);
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 10)));
    t->tmrTrace_Timer();
    EXPECT_NEAR(SimClock.current_jd, GD2JD2(2003, 8, 1, 12, 0, 10, 1), 0.5 * kSecond);
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2003/8/1 12:0:10"));

    // Started now, real time stays the clock itself.
    t->cmdStop_Click();
    t->chkStartNow->setChecked(true);
    StartRun(0);
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(SimClock.current_jd, GD2JD2(2021, 9, 4, 7, 5, 10, 1));
}

TEST_F(SimTest, ReverseRunsBackAndCanBeToggledDuringARun)
{
    EXPECT_FALSE(t->chkReverse->isEnabled());  // real time is selected
    t->optMode[1]->setChecked(true);
    EXPECT_TRUE(t->chkReverse->isEnabled());
    Choose({3, 4}, {3, 4});
    StartAt(t, 2003, 8, 1);
    t->chkReverse->setChecked(true);
    StartRun(1);
    const double start = SimClock.current_jd;
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(SimClock.current_jd, start - 1);
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2003/7/31"));
    t->chkReverse->setChecked(false);
    t->tmrTrace_Timer();
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(SimClock.current_jd, start + 1);
    t->optMode[0]->setChecked(true);
    EXPECT_FALSE(t->chkReverse->isEnabled());
}

TEST_F(SimTest, PauseDateIsReachedFromEitherSide)
{
    struct Case {
        bool reverse;
        int pause_day;  // of August 2003; 0 is 31 July
        int ticks;      // ticks of one day until the pause
    };
    const Case cases[] = {{false, 4, 3}, {true, -2, 3}, {true, 0, 1}, {false, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pause_day);
        Choose({3});
        StartAt(t, 2003, 8, 1);
        t->chkReverse->setChecked(c.reverse);
        SimClock.pause_set = 1;
        SimClock.pause_jd = GD2JD2(2003, 8, c.pause_day, 0, 0, 0, 1);
        StartRun(1);
        int ticks = 0;
        while (t->running() && ticks < 10) {
            t->tmrTrace_Timer();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
        EXPECT_EQ(SimClock.pause_set, 0);
        t->cmdStop_Click();
        t->chkReverse->setChecked(false);
    }
}

// A run that would pass the first or the last instant of the years it may
// show goes exactly there, shows it and pauses, in every mode; a tick from
// there stays and pauses again, and turning round goes on normally.
TEST_F(SimTest, RunsStopOnTheFirstAndLastInstantOfTheirYears)
{
    const QDateTime first(QDate(START_YEAR_MIN, 1, 1), QTime(0, 0, 0), Qt::UTC);
    const QDateTime last(QDate(START_YEAR_MAX, 12, 31), QTime(23, 59, 59), Qt::UTC);
    const QString firstText = QStringLiteral("日時： 1/1/1 0:0:0");
    const QString lastText = QStringLiteral("日時： 5000/12/31 23:59:59");
    struct Case {
        int mode;
        int step_seconds;  // of simulated time per tick
    };
    const Case cases[] = {{1, 86400}, {2, 17280}, {3, 1440}, {4, 288}, {5, 34560}, {6, 345600}};
    Choose({3, 4}, {3, 4});
    for (const Case &c : cases) {
        for (const bool reverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (reverse ? " reverse" : " forward"));
            // Two and a half steps from the end: the third step passes it.
            const qint64 before = qint64(c.step_seconds) * 5 / 2;
            const QDateTime from = reverse ? first.addSecs(before) : last.addSecs(-before);
            t->chkStartNow->setChecked(false);
            t->dtpStart->setDateTime(from);
            t->chkReverse->setChecked(reverse);
            StartRun(c.mode);
            for (int tick = 0; tick < 10 && t->running(); ++tick) t->tmrTrace_Timer();
            EXPECT_FALSE(t->running());
            EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
            EXPECT_EQ(SimClock.current_jd, reverse ? RunRangeFirstJd() : RunRangeLastJd());
            EXPECT_EQ(t->lblDT->text(), reverse ? firstText : lastText);
            // Resumed at the end, it stays there and pauses again.
            t->cmdWait_Click();
            t->tmrTrace_Timer();
            EXPECT_FALSE(t->running());
            EXPECT_EQ(SimClock.current_jd, reverse ? RunRangeFirstJd() : RunRangeLastJd());
            EXPECT_EQ(t->lblDT->text(), reverse ? firstText : lastText);
            // Turning round goes on normally.
            t->chkReverse->setChecked(!reverse);
            t->cmdWait_Click();
            t->tmrTrace_Timer();
            EXPECT_TRUE(t->running());
            EXPECT_NEAR(std::fabs(SimClock.current_jd - (reverse ? RunRangeFirstJd() : RunRangeLastJd())),
                        c.step_seconds * kSecond, 1e-6);
            t->cmdStop_Click();
        }
    }
    t->chkReverse->setChecked(false);

    // Real time from an instant two seconds before the last one: one second
    // later it runs on, five seconds later it stands on the last instant.
    t->chkStartNow->setChecked(false);
    t->dtpStart->setDateTime(last.addSecs(-2));
    StartRun(0);
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 1)));
    t->tmrTrace_Timer();
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 5000/12/31 23:59:58"));
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 6)));
    t->tmrTrace_Timer();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(SimClock.current_jd, RunRangeLastJd());
    EXPECT_EQ(t->lblDT->text(), lastText);
    t->cmdStop_Click();

    // A step while paused at the last instant stays there.
    t->dtpStart->setDateTime(last);
    StartRun(1);
    t->cmdWait_Click();
    t->StepTick(+1);
    EXPECT_EQ(SimClock.current_jd, RunRangeLastJd());
    EXPECT_FALSE(t->running());
    t->StepTick(-1);
    EXPECT_NEAR(SimClock.current_jd, RunRangeLastJd() - 1, 1e-9);
}

// The view from a body looks the way the observer moves on the screen: along
// its orbit in a forward run, against it in a reverse one, turning round when
// reverse is clicked during the run; the viewing angle is taken from that
// direction.
TEST_F(SimTest, ViewFromABodyLooksAlongTheMotionShownAlsoInReverse)
{
    struct Case {
        int mode;
        bool reverse;
        int observer;  // 0: Earth observes Mars, 1: Mars observes Earth
    };
    const Case cases[] = {{1, false, 0}, {1, true, 0}, {1, true, 1}, {4, true, 0}, {4, false, 1}};
    auto helio = [](int k) {
        return std::array<double, 3>{BodyTable.helio_au[1][k], BodyTable.helio_au[2][k], BodyTable.helio_au[3][k]};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.reverse ? " reverse" : " forward") << " observer "
                                        << c.observer);
        Choose({3, 4}, {3, 4});
        StartAt(t, 2003, 8, 1);
        t->optMode[c.mode]->setChecked(true);
        t->chkReverse->setChecked(c.reverse);
        StartRun(c.mode);
        frmAView::get()->optViewPoint[c.observer]->setChecked(true);
        const int viewer = c.observer == 0 ? 3 : 4, target = c.observer == 0 ? 4 : 3;
        for (int n = 0; n < 4; ++n) {
            if (n == 2) {
                // Reverse clicked during the run: the view turns with the motion.
                QTest::mouseClick(t->chkReverse, Qt::LeftButton);
                ASSERT_EQ(t->chkReverse->isChecked(), !c.reverse);
            }
            t->tmrTrace_Timer();
            const auto here = helio(viewer), other = helio(target);
            const double *m = RunModel::get().pairView().viewer_motion;
            const double motion[3] = {m[0], m[1], m[2]};
            const double angle = view_angle_deg;
            t->tmrTrace_Timer();
            const auto there = helio(viewer);
            double dot = 0, mm = 0, ss = 0, sight = 0, ll = 0;
            for (int r = 0; r < 3; ++r) {
                const double step = there[r] - here[r], line = other[r] - here[r];
                dot += motion[r] * step;
                mm += motion[r] * motion[r];
                ss += step * step;
                sight += step * line;
                ll += line * line;
            }
            ASSERT_GT(mm, 0);
            EXPECT_GT(dot / std::sqrt(mm * ss), 0.9999) << "tick " << n << ": not looking the way it moves";
            EXPECT_NEAR(angle, std::acos(sight / std::sqrt(ss * ll)) * 180 / std::acos(-1.0), 0.5) << "tick " << n;
        }
        t->cmdStop_Click();
    }
}

TEST_F(SimTest, StepsWhilePausedOnlyInAcceleratedModes)
{
    Choose({3});
    StartAt(t, 2003, 8, 1);
    StartRun(2);
    const double start = SimClock.current_jd;
    t->StepTick(+1);  // running: no step
    EXPECT_DOUBLE_EQ(SimClock.current_jd, start);
    t->cmdWait_Click();
    t->StepTick(+1);
    t->StepTick(+1);
    t->StepTick(-1);
    EXPECT_NEAR(SimClock.current_jd, start + 0.2, 1e-9);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
    // A pause date met by a step leaves the run paused and clears it.
    SimClock.pause_set = 1;
    SimClock.pause_jd = start;
    t->StepTick(-1);
    t->StepTick(-1);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(SimClock.pause_set, 0);
    t->cmdStop_Click();

    StartRun(0);
    t->cmdWait_Click();
    const double now = SimClock.current_jd;
    t->StepTick(+1);
    EXPECT_DOUBLE_EQ(SimClock.current_jd, now);
}

}  // namespace
