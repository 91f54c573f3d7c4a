// The choices the main window and the finder remember between starts.
#include "sim/choices.h"

#include "core/approach.h"
#include "core/cmdline.h"
#include "core/elements.h"
#include "core/ephemeris.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "ui/choices.h"
#include "ui/elide.h"
#include "ui/forms.h"
#include "ui/services.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {

// Eleven boxes as a text of '0' and '1', BodyId − 1 first.
template <class Boxes>
QString BoxText(const Boxes &boxes)
{
    // Walks the boxes in array order, so the character at i is box i. With eleven boxes and only
    // index 2 ticked, the text is "00100000000".
    QString s;
    for (const QAbstractButton *b : boxes) s += b->isChecked() ? u'1' : u'0';
    return s;
}

// An index past the end of the text counts as unticked. A shorter or empty remembered text
// therefore leaves the remaining boxes clear.
bool Ticked(const QString &text, int index) { return index < text.size() && text.at(index) == u'1'; }

// A remembered whole number within lo..hi, else fallback.
int WholeChoice(const QString &key, int lo, int hi, int fallback)
{
    // A choice that is not a whole number, or falls outside lo..hi, gives the fallback. With
    // 0..90, a kept tilt of 95 becomes the fallback tilt.
    bool ok = false;
    const int v = Choice(key).toInt(&ok);
    return ok && v >= lo && v <= hi ? v : fallback;
}

void SetBox(QAbstractButton *box, const QString &key)
{
    // An absent key leaves the box as it stands, so the designed state holds.
    const QVariant v = Choice(key);
    if (v.isValid()) box->setChecked(v.toBool());
}

// User slots 9, 10 and 11 give the keys "slots/1", "slots/2" and "slots/3".
QString SlotKey(int k) { return QStringLiteral("slots/%1").arg(k - 8); }

// Puts the catalogue body named name into user slot k, as the element
// editor's OK does, and has every window name it.
bool FillSlot(frmTrace *t, int k, const QString &name, bool ticked)
{
    // Record 0 means the name is not in the catalogue. On that or a failed read, the function
    // returns false before the slot is touched.
    const int32_t record = CatalogueRecordNamed(name);
    ElementSet set;
    if (record == 0 || !CatalogueRecordSet(record, set)) return false;
    StoreElementSlot(static_cast<int16_t>(k), set, name);
    {
        // Ticked without opening the editor: the slot was just filled.
        const QSignalBlocker quiet(t->chkPlanets[k - 1]);
        t->chkPlanets[k - 1]->setChecked(ticked);
    }
    // The box's signal was blocked, so the model's shown flag and the distance box are set here to
    // match the tick.
    RunModel::get().setShown(k, ticked);
    t->chkDistance[k - 1]->setVisible(ticked);
    // The slot's windows are told only once its elements, tick and shown flag are all in place.
    RunModel::get().endSlotEdit(k, true);
    return true;
}

// Undoes FillSlot. Period ratio 0 is what NoteMainChoices reads as an empty slot, so an emptied
// slot is saved with no name.
void EmptySlot(frmTrace *t, int k)
{
    {
        const QSignalBlocker quiet(t->chkPlanets[k - 1]);
        t->chkPlanets[k - 1]->setChecked(false);
    }
    RunModel::get().setShown(k, false);
    t->chkDistance[k - 1]->setChecked(false);
    t->chkDistance[k - 1]->hide();
    t->chkDistance[k - 1]->setToolTip(QString());
    // Slots 9..11 use name entries 1..3.
    BodyTable.user_name[k - 8].clear();
    BodyTable.period_ratio[k] = 0;
    SetElidedCaption(t->chkPlanets[k - 1], QStringLiteral("天体？"));
    t->chkPlanets[k - 1]->setToolTip(QString());
    t->lblP[k - 1]->setText(QStringLiteral("？"));
    t->lblP[k - 1]->setToolTip(QString());
    t->lblP[k - 1]->adjustSize();
    t->lblPlanets[k - 1]->setText(QStringLiteral("?"));
    t->lblPlanets[k - 1]->setToolTip(QString());
    // The windows that name the slot hear that it holds nothing now.
    RunModel::get().endSlotEdit(k, false);
}

// The note the start-up left for the date line, shown once.
QString &PendingNote()
{
    // A function-local static keeps the note between AddStartupNote at start-up and
    // ShowRememberedWindows.
    static QString note;
    return note;
}

}  // namespace

QString ApplyMainChoices()
{
    // The rate is restored only when one was kept. The index is limited to 0..6, and anything else
    // picks option 0.
    frmTrace *t = frmTrace::get();
    // The rate, then reverse (which the rate enables).
    if (Choice(QStringLiteral("run/rate")).isValid())
        t->optMode[WholeChoice(QStringLiteral("run/rate"), 0, 6, 0)]->setChecked(true);
    SetBox(t->chkReverse, QStringLiteral("run/reverse"));

    // The planets' boxes and the pair; the user slots by name.
    const QVariant tickedChoice = Choice(QStringLiteral("bodies/ticked"));
    // An absent choice gives empty text, so every user slot below comes back unticked. The eight
    // planets' boxes change only when a choice was kept.
    const QString ticked = tickedChoice.toString();
    const QString pair = Choice(QStringLiteral("bodies/pair")).toString();
    if (tickedChoice.isValid())
        for (int i = 0; i < 8; ++i) t->chkPlanets[i]->setChecked(Ticked(ticked, i));
    // Collects the kept names whose slot could not be filled.
    QStringList gone;
    for (int k = FIRST_USER_SLOT; k <= 11; ++k) {
        const QString name = Choice(SlotKey(k)).toString();
        if (name.isEmpty()) continue;
        // Each slot's tick comes from index k − 1 of the same text as the planets' ticks.
        if (!FillSlot(t, k, name, Ticked(ticked, k - 1))) {
            gone << name;
            // The kept name is cleared so that the next start does not report the same body again.
            SetChoice(SlotKey(k), QString());
        }
    }
    // A pair box is restored only for a body whose box is ticked, so no pair can name an unticked
    // body.
    if (Choice(QStringLiteral("bodies/pair")).isValid())
        for (int i = 0; i < 11; ++i) t->chkDistance[i]->setChecked(Ticked(pair, i) && t->chkPlanets[i]->isChecked());

    // The model (the command line's --precise ticks it whatever was kept),
    // the view switches, tilt and scale.
    if (RunModel::get().ephemeris() != Ephemeris::Precise) SetBox(t->chkEphemeris, QStringLiteral("run/precise"));
    // Each view switch keeps its current state when nothing was stored for it.
    SetBox(t->chkTrace, QStringLiteral("view/traces"));
    SetBox(t->chkP, QStringLiteral("view/names"));
    SetBox(t->chkShade, QStringLiteral("view/shading"));
    SetBox(t->chkVRSS, QStringLiteral("view/autoscale"));
    // Tilt is limited to 0..90 and scale to 1..450; a bad kept value gives the starting value.
    if (Choice(QStringLiteral("view/tilt")).isValid())
        t->scrXRotate->setValue(WholeChoice(QStringLiteral("view/tilt"), 0, 90, START_TILT_DEG));
    if (Choice(QStringLiteral("view/scale")).isValid())
        t->scrSS->setValue(WholeChoice(QStringLiteral("view/scale"), 1, 450, START_SCALE_PX_PER_AU));

    // The user's place (the city dialog shows it when it is built).
    bool latOk = false, lonOk = false;
    // Both numbers must parse and lie within ±90 and ±180. Otherwise entry 14 keeps the place it
    // had.
    const double lat = Choice(QStringLiteral("city/lat")).toDouble(&latOk);
    const double lon = Choice(QStringLiteral("city/lon")).toDouble(&lonOk);
    if (latOk && lonOk && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        CityTable.lat_deg[14] = lat;
        CityTable.lon_deg[14] = lon;
    }

    // No text is returned when every slot was filled. Otherwise the missing names go into one
    // message.
    if (gone.isEmpty()) return QString();
    return QStringLiteral("前回の天体 %1 は軌道要素ファイルにないため、欄を空けました。")
        .arg(gone.join(QStringLiteral("、")));
}

void AddStartupNote(const QString &note)
{
    QString &pending = PendingNote();
    if (note.isEmpty() || pending.contains(note)) return;
    if (!pending.isEmpty()) pending += QStringLiteral("　");
    pending += note;
}

void ShowRememberedWindows()
{
    frmTrace *t = frmTrace::get();
    SetBox(t->chkMVEM, QStringLiteral("view/inner"));
    // The note is shown only while no run is going. It is cleared in every case, so it is shown at
    // most once.
    if (!PendingNote().isEmpty() && !t->running()) {
        // After the chosen start instant, when the line shows one.
        const QString shown = t->lblDT->text();
        t->lblDT->setText(shown.isEmpty() ? PendingNote() : shown + QStringLiteral("　") + PendingNote());
        t->lblDT->setToolTip(PendingNote());
    }
    PendingNote().clear();
}

void NoteMainChoices(frmTrace *t)
{
    // The last checked option wins; with none checked, rate 0 is saved.
    int rate = 0;
    for (int i = 0; i < static_cast<int>(t->optMode.size()); ++i)
        if (t->optMode[i]->isChecked()) rate = i;
    SetChoice(QStringLiteral("run/rate"), rate);
    SetChoice(QStringLiteral("run/reverse"), t->chkReverse->isChecked());
    SetChoice(QStringLiteral("bodies/ticked"), BoxText(t->chkPlanets));
    SetChoice(QStringLiteral("bodies/pair"), BoxText(t->chkDistance));
    // A slot is saved by name only when its period ratio is positive, which is when it holds a
    // body.
    for (int k = FIRST_USER_SLOT; k <= 11; ++k)
        SetChoice(SlotKey(k), BodyTable.period_ratio[k] > 0 ? BodyTable.user_name[k - 8] : QString());
    SetChoice(QStringLiteral("run/precise"), t->chkEphemeris->isChecked());
    SetChoice(QStringLiteral("view/traces"), t->chkTrace->isChecked());
    SetChoice(QStringLiteral("view/names"), t->chkP->isChecked());
    SetChoice(QStringLiteral("view/shading"), t->chkShade->isChecked());
    SetChoice(QStringLiteral("view/inner"), t->chkMVEM->isChecked());
    SetChoice(QStringLiteral("view/autoscale"), t->chkVRSS->isChecked());
    SetChoice(QStringLiteral("view/tilt"), t->scrXRotate->value());
    SetChoice(QStringLiteral("view/scale"), t->scrSS->value());
    SetChoice(QStringLiteral("city/lat"), CityTable.lat_deg[14]);
    SetChoice(QStringLiteral("city/lon"), CityTable.lon_deg[14]);
    // Every window shown notes its place, and what it keeps of its inputs.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<FormWindow *>(w); form && form->isVisible()) {
            // Only visible FormWindow windows save their place and inputs; hidden ones keep what
            // they noted before.
            form->NotePlace();
            form->NoteChoices();
        }
}

void KeepChoicesAtQuit(frmTrace *t)
{
    // Choices are noted first, so the saved file holds the state at quit.
    NoteMainChoices(t);
    QString error;
    if (!SaveChoices(error)) ReportChoicesTrouble(error);
}

void BackToDesign(frmTrace *t)
{
    // A failed removal is reported, but the reset still goes ahead.
    QString error;
    if (!RemoveChoicesFile(error)) ReportChoicesTrouble(error);
    t->optMode[0]->setChecked(true);
    t->chkReverse->setChecked(false);
    // The user slots are emptied first, then only the box at index 2 is ticked among the planets.
    for (int k = FIRST_USER_SLOT; k <= 11; ++k) EmptySlot(t, k);
    for (int i = 0; i < 8; ++i) t->chkPlanets[i]->setChecked(i == 2);
    for (int i = 0; i < 8; ++i) t->chkDistance[i]->setChecked(false);
    // An auto-exclusive radio button cannot be unchecked while it is the checked one. Exclusivity
    // is turned off so all can be cleared, then turned back on.
    for (int i = 0; i < 11; ++i) t->optPlanets[i]->setAutoExclusive(false);
    for (int i = 0; i < 11; ++i) t->optPlanets[i]->setChecked(false);
    for (int i = 0; i < 11; ++i) t->optPlanets[i]->setAutoExclusive(true);
    t->chkEphemeris->setChecked(false);
    t->chkTrace->setChecked(false);
    t->chkP->setChecked(false);
    t->chkShade->setChecked(false);
    t->chkMVEM->setChecked(false);
    t->chkVRSS->setChecked(true);
    t->scrXRotate->setValue(START_TILT_DEG);
    t->scrSS->setValue(START_SCALE_PX_PER_AU);
    CityTable.lat_deg[14] = START_USER_LAT_DEG;
    CityTable.lon_deg[14] = START_USER_LON_DEG;
}

void frmTrace::cmdDefaults_Click()
{
    // An enabled wait button means a run is going or paused. A disabled planet frame means the
    // element editor is open.
    if (cmdWait->isEnabled() || !fraPlanets->isEnabled()) return;  // a run, or the editor open
    if (!AskYesNo(QStringLiteral("記憶している選択をすべて消して、既定の状態に戻しますか？"),
                  QStringLiteral("既定に戻す")))
        return;
    // Runs only after the user answers yes.
    BackToDesign(this);
}
