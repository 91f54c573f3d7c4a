// The active-body panel.
#include "sim/frmActive.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"

#include "core/orbitdata.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/services.h"

void frmTrace::lblPlanets_Click(int index)
{
    active_body = static_cast<int16_t>(index + 1);
    active_countdown = 300;
    linActive->show();
    frmMVEM::get()->linActive->show();

    frmActive *panel = frmActive::get();
    const bool userSlot = active_body >= FIRST_USER_SLOT;
    const QString userName = userSlot ? BodyTable.user_name[active_body - 8] : QString();
    panel->setWindowTitle(userSlot ? userName : RunModel::bodyName(active_body));
    // A missing or unreadable picture leaves the picture empty; the figures
    // and the line do not depend on it.
    panel->picActive->Cls();
    panel->picActive->LoadPicture(WorkPath(BodyPictureFile(active_body, userName)));

    tmrActive->start();
    frmActive::showForm();
}

void frmTrace::tmrActive_Timer()
{
    active_countdown = static_cast<int16_t>(active_countdown - 1);
    frmMVEM *inner = frmMVEM::get();
    if (active_countdown <= 0) {
        tmrActive->stop();
        linActive->hide();
        inner->linActive->hide();
        frmActive::unload();
        return;
    }
    // View-frame position of the body, AU.
    const double sx = BodyTable.screen_xyz[1][active_body];
    const double sy = BodyTable.screen_xyz[2][active_body];
    const double sz = BodyTable.screen_xyz[3][active_body];
    const double c = ViewSettings.trace_center_px, s = ViewSettings.scale_px_per_au;
    linActive->setLine(c, c, c + sx * s, c - sy * s);
    const double ci = ViewSettings.inner_center_px, si = ViewSettings.inner_scale_px_per_au;
    inner->linActive->setLine(ci, ci, ci + sx * si, ci - sy * si);

    const ActiveFigures f = ActiveBodyFigures(sx, sy, sz, BodyTable.semi_major_au[active_body]);
    frmActive *panel = frmActive::get();
    panel->lblActive1->setText(f.radius_au);
    panel->lblActive3->setText(f.radius_km);
    panel->lblActive2->setText(f.speed);
}

// Closing the panel through its frame ends the countdown at once, so the
// lines do not stay behind on the pictures.
void frmActive::unloadSelf()
{
    if (frmTrace::loaded()) {
        frmTrace::get()->tmrActive->stop();
        frmTrace::get()->linActive->hide();
    }
    if (frmMVEM::loaded()) frmMVEM::get()->linActive->hide();
    Form<frmActive>::unload();
}
