// Run start, the simulation tick, stop, pause and the pause date.
#include "core/calendar.h"
#include "core/clock.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "core/viewazimuth.h"
#include "elements/frmOrbitE.h"
#include "sim/drawing.h"
#include "sim/frmDate.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "ui/background.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

#include <cmath>

void frmTrace::cmdStart_Click()
{
    // A start instant typed into the field is taken in first; a text the
    // field refuses starts nothing (it stays in view, marked).
    if (!chkStartNow->isChecked() && !dtpStart->acceptTyped()) {
        MsgBox(QStringLiteral("開始日時が不正です。"), MB_ERROR, QStringLiteral("Retry"));
        dtpStart->setFocus(Qt::OtherFocusReason);
        return;
    }
    // 1. The closest-approach pair: bodies with both boxes ticked.
    pair_count = 0;
    for (int i = 1; i <= 11; ++i) {
        if (chkPlanets[i - 1]->isChecked() && chkDistance[i - 1]->isChecked()) {
            ++pair_count;
            if (pair_count > 2) {
                MsgBox(QStringLiteral("天体数が不正(3以上)です。"), MB_ERROR, QStringLiteral("Retry"));
                return;
            }
            pair_body[pair_count] = static_cast<int16_t>(i);
        }
        shaPlanets[i - 1]->hide();
        lblP[i - 1]->hide();
    }
    // 2. The inner picture's markers and names.
    frmMVEM *mvem = frmMVEM::get();
    for (int i = 1; i <= 11; ++i) {
        mvem->shaPlanets[i - 1]->hide();
        mvem->lblP[i - 1]->hide();
    }
    // 3.
    closest_km = 1e15;
    closest_minimum.reset();

    // 4. The outermost ticked planet decides the automatic scale. The run
    // model takes the ticked bodies as the run's shown set.
    RunModel &model = RunModel::get();
    bool ticked[12] = {};
    for (int i = 1; i <= 11; ++i) {
        ticked[i] = chkPlanets[i - 1]->isChecked();
        model.setShown(i, ticked[i]);
    }
    const int outermost = OutermostPlanet(ticked);
    if (outermost == 0) {
        MsgBox(QStringLiteral("軌道を表示する惑星がありません。"), MB_ERROR, QStringLiteral("retry"));
        return;
    }

    // 5. Automatic scale. A picture larger than designed can ask for more
    // than the scale bar offers; the bar's bounds then hold the scale too.
    if (chkVRSS->isChecked()) ApplyAutoScale(outermost);

    // 6. The start instant: now, or the instant chosen in the editor. In
    // real time a chosen instant runs on at the real rate from there.
    RunPace.realtime_offset_days = 0;
    if (chkStartNow->isChecked()) {
        DT_set();
    } else {
        SplitDateTime(dtpStart->dateTime(), SimClock.date, SimClock.time);
    }
    lblDate0->setText(DateText(SimClock.date));
    SetEphemerisInUse(chkEphemeris->isChecked() ? Ephemeris::Precise : Ephemeris::Elements);

    // 7.
    SimClock.start_jd = GD2JD2(SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1],
                               SimClock.time[2], SimClock.time[3], 1);
    if (!chkStartNow->isChecked()) RunPace.realtime_offset_days = SimClock.start_jd - ClockJD();
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(SimClock.date, SimClock.time)
                   + EphemerisNote(SimClock.start_jd));
    if (EphemerisInUse() == Ephemeris::Precise) PrepareRunSmallBodies(ticked, SimClock.start_jd);

    // 8. The planets' start anomalies; 9. the user slots keep those computed
    // when their elements were accepted; 10. every body at its start place.
    model.start(SimClock.start_jd);
    for (int i = 1; i <= 11; ++i) {
        if (!ticked[i]) continue;
        lblPlanets[i - 1]->show();
        if (i >= FIRST_USER_SLOT) {
            lblPlanets[i - 1]->setToolTip(BodyTable.user_name[i - 8]);
            frmOrbitData::get()->ShowSlotName(i);
        }
    }

    // 11. Controls for the run. The focus goes from the start button (or
    // the start-instant field, where Enter may have started the run) to the
    // stop button, so that Space or Enter pauses (and not the next button,
    // "end", which the focus chain would reach first).
    const QWidget *hadFocus = focusWidget();
    const bool startHadFocus = hadFocus && (hadFocus == cmdStart || hadFocus == dtpStart || dtpStart->isAncestorOf(hadFocus));
    fraActive->show();
    fraSS->show();
    fraPlanets->setEnabled(false);
    cmdStart->setEnabled(false);
    lblDate1->setEnabled(false);
    fraDistance->setEnabled(false);
    cmdWait->setText(QStringLiteral("stop"));
    cmdWait->setEnabled(true);
    if (startHadFocus) cmdWait->setFocus();

    // 12. The first frame.
    ResetView(picTrace, ViewSettings.trace_center_px);
    for (QLabel *l : lblDistance) l->setText(QString());
    StartForecast();
    ResetView(mvem->picMVEM, ViewSettings.inner_center_px);
    chkMonSize_Click();
    DrawOrbit();
    OrbitDraw();
    outlinesFromElements_ = EphemerisInUse() == Ephemeris::Precise && !PreciseSlotsReady(SimClock.current_jd);

    // 13. Speed.
    int mode = 0;
    for (int i = 0; i < static_cast<int>(optMode.size()); ++i)
        if (optMode[i]->isChecked()) mode = i;
    SetPace(mode);
    tmrTrace->start();

    // 14. View from a body.
    if (pair_count == 2) {
        frmAView::get()->ShowPair();
        frmAView::showForm();
    }

    // 15. The rotation-view body.
    rotation_body = 11;
    while (rotation_body >= 1 && !optPlanets[rotation_body - 1]->isChecked()) --rotation_body;
    if (rotation_body == 0) return;
    if (!chkPlanets[rotation_body - 1]->isChecked()) {
        MsgBox(QStringLiteral("自転運動を表示する惑星がありません。"), MB_ERROR, QStringLiteral("retry"));
        cmdStop_Click();
        return;
    }

    // 16., 17. Data of Earth and of the chosen body.
    frmPlanets *p = frmPlanets::get();
    p->ShowRunBody(rotation_body);
    CityTable.sel_lat_deg = 0;
    CityTable.sel_lon_deg = 0;

    // 18. Earth goes through the city dialog; any other body turns at once.
    if (rotation_body == 3) {
        frmWCity::get()->OpenForRun();
    } else {
        spin_angle_deg = 0;
        p->StartTurning();
    }
}

void frmTrace::StartForecast()
{
    // The search takes a while for a fast pair: the run goes on meanwhile
    // and the label fills in when the answer comes. A newer run start
    // replaces an older search that has not answered yet.
    if (!forecastSearch_) {
        forecastSearch_ = new BackgroundText(this);
        connect(forecastSearch_, &BackgroundText::ready, lblForecast, &QLabel::setText);
    }
    const ForecastRequest request = ForecastRequestFor(pair_count, pair_body, SimClock.start_jd);
    if (request.pair_count == 0) {
        forecastSearch_->cancel();
        lblForecast->setText(QString());
        return;
    }
    lblForecast->setText(QStringLiteral("計算中…"));
    forecastSearch_->start([request] { return ForecastLabelText(request); });
}

void frmTrace::tmrTrace_Timer()
{
    // 1. The next instant; 4..6. the run model moves every body to it. An
    // instant outside the years a run may show is never reached: the run
    // goes to the end of those years it would pass, shows it, and pauses
    // there.
    const double before = SimClock.current_jd;
    double next = NextInstant();
    const bool atRangeEnd = !InstantInRunRange(next);
    if (atRangeEnd) {
        next = ClampToRunRange(next);
        if (next == before || !InstantInRunRange(next)) {
            JD2GD2(before, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1],
                   SimClock.time[2], SimClock.time[3]);
            if (running()) cmdWait_Click();
            return;
        }
        JD2GD2(next, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1],
               SimClock.time[2], SimClock.time[3]);
    }
    RunModel::get().advanceTo(next);
    // The small bodies' paths arrived from the background: their outlines
    // become the osculating orbits (the pictures start afresh, as after a
    // view change).
    if (outlinesFromElements_ && PreciseSlotsReady(SimClock.current_jd)) {
        outlinesFromElements_ = false;
        if (chkTrace->isChecked()) {
            ResetView(picTrace, ViewSettings.trace_center_px);
            ResetView(frmMVEM::get()->picMVEM, ViewSettings.inner_center_px);
            DrawOrbit();
        }
    }

    // 2, 3. The instant shown.
    JD2GD2(SimClock.current_jd, 1, shown_date[1], shown_date[2], shown_date[3], shown_time[1],
           shown_time[2], shown_time[3]);
    const QString stamp = DateTimeText(shown_date, shown_time);
    lblDate1->setText(DateText(shown_date));
    lblDT->setText(QStringLiteral("日時： ") + stamp + EphemerisNote(SimClock.current_jd));
    frmOrbitData::get()->lblDT[1]->setText(stamp);

    // 7, 8. The pictures and the data table show the new instant.
    OrbitDraw();
    OrbitDataset();

    // 9. One body seen from the other.
    if (pair_count == 2) {
        if (SimClock.ticks_per_day != 0) {
            // The viewer looks along the way it moves on the screen: the
            // coming tick's instant, earlier when the run goes backward.
            lookahead_jd = SimClock.current_jd + TickStepDays();
        } else if (RunPace.realtime_offset_days != 0) {
            lookahead_jd = SimClock.current_jd + 1.0 / 86400;
        } else {
            // The second is added to a copy: the shared date and time stay a
            // real instant (a carried day could otherwise read "32").
            DT_set();
            int16_t date[4], time[4];
            for (int n = 0; n < 4; ++n) {
                date[n] = SimClock.date[n];
                time[n] = SimClock.time[n];
            }
            AddOneSecond(date, time);
            lookahead_jd = GD2JD2(date[1], date[2], date[3], time[1], time[2], time[3], 1);
        }
        const int p1 = pair_body[1], p2 = pair_body[2];
        const double dx = BodyTable.helio_au[1][p1] - BodyTable.helio_au[1][p2];
        const double dy = BodyTable.helio_au[2][p1] - BodyTable.helio_au[2][p2];
        const double dz = BodyTable.helio_au[3][p1] - BodyTable.helio_au[3][p2];
        pair_distance_au = std::sqrt(dx * dx + dy * dy + dz * dz);

        frmAView *av = frmAView::get();
        const bool first = av->firstObserves();
        const int viewer = first ? p1 : p2;
        const int target = first ? p2 : p1;
        viewer_mean_deg = MeanAnomalyAt(viewer, lookahead_jd);
        viewer_ecc_deg = M2E_set(viewer_mean_deg, BodyTable.eccentricity[viewer]);
        OrbitSet(BodyTable.inclination_deg[viewer], BodyTable.node_deg[viewer],
                 BodyTable.peri_arg_deg[viewer], BodyTable.eccentricity[viewer],
                 BodyTable.semi_major_au[viewer], viewer_ecc_deg, viewer_next_xyz[0], viewer_next_xyz[1],
                 viewer_next_xyz[2]);
        // The precise ephemeris moves the viewer by its own positions.
        if (EphemerisInUse() == Ephemeris::Precise) BodyPositionAt(viewer, lookahead_jd, viewer_next_xyz);
        for (int r = 0; r < 3; ++r) {
            viewer_xyz[r] = BodyTable.helio_au[r + 1][viewer];
            target_xyz[r] = BodyTable.helio_au[r + 1][target];
            viewer_motion[r] = viewer_next_xyz[r] - viewer_xyz[r];
        }
        viewazimuthset(viewer_xyz, target_xyz, viewer_motion, view_angle_deg, view_azimuth_deg);
        av->DisplayRules(pair_distance_au);
    }

    // 10. The pause date, after this instant has been drawn; running
    // backward it is reached from the other side. A step taken while paused
    // stays paused.
    const bool reached = TickStepDays() < 0 ? SimClock.current_jd <= SimClock.pause_jd
                                            : SimClock.current_jd >= SimClock.pause_jd;
    if (SimClock.pause_set == 1 && reached) {
        SimClock.pause_set = 0;
        if (!stepping_) cmdWait_Click();
    }
    if (atRangeEnd && running()) cmdWait_Click();
}

void frmTrace::StepTick(int direction)
{
    // Only a paused run in an accelerated mode steps.
    if (running() || !cmdWait->isEnabled() || SimClock.ticks_per_day == 0 || direction == 0) return;
    const bool reverse = RunPace.reverse;
    RunPace.reverse = direction < 0;
    stepping_ = true;
    tmrTrace_Timer();
    stepping_ = false;
    RunPace.reverse = reverse;
}

void frmTrace::chkStartNow_Click()
{
    dtpStart->setEnabled(!chkStartNow->isChecked());
    ShowChosenStart();
}

void frmTrace::ShowChosenStart()
{
    if (cmdWait->isEnabled()) return;  // a run shows its own instants
    if (chkStartNow->isChecked()) {
        lblDate0->setText(QString());
        lblDT->setText(QString());
        return;
    }
    int16_t date[4] = {}, time[4] = {};
    SplitDateTime(dtpStart->dateTime(), date, time);
    lblDate0->setText(DateText(date));
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(date, time));
}

void frmTrace::chkReverse_Click() { RunPace.reverse = chkReverse->isChecked(); }

void frmTrace::optMode_Click()
{
    // Reverse has no meaning in real time.
    chkReverse->setEnabled(!optMode[0]->isChecked());
    // During a run, going or paused, the rate chosen is the run's pace from
    // the next tick on.
    if (!cmdWait->isEnabled()) return;
    for (int i = 0; i < static_cast<int>(optMode.size()); ++i) {
        if (!optMode[i]->isChecked()) continue;
        const bool toRealTime = i == 0 && SimClock.ticks_per_day != 0;
        SetPace(i);
        // Real time goes on from the instant reached, at the clock's rate.
        if (toRealTime) RunPace.realtime_offset_days = SimClock.current_jd - ClockJD();
        return;
    }
}

void frmTrace::SetPace(int mode)
{
    // The timer's interval follows the rate; an active timer starts its
    // interval afresh.
    tmrTrace->setInterval(TraceIntervalMs(mode));
    SimClock.ticks_per_day = TicksPerDay(mode, tmrTrace->interval());
}

void frmTrace::cmdStop_Click()
{
    tmrTrace->stop();
    if (frmPlanets::loaded()) frmPlanets::get()->tmrPlanets->stop();
    // A run ended from its buttons hands the focus back to the start button.
    const bool runButtonHadFocus = focusWidget() == cmdWait || focusWidget() == cmdStop;
    fraPlanets->setEnabled(true);
    cmdStart->setEnabled(true);
    cmdWait->setEnabled(false);
    if (runButtonHadFocus) cmdStart->setFocus();
    cmdWait->setText(QStringLiteral("stop"));
    lblDate1->setEnabled(true);
    SimClock.pause_set = 0;
    lblDate1->setText(QString());
    fraDistance->setEnabled(true);
    for (int i = 1; i <= 11; ++i)
        if (chkPlanets[i - 1]->isChecked()) lblPlanets[i - 1]->hide();
    fraActive->hide();
    fraSS->hide();
    linDistance->hide();
    // The secondary windows close; each is built afresh when next opened.
    // A window that was never opened is left unbuilt.
    if (frmWCity::loaded()) frmWCity::unload();
    if (frmPlanets::loaded()) frmPlanets::unload();
    if (frmView::loaded()) frmView::unload();
    if (frmDate::loaded()) frmDate::unload();
    if (frmOrbitE::loaded()) frmOrbitE::unload();
    if (frmAView::loaded()) frmAView::unload();
    if (frmOrbitData::loaded()) frmOrbitData::unload();
}

void frmTrace::cmdWait_Click()
{
    if (tmrTrace->isActive()) {
        tmrTrace->stop();
        cmdWait->setText(QStringLiteral("resume"));
    } else {
        cmdWait->setText(QStringLiteral("stop"));
        tmrTrace->start();
        DrawOrbit();
    }
}

void frmTrace::lblDate1_Click()
{
    cmdStart->setEnabled(false);
    frmDate *d = frmDate::get();
    d->txtYY->setText(integer_text(SimClock.date[1]));
    d->txtMM->setText(integer_text(SimClock.date[2]));
    d->txtDD->setText(integer_text(SimClock.date[3]));
    SimClock.pause_set = 1;
    frmDate::showForm();
}

namespace {

// A date field: a number that rounds (halves to even) to a 16-bit integer
// within lo..hi. A number too large for 16 bits is refused like one out of
// range.
bool DateField(const QLineEdit *box, int lo, int hi, int16_t &value)
{
    const QString text = box->text();
    if (!is_number(text)) return false;
    if (!round_to_int16(to_number(text), value)) return false;
    return value >= lo && value <= hi;
}

}  // namespace

void frmDate::cmdOK_Click()
{
    int16_t year = 0, month = 0, day = 0;
    if (!DateField(txtYY, 0, 5000, year)) {
        MsgBox(QStringLiteral("西暦年が不正です。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    if (!DateField(txtMM, 1, 12, month)) {
        MsgBox(QStringLiteral("月が不正です。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    if (!DateField(txtDD, 1, 31, day)) {
        MsgBox(QStringLiteral("日が不正です。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    frmTrace *t = frmTrace::get();
    t->lblDate1->setText(DateText(year, month, day));
    SimClock.pause_jd = GD2JD2(year, month, day, 0, 0, 0, 1);
    t->cmdStart->setEnabled(true);
    frmDate::unload();
}

void frmDate::cmdCancel_Click()
{
    frmTrace *t = frmTrace::get();
    t->cmdStart->setEnabled(true);
    SimClock.pause_set = 0;
    t->lblDate1->setText(QString());
    frmDate::unload();
}
