// Run start, the tick, stop, pause and the pause date.
#include "simfixture.h"

#include "core/calendar.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "sim/drawing.h"
#include "sim/frmDate.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

#include <cmath>

TEST_F(SimTest, StartWithEarthOutermostScalesTo197AndGoes)
{
    // Bodies 1 and 3 are ticked and only body 3 is in the pair list. StartRun(1) runs at one day
    // per tick, as the speed test below shows.
    Choose({1, 3}, {3});
    StartRun(1);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_TRUE(t->running());
    // The next test gives AutoScale(250, 3) = 200 / 1.0167 ≈ 196.72, which ScaleBarValue rounds to
    // the 197 read here.
    EXPECT_EQ(t->scrSS->value(), 197);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 197);  // the bar's handler took the rounded value
    EXPECT_EQ(t->lblSS->text(), QStringLiteral("197"));
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2021/9/4"));
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2021/9/4 7:5:0"));
    // The start instant is the fixture clock's 2021/9/4 7:05:00, and the current day starts equal
    // to it because no tick has run yet.
    EXPECT_DOUBLE_EQ(SimClock.start_jd, GD2JD2(2021, 9, 4, 7, 5, 0, 1));
    EXPECT_EQ(SimClock.current_jd, SimClock.start_jd);
    EXPECT_EQ(SimClock.ticks_per_day, 1);
    // The pair list is indexed from 1, so pair_body[1] is its first and only entry.
    EXPECT_EQ(pair_count, 1);
    EXPECT_EQ(pair_body[1], 3);
    // Controls of a run.
    EXPECT_FALSE(t->cmdStart->isEnabled());
    // While running, the body choice, the pause date label and the pair distance frame are locked,
    // and "stop" is the button that pauses.
    EXPECT_FALSE(t->fraPlanets->isEnabled());
    EXPECT_FALSE(t->lblDate1->isEnabled());
    EXPECT_FALSE(t->fraDistance->isEnabled());
    EXPECT_TRUE(t->cmdWait->isEnabled());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("stop"));
    EXPECT_TRUE(t->fraSS->isVisibleTo(t));
    EXPECT_TRUE(t->fraActive->isVisibleTo(t));
    // Labels are indexed by body number less one: body 1 is ticked and its label shows, while body
    // 2 is not and its label stays hidden.
    EXPECT_TRUE(t->lblPlanets[0]->isVisibleTo(t));
    EXPECT_FALSE(t->lblPlanets[1]->isVisibleTo(t));
    // First frame: closest approach to the Sun filled in, markers shown.
    EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2021/9/4"));
    // The approach label keeps the "x AU ( n km)" form that the last test of this file checks in
    // full.
    EXPECT_TRUE(t->lblDistance[2]->text().endsWith(QStringLiteral(" km)")));
    // Index 2 is body 3's marker.
    EXPECT_TRUE(t->shaPlanets[2]->isVisibleTo(t));
    // No rotation body chosen: no rotation view, no city dialog, no pair view.
    EXPECT_FALSE(frmPlanets::loaded() && frmPlanets::get()->isVisible());
    EXPECT_FALSE(frmWCity::loaded());
    EXPECT_FALSE(frmAView::loaded() && frmAView::get()->isVisible());
    // Planets' start anomalies by the mean-anomaly rule, E solved.
    for (int k = 1; k <= 8; ++k) {
        // On the first frame the current mean anomaly is still the start value, and that start is
        // held at zero or above.
        EXPECT_DOUBLE_EQ(BodyTable.mean_anomaly_deg[k], BodyTable.mean_anomaly_start_deg[k]);
        EXPECT_GE(BodyTable.mean_anomaly_start_deg[k], 0);
    }
}

TEST_F(SimTest, AutomaticScaleAndItsBounds)
{
    // With a 250 px centre and body 3, the scale is 200 / 1.0167 ≈ 196.715, which rounds to 197.
    EXPECT_NEAR(AutoScale(250, 3), 200 / 1.0167, 1e-9);
    EXPECT_EQ(ScaleBarValue(AutoScale(250, 3)), 197);
    // Body 1 gives about 428.55, rounded up to 429. A 300 px centre goes beyond that, and the bar
    // value stops at 450.
    EXPECT_NEAR(AutoScale(250, 1), 428.55, 0.005);
    EXPECT_EQ(ScaleBarValue(AutoScale(250, 1)), 429);
    EXPECT_EQ(ScaleBarValue(AutoScale(300, 1)), 450);
    // The bar value never drops below 1, so a scale of 0.2 reads 1.
    EXPECT_EQ(ScaleBarValue(0.2), 1);
    EXPECT_EQ(ScaleBarValue(196.5), 196);  // halves to even
    EXPECT_EQ(ScaleBarValue(197.5), 198);

    // A picture larger than designed with Mercury alone: held at 450.
    Choose({1});
    // A centre of 320 px stands for a picture larger than designed, and with Mercury alone the bar
    // stays at its 450 limit.
    ViewSettings.trace_center_px = 320;
    StartRun(1);
    EXPECT_EQ(t->scrSS->value(), 450);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 450);
    // Each part stops its run, so the next StartRun begins idle.
    t->cmdStop_Click();

    // When the bar already shows the rounded value, the exact scale stays.
    ViewSettings.trace_center_px = 250;
    Choose({3});
    // Because the bar already reads 197, the start's own setting of 197 changes nothing, so the
    // bar's handler is not called and the exact 196.715 remains. In the first test the bar moved,
    // and its handler put the rounded value into the scale.
    t->scrSS->setValue(197);
    StartRun(1);
    EXPECT_NEAR(ViewSettings.scale_px_per_au, 200 / 1.0167, 1e-9);
    t->cmdStop_Click();

    // Automatic scale off: the user's scale stays.
    t->chkVRSS->setChecked(false);
    t->scrSS->setValue(60);
    StartRun(1);
    EXPECT_EQ(t->scrSS->value(), 60);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 60);
}

TEST_F(SimTest, StartRefusals)
{
    struct Case {
        std::initializer_list<int> bodies, pair;
        int option;  // rotation option index or −1
        const char *message;
        const char *title;
    };
    // The cases are three pair bodies, no bodies at all, and rotation option 4 while only body 3
    // is ticked. The first refusal's title is "Retry" and the others' is "retry", and the
    // comparison is exact.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, -1, "天体数が不正(3以上)です。", "Retry"},
        {{}, {}, -1, "軌道を表示する惑星がありません。", "retry"},
        {{3}, {}, 4, "自転運動を表示する惑星がありません。", "retry"},
    };
    for (const Case &c : cases) {
        RecordedMessages().clear();
        Choose(c.bodies, c.pair);
        // All rotation options are cleared first, so one case's choice does not carry into the
        // next.
        for (QRadioButton *o : t->optPlanets) ClearOption(o);
        if (c.option >= 0) t->optPlanets[c.option]->setChecked(true);
        StartRun(1);
        ASSERT_EQ(RecordedMessages().size(), 1u) << c.message;
        EXPECT_EQ(RecordedMessages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(RecordedMessages()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
        // Every refusal leaves the window idle.
        EXPECT_FALSE(t->running()) << c.message;
        // Idle means "start" is enabled again and "stop" is disabled, as before the attempt.
        EXPECT_TRUE(t->cmdStart->isEnabled()) << c.message;
        EXPECT_FALSE(t->cmdWait->isEnabled()) << c.message;
    }
}

TEST_F(SimTest, ThirdPairBodyStopsAfterHidingTheEarlierMarkers)
{
    // All three markers are shown beforehand, so the test can see which ones the refused start
    // hides.
    Choose({1, 2, 3}, {1, 2, 3});
    for (int i = 0; i < 3; ++i) t->shaPlanets[i]->show();
    StartRun(1);
    // The pair count reaches 3 before the refusal. The markers of the first two pair bodies are
    // hidden, while the third keeps its state.
    EXPECT_EQ(pair_count, 3);
    EXPECT_FALSE(t->shaPlanets[0]->isVisibleTo(t));
    EXPECT_FALSE(t->shaPlanets[1]->isVisibleTo(t));
    EXPECT_TRUE(t->shaPlanets[2]->isVisibleTo(t));
}

TEST_F(SimTest, OnlyUserSlotsTickedIsRefusedEvenWithoutAutoScale)
{
    Choose({});
    t->chkVRSS->setChecked(false);
    // Signals are blocked, so ticking indexes 8 to 10 runs none of their handlers.
    for (int i = 8; i < 11; ++i) {
        t->chkPlanets[i]->blockSignals(true);
        t->chkPlanets[i]->setChecked(true);
        t->chkPlanets[i]->blockSignals(false);
    }
    t->chkDistance[9]->setChecked(true);  // counted, ticked in both
    StartRun(1);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("軌道を表示する惑星がありません。"));
    // The slot counts as one pair body even though the start is refused. closest_km still reads
    // 1e15, since no distance was recorded.
    EXPECT_EQ(pair_count, 1);
    EXPECT_EQ(closest_km, 1e15);
}

TEST_F(SimTest, RotationOptionForAnUntickedBodyStartsThenEnds)
{
    Choose({3, 4});
    t->optPlanets[5]->setChecked(true);  // Saturn, not ticked
    // The run starts and then ends with one message. Afterwards the window is idle and the scale
    // frame hidden, yet the start date stays written.
    StartRun(1, true);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_FALSE(t->running());
    EXPECT_TRUE(t->cmdStart->isEnabled());
    EXPECT_FALSE(t->fraSS->isVisibleTo(t));
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2021/9/4"));  // it had started
}

TEST_F(SimTest, RotationBodyFillsTheDataWindowAndStartsIt)
{
    Choose({3, 4});
    t->optPlanets[3]->setChecked(true);  // Mars
    StartRun(2);
    EXPECT_TRUE(RecordedMessages().empty());
    // Option index 3 gives body 4, one above the index.
    EXPECT_EQ(rotation_body, 4);
    frmPlanets *p = frmPlanets::get();
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->tmrPlanets->isActive());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("火星"));
    EXPECT_EQ(p->fraPlanets2->title(), QStringLiteral("火星"));
    // The data window's fields use fixed formats: one decimal for the radii, a scientific mass
    // with three decimals, four decimals for the next two, and one decimal with a degree sign for
    // the angle.
    EXPECT_EQ(p->txtRR1->text(), QStringLiteral("12756.3"));
    EXPECT_EQ(p->txtRR2->text(), QStringLiteral("6794.4"));
    EXPECT_EQ(p->txtM2->text(), QStringLiteral("6.421E+23"));
    EXPECT_EQ(p->txtBR2->text(), QStringLiteral("1.5170"));
    EXPECT_EQ(p->txtEA2->text(), QStringLiteral("0.1423"));
    EXPECT_EQ(p->txtOA->text(), QStringLiteral("0.0 °"));
    EXPECT_FALSE(p->lblDistance->isVisibleTo(p));
    EXPECT_FALSE(p->picDistance->isVisibleTo(p));
    EXPECT_FALSE(p->txtDistance->isVisibleTo(p));
    // Start mode 2 runs five ticks per day, against one for mode 1 and zero for mode 0.
    EXPECT_EQ(SimClock.ticks_per_day, 5);
}

TEST_F(SimTest, EarthAsRotationBodyOpensTheCityDialog)
{
    Choose({3});
    t->optPlanets[2]->setChecked(true);
    // Mode 0 follows the clock set by SetClock rather than counting ticks, so ticks_per_day is 0.
    StartRun(0);
    EXPECT_EQ(SimClock.ticks_per_day, 0);
    frmWCity *w = frmWCity::get();
    EXPECT_TRUE(w->isVisible());
    // The city dialog opens with both boxes ticked and its city frame enabled. The data window's
    // second-body frame, which carries the body's name in the Mars case, stays hidden here.
    EXPECT_TRUE(w->chkWCity->isChecked());
    EXPECT_TRUE(w->chkDistance->isChecked());
    EXPECT_TRUE(w->fraWCity->isEnabled());
    EXPECT_FALSE(frmPlanets::get()->fraPlanets2->isVisibleTo(frmPlanets::get()));
}

TEST_F(SimTest, PairOfTwoOpensTheViewFromABodyAndTheTickFeedsIt)
{
    // With both bodies in the pair, the view window offers one viewpoint per pair body, and the
    // line between the two markers is shown.
    Choose({3, 4}, {3, 4});
    StartRun(1);
    frmAView *av = frmAView::get();
    EXPECT_TRUE(av->isVisible());
    EXPECT_EQ(av->optViewPoint[0]->text(), QStringLiteral("地球"));
    EXPECT_EQ(av->optViewPoint[1]->text(), QStringLiteral("火星"));
    EXPECT_TRUE(t->linDistance->isVisibleTo(t));
    t->tmrTrace_Timer();
    // view is a reference to the model's pair view, so reads after each tick see the latest
    // values.
    const RunModel::PairView &view = RunModel::get().pairView();
    // helio_au rows 1 to 3 hold x, y and z, and its columns are body numbers. The pair distance is
    // the straight-line distance between columns 3 and 4.
    const double dx = BodyTable.helio_au[1][3] - BodyTable.helio_au[1][4];
    const double dy = BodyTable.helio_au[2][3] - BodyTable.helio_au[2][4];
    const double dz = BodyTable.helio_au[3][3] - BodyTable.helio_au[3][4];
    EXPECT_DOUBLE_EQ(view.distance_au, std::sqrt(dx * dx + dy * dy + dz * dz));
    // At one day per tick, the look-ahead instant is one day on.
    EXPECT_DOUBLE_EQ(view.lookahead_jd, SimClock.current_jd + 1);
    // Earth observes: its motion is its place one step on less its place now.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(view.viewer_xyz[r], BodyTable.helio_au[r + 1][3]);
        EXPECT_EQ(view.target_xyz[r], BodyTable.helio_au[r + 1][4]);
    }
    const double speed =
        std::sqrt(view.viewer_motion[0] * view.viewer_motion[0] + view.viewer_motion[1] * view.viewer_motion[1] +
                  view.viewer_motion[2] * view.viewer_motion[2]);
    // 2π / 365.25 ≈ 0.0172 AU per day, and the 2e-4 tolerance takes in the difference from that
    // figure.
    EXPECT_NEAR(speed, 2 * std::acos(-1.0) / 365.25, 2e-4);  // about one degree a day
    // The other observer.
    av->optViewPoint[1]->setChecked(true);
    t->tmrTrace_Timer();
    EXPECT_EQ(view.viewer_xyz[0], BodyTable.helio_au[1][4]);
}

TEST_F(SimTest, SpeedModesAdvanceTheClock)
{
    Choose({3});
    StartRun(1);
    // In mode 1 each of the three ticks adds exactly one day, taking 9/4 to 9/7 at the same time
    // of day.
    for (int n = 1; n <= 3; ++n) {
        const double before = SimClock.current_jd;
        t->tmrTrace_Timer();
        EXPECT_EQ(SimClock.current_jd - before, 1.0);
    }
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/7"));
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2021/9/7 7:5:0"));
    EXPECT_EQ(frmOrbitData::get()->lblDT[1]->text(), QStringLiteral("2021/9/7 7:5:0"));
    // The date array is indexed from 1 and holds the day at index 3, as in the carry test's
    // arrays.
    EXPECT_EQ(SimClock.date[3], 7);
    t->cmdStop_Click();

    // Option 4 advances 1/300 day, or 288 seconds, per tick, so 300 ticks make one day.
    t->optMode[4]->setChecked(true);
    // The start button is clicked directly and reuses the body 3 choice from above.
    t->cmdStart_Click();
    for (int n = 0; n < 299; ++n) t->tmrTrace_Timer();
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/5"));  // 7:00:12, not yet a full day
    t->tmrTrace_Timer();
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/5"));
    EXPECT_NEAR(SimClock.current_jd - SimClock.start_jd, 1.0, 1e-6);  // 300 sums of 1/300
    // The minutes are not pinned, because 300 summed fractions can land slightly to either side of
    // 7:05:00.
    EXPECT_TRUE(t->lblDT->text().startsWith(QStringLiteral("日時： 2021/9/5 7:")));
}

TEST_F(SimTest, TickUpdatesPlanetsAlwaysAndSlotsOnlyWhenTicked)
{
    Choose({3});
    StartRun(1);
    // Slot 10 is not ticked, so the tick must leave these planted values untouched.
    BodyTable.mean_anomaly_deg[10] = 123;  // slot 10 unticked
    BodyTable.ecc_anomaly[10] = 124;
    t->tmrTrace_Timer();
    for (int k = 1; k <= 8; ++k) {
        // The expected anomaly is recomputed for the current day and wrapped once by 360 when
        // negative, matching the range the tick keeps.
        double M = MeanAnomalyAt(k, SimClock.current_jd);
        if (M < 0) M += 360;
        EXPECT_DOUBLE_EQ(BodyTable.mean_anomaly_deg[k], M) << k;
    }
    EXPECT_EQ(BodyTable.mean_anomaly_deg[10], 123);
    EXPECT_EQ(BodyTable.ecc_anomaly[10], 124);
}

TEST_F(SimTest, RealTimeFollowsTheClockAlsoBackwards)
{
    Choose({3});
    StartRun(0);
    // In mode 0 each tick takes its instant from the clock. The test moves it 30 seconds later and
    // then back to 2020, and both are followed exactly.
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 30)));
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(SimClock.current_jd, GD2JD2(2021, 9, 4, 7, 5, 30, 1));
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2021/9/4 7:5:30"));
    SetClock(QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0)));
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(SimClock.current_jd, GD2JD2(2020, 1, 1, 0, 0, 0, 1));
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2020/1/1"));
}

TEST_F(SimTest, RealTimeLookAheadIsOneSecondOnWithCarry)
{
    // Year, month and day, and hour, minute and second, sit at indexes 1 to 3. One second past
    // 23:59:59 carries through to 00:00:00 and lifts the day to 32, while the month stays 12.
    int16_t d[4] = {0, 2021, 12, 31}, tm[4] = {0, 23, 59, 59};
    AddOneSecond(d, tm);
    EXPECT_EQ(tm[1], 0);
    EXPECT_EQ(tm[2], 0);
    EXPECT_EQ(tm[3], 0);
    EXPECT_EQ(d[3], 32);  // the conversion counts it into January
    EXPECT_EQ(d[2], 12);

    // With a pair in real time, the look-ahead is one second past the clock. So 2021/12/31
    // 23:59:59 gives 2022/1/1 00:00:00 once day 32 is converted.
    Choose({3, 4}, {3, 4});
    SetClock(QDateTime(QDate(2021, 12, 31), QTime(23, 59, 59)));
    StartRun(0);
    t->tmrTrace_Timer();
    EXPECT_DOUBLE_EQ(RunModel::get().pairView().lookahead_jd, GD2JD2(2022, 1, 1, 0, 0, 0, 1));
    // The shared date stays the instant read, so a later date dialog opens
    // with a valid day.
    EXPECT_EQ(SimClock.date[3], 31);
    EXPECT_EQ(SimClock.time[3], 59);
}

TEST_F(SimTest, PauseDateFiresAtTheTickThatReachesIt)
{
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(10, 0, 0)));
    DT_set();
    // The date dialog opens on the day DT_set read from the clock.
    t->lblDate1_Click();
    frmDate *d = frmDate::get();
    EXPECT_EQ(d->txtYY->text(), QStringLiteral("2021"));
    EXPECT_EQ(d->txtMM->text(), QStringLiteral("9"));
    EXPECT_EQ(d->txtDD->text(), QStringLiteral("4"));
    // While the dialog is open, "start" is disabled and pause_set is already 1.
    EXPECT_FALSE(t->cmdStart->isEnabled());
    EXPECT_EQ(SimClock.pause_set, 1);
    d->txtDD->setText(QStringLiteral("7"));
    d->cmdOK_Click();
    FlushEvents();
    EXPECT_FALSE(frmDate::loaded());
    EXPECT_TRUE(t->cmdStart->isEnabled());
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/7"));
    // The pause instant is midnight at the start of the chosen day.
    EXPECT_DOUBLE_EQ(SimClock.pause_jd, GD2JD2(2021, 9, 7, 0, 0, 0, 1));

    Choose({3});
    StartRun(1, true);
    // From 9/4 10:00 at one day per tick, the first two ticks reach 9/5 and 9/6, both before the
    // pause instant. The third reaches 9/7 10:00, which is past it.
    t->tmrTrace_Timer();
    t->tmrTrace_Timer();
    EXPECT_TRUE(t->running());
    t->tmrTrace_Timer();  // 2021/9/7 10:00
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
    // The pause clears pause_set, which is why the run goes past the date after resuming.
    EXPECT_EQ(SimClock.pause_set, 0);
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/7"));

    // Resume runs on past the date without pausing again, outlines redrawn.
    ResetView(t->picTrace, ViewSettings.trace_center_px);
    t->cmdWait_Click();
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("stop"));
    EXPECT_GT(CountPixels(t->picTrace->image(), PaletteColor(8)), 500);
    t->tmrTrace_Timer();
    EXPECT_TRUE(t->running());

    // "end" while paused: idle, "stop" disabled.
    t->cmdWait_Click();
    // Ending while paused leaves "stop" disabled with its text restored, and the pause date label
    // enabled and empty.
    t->cmdStop_Click();
    EXPECT_FALSE(t->cmdWait->isEnabled());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("stop"));
    EXPECT_TRUE(t->lblDate1->isEnabled());
    EXPECT_TRUE(t->lblDate1->text().isEmpty());
}

TEST_F(SimTest, PauseDateBeforeTheStartPausesAtTheFirstTick)
{
    // A pause instant in 2000 lies before the 2021 start, so the first tick already passes it.
    SimClock.pause_set = 1;
    SimClock.pause_jd = GD2JD2(2000, 1, 1, 0, 0, 0, 1);
    Choose({3});
    StartRun(3);
    t->tmrTrace_Timer();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
}

TEST_F(SimTest, DateDialogChecksEachFieldInOrder)
{
    struct Case {
        const char *yy, *mm, *dd;
        const char *message;  // nullptr: accepted
        const char *caption;
    };
    // Years 0 to 5000 pass. 12.5 is taken as 12, while 12.6 becomes 13 and fails. The year is
    // checked before the month, so "abc" with month 13 reports only the year. 31 February passes,
    // but 32 and an empty day fail.
    const Case cases[] = {
        {"0", "1", "1", nullptr, "0/1/1"},
        {"5000", "12", "31", nullptr, "5000/12/31"},
        {"5001", "1", "1", "西暦年が不正です。", nullptr},
        {"-1", "1", "1", "西暦年が不正です。", nullptr},
        {"abc", "13", "1", "西暦年が不正です。", nullptr},
        {"99999", "1", "1", "西暦年が不正です。", nullptr},
        {"2021", "12.5", "1", nullptr, "2021/12/1"},
        {"2021", "12.6", "1", "月が不正です。", nullptr},
        {"2021", "0", "1", "月が不正です。", nullptr},
        {"2021", "1e9", "1", "月が不正です。", nullptr},
        {"2021", "2", "31", nullptr, "2021/2/31"},
        {"2021", "2", "32", "日が不正です。", nullptr},
        {"2021", "2", "", "日が不正です。", nullptr},
        {"2021", "2", "0.5", "日が不正です。", nullptr},  // 0.5 rounds to 0
    };
    for (const Case &c : cases) {
        RecordedMessages().clear();
        t->lblDate1_Click();
        frmDate *d = frmDate::get();
        d->txtYY->setText(QString::fromUtf8(c.yy));
        d->txtMM->setText(QString::fromUtf8(c.mm));
        d->txtDD->setText(QString::fromUtf8(c.dd));
        d->cmdOK_Click();
        if (c.message) {
            ASSERT_EQ(RecordedMessages().size(), 1u) << c.yy << " " << c.mm << " " << c.dd;
            EXPECT_EQ(RecordedMessages()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("Retry"));
            EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
            // A refused entry keeps the dialog open with the text as typed and "start" still
            // disabled. Cancelling then clears the pause date.
            EXPECT_TRUE(frmDate::loaded());
            EXPECT_EQ(d->txtMM->text(), QString::fromUtf8(c.mm));  // entries kept as typed
            EXPECT_FALSE(t->cmdStart->isEnabled());
            d->cmdCancel_Click();
            EXPECT_EQ(SimClock.pause_set, 0);
            EXPECT_TRUE(t->lblDate1->text().isEmpty());
        } else {
            EXPECT_TRUE(RecordedMessages().empty()) << c.yy << " " << c.mm << " " << c.dd;
            // An accepted entry writes the date as Y/M/D without leading zeros and sets pause_set.
            EXPECT_EQ(t->lblDate1->text(), QString::fromUtf8(c.caption));
            EXPECT_EQ(SimClock.pause_set, 1);
        }
        EXPECT_TRUE(t->cmdStart->isEnabled());
        FlushEvents();
        // After events are flushed no dialog remains, so the next case opens a new one. The last
        // accepted case, 2021/2/31, sets the pause instant checked after the loop.
        EXPECT_FALSE(frmDate::loaded());
    }
    // 31 February pauses at 3 March.
    EXPECT_DOUBLE_EQ(SimClock.pause_jd, GD2JD2(2021, 3, 3, 0, 0, 0, 1));
}

TEST_F(SimTest, EndClosesOnlyWindowsThatWereOpen)
{
    // "end" with no run: idle steps only, nothing built.
    t->cmdStop_Click();
    EXPECT_FALSE(frmWCity::loaded());
    EXPECT_FALSE(frmDate::loaded());
    EXPECT_FALSE(frmOrbitData::loaded());
    EXPECT_TRUE(t->cmdStart->isEnabled());

    Choose({3, 4}, {3, 4});
    // Mars as the rotation body, together with the pair, opens both the view window and the data
    // window.
    t->optPlanets[3]->setChecked(true);
    StartRun(1);
    t->tmrTrace_Timer();
    ASSERT_TRUE(frmAView::loaded());
    ASSERT_TRUE(frmPlanets::loaded());
    // The data window's timer is taken while the window is still loaded, so its state can be read
    // after the stop.
    QTimer *planetsTimer = frmPlanets::get()->tmrPlanets;
    t->cmdStop_Click();
    EXPECT_FALSE(planetsTimer->isActive());
    EXPECT_FALSE(frmAView::loaded());
    EXPECT_FALSE(frmPlanets::loaded());
    EXPECT_FALSE(frmOrbitData::loaded());
    EXPECT_FALSE(frmWCity::loaded());
    EXPECT_FALSE(t->running());
    EXPECT_FALSE(t->linDistance->isVisibleTo(t));
    EXPECT_FALSE(t->fraActive->isVisibleTo(t));
    EXPECT_FALSE(t->lblPlanets[2]->isVisibleTo(t));
    // Markers and the closest-approach figures stay.
    EXPECT_TRUE(t->shaPlanets[2]->isVisibleTo(t));
    EXPECT_FALSE(t->lblDistance[1]->text().isEmpty());
    FlushEvents();
    // A second run fills the windows afresh.
    StartRun(1);
    EXPECT_TRUE(frmAView::get()->isVisible());
    EXPECT_TRUE(frmPlanets::get()->isVisible());
}

TEST_F(SimTest, ClosestApproachTextsAndTheLaterEqualMinimum)
{
    // Earth on a circle of exactly 1 AU: the distance reads 1.000 AU.
    Choose({3});
    // With zero eccentricity, a semi-minor axis of 1 and no focus offset, body 3 lies on a circle
    // of radius 1 AU. Setting ecc_anomaly to 0 fixes its place on that circle.
    BodyTable.eccentricity[3] = 0;
    BodyTable.semi_minor_au[3] = 1;
    BodyTable.focus_offset_au[3] = 0;
    // The pair and the closest record are set by hand, so place, recordApproach and OrbitDraw run
    // in that order without a start.
    pair_count = 1;
    pair_body[1] = 3;
    RunModel &model = RunModel::get();
    model.resetClosest();
    SimClock.current_jd = GD2JD2(2021, 9, 4, 0, 0, 0, 1);
    BodyTable.ecc_anomaly[3] = 0;
    model.place();
    model.recordApproach();
    OrbitDraw();
    // 1 AU is about 149,597,870.7 km, shown rounded to 149,597,871 with thousands separators,
    // beside three decimals of AU.
    EXPECT_EQ(t->lblDistance[2]->text(), QStringLiteral("1.000 AU ( 149,597,871 km)"));
    EXPECT_EQ(t->lblDistance[1]->text(), QStringLiteral("1.000 AU ( 149,597,871 km)"));
    EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2021/9/4"));
    // The same minimum later: the body stands where it stood, so the new
    // distance equals closest_km to the last bit and the later date is shown.
    const double minimum = closest_km;
    // Clearing the label shows that an equal distance writes it again.
    t->lblDistance[1]->setText(QString());
    SimClock.current_jd += 10;
    model.recordApproach();
    OrbitDraw();
    EXPECT_EQ(closest_km, minimum);
    EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2021/9/14"));
    EXPECT_EQ(t->lblDistance[1]->text(), QStringLiteral("1.000 AU ( 149,597,871 km)"));
    // A hair nearer than that minimum is a new minimum too.
    closest_km = std::nextafter(minimum, 2 * minimum);
    SimClock.current_jd += 1;
    model.recordApproach();
    OrbitDraw();
    EXPECT_EQ(closest_km, minimum);
    EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2021/9/15"));
    // A farther distance leaves the closest figures alone.
    closest_km = 1000;
    SimClock.current_jd += 10;
    model.recordApproach();
    OrbitDraw();
    EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2021/9/15"));
    EXPECT_EQ(closest_km, 1000);
    EXPECT_FALSE(t->linDistance->isVisibleTo(t));  // one body: no pair line
}
