// The active-body panel: a clicked body's picture, distance and speed, with
// a line from the Sun to the body on both orbit pictures, for 300 ticks of
// the main window's countdown timer.
#include "sim/frmActive.h"
#include "sim/frmTrace.h"

#include "core/orbitdata.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/services.h"

void frmTrace::lblPlanets_Click(int index)
{
    // The panel is built first, so that it hears which body it shows.
    frmActive::get();
    RunModel::get().showActive(index + 1);
    linActive->show();
    tmrActive->start();
    frmActive::showForm();
}

void frmTrace::tmrActive_Timer()
{
    // While the count runs the windows showing the body follow it; at its
    // end they let it go.
    RunModel &model = RunModel::get();
    if (!model.countActive()) {
        tmrActive->stop();
        linActive->hide();
        model.endActive();
        return;
    }
    // View-frame position of the body, AU.
    const double sx = BodyTable.screen_xyz[1][active_body];
    const double sy = BodyTable.screen_xyz[2][active_body];
    const double c = ViewSettings.trace_center_px, s = ViewSettings.scale_px_per_au;
    linActive->setLine(c, c, c + sx * s, c - sy * s);
}

frmActive::frmActive() : FormWindow("frmActive", QStringLiteral("惑星"))
{
    BuildControls();
    RunModel &model = RunModel::get();
    connect(&model, &RunModel::activeChanged, this, [this](int k) {
        if (k == 0) {
            Form<frmActive>::unload();
            return;
        }
        ShowBody(k);
    });
    connect(&model, &RunModel::activeMoved, this, [this] { ShowFigures(); });
}

void frmActive::ShowBody(int k)
{
    const bool userSlot = k >= FIRST_USER_SLOT;
    const QString userName = userSlot ? BodyTable.user_name[k - 8] : QString();
    setWindowTitle(userSlot ? userName : RunModel::bodyName(k));
    // A missing or unreadable picture leaves the picture empty; the figures
    // and the lines do not depend on it.
    picActive->Cls();
    picActive->LoadPicture(WorkPath(BodyPictureFile(k, userName)));
}

void frmActive::ShowFigures()
{
    const int k = active_body;
    const ActiveFigures f = ActiveBodyFigures(BodyTable.screen_xyz[1][k], BodyTable.screen_xyz[2][k],
                                              BodyTable.screen_xyz[3][k], BodyTable.semi_major_au[k]);
    lblActive1->setText(f.radius_au);
    lblActive3->setText(f.radius_km);
    lblActive2->setText(f.speed);
}

// Closing the panel through its frame ends the countdown at once, so the
// lines do not stay behind on the pictures.
void frmActive::unloadSelf()
{
    RunModel::get().endActive();
    Form<frmActive>::unload();
}
