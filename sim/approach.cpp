// The main window and the close-approach finder: opening the finder, and a
// run at an approach the user picked in its list.
#include "approach/frmApproach.h"
#include "core/approach.h"
#include "core/calendar.h"
#include "core/elements.h"
#include "core/run.h"
#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/choices.h"
#include "sim/drawing.h"
#include "sim/frmTrace.h"
#include "ui/services.h"

#include <QSignalBlocker>

namespace {

// The user slot (9..11) a catalogue body goes into to be shown: the slot
// already holding a body of that name, else the first slot not shown, never
// `taken`; 0 when every slot is in use.
int UserSlotFor(const QString &name, int taken)
{
    const RunModel &model = RunModel::get();
    for (int k = FIRST_USER_SLOT; k <= 11; ++k)
        if (k != taken && model.shown(k) && BodyTable.user_name[k - 8] == name) return k;
    for (int k = FIRST_USER_SLOT; k <= 11; ++k)
        if (k != taken && !model.shown(k)) return k;
    return 0;
}

}  // namespace

void frmTrace::cmdApproach_Click()
{
    const bool fresh = !frmApproach::loaded();
    frmApproach *w = frmApproach::get();
    if (fresh) {
        connect(w, &frmApproach::runRequested, this,
                [this](const ApproachPick &a, const ApproachPick &b, double jd, Ephemeris model, double distance_au) {
                    RunApproach(a, b, jd, model, distance_au);
                });
    }
    // The finder opens with the model the main window's box names; from
    // then on its own box chooses.
    if (fresh || !w->isVisible()) w->chkEphemeris->setChecked(chkEphemeris->isChecked());
    frmApproach::showForm();
}

void frmTrace::RunApproach(const ApproachPick &a, const ApproachPick &b, double jd, Ephemeris model, double distance_au)
{
    // The element editor holds the body boxes while it is open.
    if (frmOrbitE::loaded() && frmOrbitE::get()->isVisible()) {
        MsgBox(QStringLiteral("軌道要素の入力中は開始できません。"), MB_ERROR, QStringLiteral("接近検索"));
        return;
    }
    // Each body's BodyId: a planet's own, a catalogue body's user slot.
    int k[2] = {0, 0};
    ElementSet sets[2];
    const ApproachPick *picks[2] = {&a, &b};
    for (int n = 0; n < 2; ++n) {
        const ApproachPick &p = *picks[n];
        if (p.planet) {
            k[n] = p.planet;
            continue;
        }
        if (!CatalogueRecordSet(p.record, sets[n])) return;
        k[n] = UserSlotFor(p.name, k[0]);
        if (k[n] == 0) {
            if (!AskYesNo(
                    QStringLiteral("天体の欄に空きがありません。3番目の欄の天体を「%1」に置き換えますか？").arg(p.name),
                    QStringLiteral("接近検索")))
                return;
            k[n] = k[0] == 11 ? 10 : 11;
        }
    }
    if (cmdWait->isEnabled()) cmdStop_Click();  // a run going or paused ends first
    // Three days before the approach, at one day a second. The slots take
    // their start anomalies for that instant, as the editor's OK does for
    // the start instant in force.
    int16_t date[4], time[4];
    JD2GD2(std::max(jd - 3, RunRangeFirstJd()), 1, date[1], date[2], date[3], time[1], time[2], time[3]);
    RunModel::get().takeStartAt(date, time);
    for (int n = 0; n < 2; ++n)
        if (!picks[n]->planet) StoreElementSlot(static_cast<int16_t>(k[n]), sets[n], picks[n]->name);
    for (int n = 0; n < 2; ++n) {
        const int i = k[n] - 1;
        if (k[n] >= FIRST_USER_SLOT) {
            // Ticked without opening the editor: the slot was just filled.
            {
                const QSignalBlocker quiet(chkPlanets[i]);
                chkPlanets[i]->setChecked(true);
            }
            RunModel::get().setShown(k[n], true);
            chkDistance[i]->setVisible(true);
            // Every window that names the slot hears it, as after the editor's OK.
            RunModel::get().endSlotEdit(k[n], true);
        } else {
            chkPlanets[i]->setChecked(true);
            chkDistance[i]->setVisible(true);
        }
    }
    for (int i = 0; i < 11; ++i) chkDistance[i]->setChecked(i + 1 == k[0] || i + 1 == k[1]);
    chkStartNow->setChecked(false);
    dtpStart->setDateTime(QDateTime(QDate(date[1], date[2], date[3]), QTime(time[1], time[2], time[3]), Qt::UTC));
    optMode[1]->setChecked(true);
    // The run takes the model the row was found with, and pauses at the
    // approach. Its closest approach so far is the row's from the first
    // frame (no earlier run's, nor the start's distance); the tick that
    // passes the approach finds the same minimum again.
    chkEphemeris->setChecked(model == Ephemeris::Precise);
    cmdStart_Click();
    if (!running()) return;
    RunModel::get().setPauseInstant(jd);
    RunModel::get().seedClosest(jd, distance_au);
    ShowClosestApproach();
}
