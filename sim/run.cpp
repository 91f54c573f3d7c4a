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
    // 1. The closest-approach pair: bodies with both boxes ticked. The
    // markers and names go; on a third such body the counting stops there.
    RunModel &model = RunModel::get();
    bool both[12] = {};
    for (int i = 1; i <= 11; ++i) both[i] = chkPlanets[i - 1]->isChecked() && chkDistance[i - 1]->isChecked();
    const int third = model.choosePair(both);
    for (int i = 1; i <= (third ? third - 1 : 11); ++i) {
        shaPlanets[i - 1]->hide();
        lblP[i - 1]->hide();
    }
    if (third) {
        MsgBox(QStringLiteral("天体数が不正(3以上)です。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    // 2. The inner picture's markers and names (its window hears it).
    model.beginStart();
    // 3. No closest approach of an earlier run stays on show.
    model.resetClosest();
    lblDistance[0]->clear();
    lblDistance[1]->clear();

    // 4. The outermost ticked planet decides the automatic scale. The run
    // model takes the ticked bodies as the run's shown set.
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
    // 7. The model takes the instant (and the run's Julian Day).
    if (chkStartNow->isChecked()) {
        model.takeStartNow();
    } else {
        int16_t date[4] = {}, time[4] = {};
        SplitDateTime(dtpStart->dateTime(), date, time);
        model.takeStartAt(date, time);
    }
    lblDate0->setText(DateText(SimClock.date));
    SetEphemerisInUse(chkEphemeris->isChecked() ? Ephemeris::Precise : Ephemeris::Elements);
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(SimClock.date, SimClock.time) +
                   EphemerisNote(SimClock.start_jd));
    if (EphemerisInUse() == Ephemeris::Precise) PrepareRunSmallBodies(ticked, SimClock.start_jd);

    // 8. The planets' start anomalies; 9., 10. every body at its start
    // place, and the closest approach of that instant.
    model.start(SimClock.start_jd);
    for (int i = 1; i <= 11; ++i) {
        if (!ticked[i]) continue;
        lblPlanets[i - 1]->show();
        if (i >= FIRST_USER_SLOT) {
            lblPlanets[i - 1]->setToolTip(BodyTable.user_name[i - 8]);
            // The table names the slot's row: the one window of the run that
            // is built here and not by a run handler of its own.
            frmOrbitData::get()->ShowSlotName(i);
        }
    }

    // 11. Controls for the run. The focus goes from the start button (or
    // the start-instant field, where Enter may have started the run) to the
    // stop button, so that Space or Enter pauses (and not the next button,
    // "end", which the focus chain would reach first).
    const QWidget *hadFocus = focusWidget();
    const bool startHadFocus =
        hadFocus && (hadFocus == cmdStart || hadFocus == dtpStart || dtpStart->isAncestorOf(hadFocus));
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
    frmMVEM::get()->ResetPicture();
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
    if (pair_count == 2) frmAView::showForm();  // it names the pair itself (RunModel::started)

    // 15. The rotation-view body.
    rotation_body = 11;
    while (rotation_body >= 1 && !optPlanets[rotation_body - 1]->isChecked()) --rotation_body;
    if (rotation_body == 0) return;
    if (!chkPlanets[rotation_body - 1]->isChecked()) {
        MsgBox(QStringLiteral("自転運動を表示する惑星がありません。"), MB_ERROR, QStringLiteral("retry"));
        cmdStop_Click();
        return;
    }

    // 16., 17. Data of Earth and of the chosen body. The run's choice of
    // rotation body lives in this window, so it opens that view with it.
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
    forecastSearch_->start([request](const std::function<bool()> &stop) { return ForecastLabelText(request, stop); });
}

void frmTrace::tmrTrace_Timer()
{
    // The model moves the run one tick on (the windows showing it hear
    // advanced()); the run pauses when it says so. A step taken while paused
    // stays paused.
    const RunModel::StepEnd end = RunModel::get().step();
    // The small bodies' paths arrived from the background: their outlines
    // become the osculating orbits (the pictures start afresh, as after a
    // view change).
    if (end.moved && outlinesFromElements_ && PreciseSlotsReady(SimClock.current_jd)) {
        outlinesFromElements_ = false;
        if (RunModel::get().tracesShown()) {
            ResetView(picTrace, ViewSettings.trace_center_px);
            frmMVEM::get()->ResetPicture();
            DrawOrbit();
        }
    }
    if (end.pause_date && !stepping_) cmdWait_Click();
    if (end.range_end && running()) cmdWait_Click();
}

void frmTrace::ShowInstant()
{
    // 2, 3. The instant shown; 7. the bodies on the orbit picture.
    JD2GD2(SimClock.current_jd, 1, shown_date[1], shown_date[2], shown_date[3], shown_time[1], shown_time[2],
           shown_time[3]);
    lblDate1->setText(DateText(shown_date));
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(shown_date, shown_time) +
                   EphemerisNote(SimClock.current_jd));
    OrbitDrawMain();
}

void frmTrace::StepTick(int direction)
{
    // Only a paused run in an accelerated mode steps.
    if (running() || !cmdWait->isEnabled() || SimClock.ticks_per_day == 0 || direction == 0) return;
    RunModel &model = RunModel::get();
    const bool reverse = model.reverse();
    model.setReverse(direction < 0);
    stepping_ = true;
    tmrTrace_Timer();
    stepping_ = false;
    model.setReverse(reverse);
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

void frmTrace::chkReverse_Click() { RunModel::get().setReverse(chkReverse->isChecked()); }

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
        if (toRealTime) RunModel::get().keepRealTimeFromNow();
        return;
    }
}

void frmTrace::SetPace(int mode)
{
    // The timer's interval follows the rate; an active timer starts its
    // interval afresh.
    tmrTrace->setInterval(TraceIntervalMs(mode));
    RunModel::get().setRate(TicksPerDay(mode, tmrTrace->interval()));
}

void frmTrace::cmdStop_Click()
{
    tmrTrace->stop();
    // The rotation view stops turning with the run, before its window closes.
    if (frmPlanets::loaded()) frmPlanets::get()->StopTurning();
    // A run ended from its buttons hands the focus back to the start button.
    const bool runButtonHadFocus = focusWidget() == cmdWait || focusWidget() == cmdStop;
    fraPlanets->setEnabled(true);
    cmdStart->setEnabled(true);
    cmdWait->setEnabled(false);
    if (runButtonHadFocus) cmdStart->setFocus();
    cmdWait->setText(QStringLiteral("stop"));
    lblDate1->setEnabled(true);
    RunModel::get().end();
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
    RunModel::get().armPause();
    frmDate::get()->OpenOnDate();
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
    // The main window shows the date and takes "start" back when it hears it.
    RunModel::get().setPauseDate(year, month, day);
    frmDate::unload();
}

void frmDate::cmdCancel_Click()
{
    RunModel::get().cancelPause();
    frmDate::unload();
}
