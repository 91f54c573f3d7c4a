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

#include <algorithm>
#include <cmath>
#include <iterator>

void frmTrace::cmdStart_Click()
{
    if (!ChooseStartPair()) return;
    bool ticked[12] = {};
    if (!TakeShownBodies(ticked)) return;
    TakeStartInstant(ticked);
    StartBodies(ticked);
    ShowRunControls();
    DrawFirstFrame();
    StartPaceAndPairView();
    StartRotationView();
}

// Run start, steps 1 to 3: the instant typed is readable, and the
// closest-approach pair is chosen. false: the start ends here.
bool frmTrace::ChooseStartPair()
{
    // A start instant typed into the field is taken in first; a text the
    // field refuses starts nothing (it stays in view, marked).
    if (!chkStartNow->isChecked() && !dtpStart->acceptTyped()) {
        MsgBox(QStringLiteral("開始日時が不正です。"), MB_ERROR, QStringLiteral("Retry"));
        dtpStart->setFocus(Qt::OtherFocusReason);
        return false;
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
        return false;
    }
    // 2. The inner picture's markers and names (its window hears it).
    model.beginStart();
    // 3. No closest approach of an earlier run stays on show.
    model.resetClosest();
    lblDistance[0]->clear();
    lblDistance[1]->clear();
    return true;
}

// Run start, steps 4 and 5: the shown set and the automatic scale. false:
// no planet to show, the start ends here.
bool frmTrace::TakeShownBodies(bool ticked[12])
{
    // 4. The outermost ticked planet decides the automatic scale. The run
    // model takes the ticked bodies as the run's shown set.
    RunModel &model = RunModel::get();
    for (int i = 1; i <= 11; ++i) {
        ticked[i] = chkPlanets[i - 1]->isChecked();
        model.setShown(i, ticked[i]);
    }
    const int outermost = OutermostPlanet(ticked);
    if (outermost == 0) {
        MsgBox(QStringLiteral("軌道を表示する惑星がありません。"), MB_ERROR, QStringLiteral("retry"));
        return false;
    }

    // 5. Automatic scale. A picture larger than designed can ask for more
    // than the scale bar offers; the bar's bounds then hold the scale too.
    if (chkVRSS->isChecked()) ApplyAutoScale(outermost);
    return true;
}

// Run start, steps 6 and 7: the start instant and the model that places
// the bodies.
void frmTrace::TakeStartInstant(const bool ticked[12])
{
    RunModel &model = RunModel::get();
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
    model.setEphemeris(chkEphemeris->isChecked() ? Ephemeris::Precise : Ephemeris::Elements);
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(SimClock.date, SimClock.time) +
                   EphemerisNote(model.ephemeris(), SimClock.start_jd, model.shownSet()));
    if (model.ephemeris() == Ephemeris::Precise) PrepareRunSmallBodies(ticked, SimClock.start_jd);
}

// Run start, steps 8 to 10: every body at its start place.
void frmTrace::StartBodies(const bool ticked[12])
{
    RunModel &model = RunModel::get();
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
}

// Run start, step 11: the controls of a run.
void frmTrace::ShowRunControls()
{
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
}

// Run start, step 12: the first frame.
void frmTrace::DrawFirstFrame()
{
    RunModel &model = RunModel::get();
    // 12. The first frame.
    ResetView(picTrace, ViewSettings.trace_center_px);
    for (QLabel *l : lblDistance) l->setText(QString());
    StartForecast();
    frmMVEM::get()->ResetPicture();
    chkMonSize_Click();
    DrawOrbit();
    OrbitDraw();
    outlinesFromElements_ =
        model.ephemeris() == Ephemeris::Precise && !PreciseSlotsReady(model.shownSet(), SimClock.current_jd);
}

// Run start, steps 13 and 14: the pace, and the view from a body.
void frmTrace::StartPaceAndPairView()
{
    // 13. Speed.
    int mode = 0;
    for (int i = 0; i < static_cast<int>(optMode.size()); ++i)
        if (optMode[i]->isChecked()) mode = i;
    SetPace(mode);
    tmrTrace->start();

    // 14. View from a body.
    if (pair_count == 2) frmAView::showForm();  // it names the pair itself (RunModel::started)
}

// Run start, steps 15 to 18: the rotation view of the chosen body.
void frmTrace::StartRotationView()
{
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
    const ForecastRequest request =
        ForecastRequestFor(pair_count, pair_body, SimClock.start_jd, RunModel::get().ephemeris());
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
    RunModel &model = RunModel::get();
    const RunModel::StepEnd end = model.step();
    // The small bodies' paths arrived from the background: their outlines
    // become the osculating orbits (the pictures start afresh, as after a
    // view change).
    if (end.moved && outlinesFromElements_ && PreciseSlotsReady(model.shownSet(), SimClock.current_jd)) {
        outlinesFromElements_ = false;
        if (model.tracesShown()) {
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
    const RunModel::InstantParts &now = RunModel::get().instant();
    std::copy(std::begin(now.date), std::end(now.date), shown_date);
    std::copy(std::begin(now.time), std::end(now.time), shown_time);
    lblDate1->setText(DateText(shown_date));
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(shown_date, shown_time) +
                   EphemerisNote(RunModel::get().ephemeris(), SimClock.current_jd, RunModel::get().shownSet()));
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
