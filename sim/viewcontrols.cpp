// The main window's view controls and the inner-planets window switch.
#include "core/numfmt.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "elements/frmOrbitE.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

#include "ui/elide.h"
#include "ui/placement.h"

#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// Runs a view change with the simulation timer held for its length, so the
// next tick comes a full interval later, then redraws the outlines when a
// run is going.
template <class Change>
void GuardedChange(frmTrace *t, Change change)
{
    const bool going = t->running();
    if (going) t->tmrTrace->stop();
    change();
    if (going) {
        t->tmrTrace->start();
        DrawOrbit();
    }
}

void ResetBothPictures()
{
    // A view change (tilt, rotation) clears the inner picture as well: its
    // outlines follow the main view's settings.
    ResetView(frmTrace::get()->picTrace, ViewSettings.trace_center_px);
    frmMVEM::get()->ResetPicture();
}

// The hover hint over a picture: the fixed text when no run is going,
// otherwise the body (lower BodyId first) or the Sun under (x, y), else
// nothing. markers are the picture's own marker controls.
QString HoverHint(frmTrace *t, const std::array<ShapeCtl *, 11> &markers, double c, double s, int x, int y,
                  const QString &idleText)
{
    if (!t->running()) return idleText;
    const RunModel &model = RunModel::get();
    bool ticked[12] = {};
    double w[12] = {}, h[12] = {};
    for (int b = 1; b <= 11; ++b) {
        ticked[b] = model.shown(b);
        w[b] = markers[b - 1]->shapeWidth();
        h[b] = markers[b - 1]->shapeHeight();
    }
    const int hit = HoverBody(x, y, c, s, ticked, w, h, BodyTable.marker_radius_px[0]);
    if (hit < 0) return QString();
    if (hit == 0) return QStringLiteral("太陽");
    return RunModel::bodyName(hit);
}

// Sets a picture's tool tip and shows a non-empty one at once.
void ShowHint(QWidget *picture, int x, int y, const QString &tip)
{
    picture->setToolTip(tip);
    if (!tip.isEmpty())
        QToolTip::showText(picture->mapToGlobal(QPoint(x, y)), tip, picture);
    else
        QToolTip::hideText();
}

// Moves a top-level window to (left, top) in window units unless it is
// minimised or maximised, moved wholly onto the main window's screen where
// that screen is smaller than the layout.
void MoveIfNormal(QWidget *w, double left, double top)
{
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QWidget *main = frmTrace::get();
    w->move(FitOnScreen(QPoint(TwipsToPx(left), TwipsToPx(top)), w->frameGeometry().size(), AvailableAreaOf(main)));
}

// The home place of a secondary window. One on screen whose home place
// would put it over the main window stays where it stands (the user can
// see it there); one not on screen takes its home place and is put beside
// the main window when it is next shown, among the windows open then.
void MoveHome(QWidget *w, double left, double top)
{
    if (w->isVisible()) {
        const QRect frame = w->frameGeometry();
        const QPoint home(TwipsToPx(left), TwipsToPx(top));
        if (!ClearOfAnchor(QRect(home + (frame.topLeft() - w->pos()), frame.size()))) return;
    }
    MoveIfNormal(w, left, top);
}

}  // namespace

void frmTrace::scrXRotate_Change()
{
    GuardedChange(this, [this] {
        ViewSettings.tilt_deg = scrXRotate->value();
        lblXRotate->setText(format_number(ViewSettings.tilt_deg, QStringLiteral("#0")));
        ResetBothPictures();
    });
}

void frmTrace::scrSS_Change()
{
    GuardedChange(this, [this] {
        ViewSettings.scale_px_per_au = scrSS->value();
        lblSS->setText(format_number(ViewSettings.scale_px_per_au, QStringLiteral("##0")));
        // The inner picture has its own fixed scale and is left alone.
        ResetView(picTrace, ViewSettings.trace_center_px);
    });
}

void frmTrace::picTrace_Click() { RotateYSteps(1); }

void frmTrace::RotateYSteps(int steps)
{
    GuardedChange(this, [this, steps] {
        for (int n = 0; n < steps; ++n) {
            ViewSettings.y_rotate_deg += 15;
            if (ViewSettings.y_rotate_deg >= 360) ViewSettings.y_rotate_deg = 0;
        }
        lblYRotate->setText(format_number(ViewSettings.y_rotate_deg, QStringLiteral("##0")));
        ResetBothPictures();
    });
}

void frmTrace::lblYRotate_Click()
{
    GuardedChange(this, [this] {
        ViewSettings.y_rotate_deg = 0;
        lblYRotate->setText(format_number(ViewSettings.y_rotate_deg, QStringLiteral("##0")));
        ResetBothPictures();
    });
}

void frmTrace::chkTrace_Click()
{
    if (!chkTrace->isChecked())
        ResetBothPictures();
    else if (running())
        DrawOrbit();
}

void frmTrace::fraPlanets_Click()
{
    // Back to the design's choice: Earth alone, no rotation body. Only boxes
    // whose state differs are changed, so a selection that already is the
    // design's stays untouched and runs no handling.
    bool changed = false;
    for (int i = 0; i < 11; ++i) {
        if (i != 2 && chkPlanets[i]->isChecked()) {
            chkPlanets[i]->setChecked(false);
            changed = true;
        }
        if (optPlanets[i]->isChecked()) {
            ClearOption(optPlanets[i]);
            changed = true;
        }
    }
    if (!chkPlanets[2]->isChecked())
        chkPlanets[2]->setChecked(true);
    else if (changed)
        chkPlanets_Click(2);  // Earth is the last body handled, as after a full reset
}

void frmTrace::chkPlanets_Click(int index)
{
    edit_slot = static_cast<int16_t>(index + 1);
    const bool ticked = chkPlanets[index]->isChecked();
    chkDistance[index]->setVisible(ticked);
    if (edit_slot >= FIRST_USER_SLOT && ticked) {
        fraPlanets->setEnabled(false);
        cmdStart->setEnabled(false);
        cmdStop->setEnabled(false);
        frmOrbitE::showForm();
    }
}

void frmTrace::SlotEditEnded(int k, bool accepted)
{
    if (k >= FIRST_USER_SLOT && k <= 11) {
        if (accepted) {
            const QString &name = BodyTable.user_name[k - 8];
            chkDistance[k - 1]->setToolTip(name);
            // The slot's box names its body, so each slot can be told apart.
            SetElidedCaption(chkPlanets[k - 1], name.isEmpty() ? QStringLiteral("天体？") : name);
            lblP[k - 1]->setText(name);
            lblP[k - 1]->setToolTip(name);
            lblP[k - 1]->adjustSize();
            // The body panel's label names the body too (shortened to its
            // height, the whole name as tool tip).
            lblPlanets[k - 1]->setText(name.isEmpty() ? QStringLiteral("?") : name);
            lblPlanets[k - 1]->setToolTip(name);
        } else {
            chkPlanets[k - 1]->setChecked(false);
            chkDistance[k - 1]->hide();
        }
    }
    // The controls held while the editor was open.
    fraPlanets->setEnabled(true);
    lblDate0->setEnabled(true);
    cmdStart->setEnabled(true);
    cmdStop->setEnabled(true);
}

void frmTrace::picTrace_MouseMove(int x, int y)
{
    const QString tip = HoverHint(this, shaPlanets, ViewSettings.trace_center_px, ViewSettings.scale_px_per_au, x, y,
                                  QStringLiteral("公転運動と軌道：マウスクリックで黄道が15度づつ回転(y軸)"));
    ShowHint(picTrace, x, y, tip);
}

void frmTrace::chkMonSize_Click()
{
    // The main window lays out the windows of a run for the screen size it
    // offers (their places, not their contents).
    const double L0 = window_home[1][0];
    const double T0 = window_home[2][0];
    frmMVEM *mvem = frmMVEM::get();
    frmPlanets *planets = frmPlanets::get();
    frmView *view = frmView::get();
    frmAView *aview = frmAView::get();
    const double wTrace = PxToTwips(frameGeometry().width());
    const double wView = PxToTwips(view->frameGeometry().width());
    const double hPlanets = PxToTwips(planets->frameGeometry().height());

    MoveIfNormal(this, L0, T0);
    if (chkMonSize->isChecked()) {
        MoveIfNormal(mvem, L0 + wTrace + 300, T0 + 300);
        MoveIfNormal(planets, L0 + wTrace + 60, T0);
        MoveIfNormal(view, L0 + wTrace + 60, T0 + hPlanets + 60);
        MoveIfNormal(aview, L0 + wTrace + wView + 120, T0 + hPlanets + 60);
    } else {
        MoveHome(mvem, window_home[1][1], window_home[2][1]);
        MoveHome(planets, window_home[1][2], window_home[2][2]);
        MoveHome(view, window_home[1][3], window_home[2][3]);
        MoveHome(aview, window_home[1][4], window_home[2][4]);
    }
    if (mvem->isVisible()) {
        mvem->raise();
        mvem->activateWindow();
    }
    if (aview->isVisible()) {
        aview->raise();
        aview->activateWindow();
    }
}

void frmTrace::cmdOrbit_Click()
{
    // The table opens beside the main window (see FormWindow::Opening); one
    // already shown stays where the user has it.
    frmOrbitData::showForm();
}

void frmTrace::chkMVEM_Click()
{
    // The switch on this window shows and hides the inner-planets window.
    frmMVEM *m = frmMVEM::get();
    if (chkMVEM->isChecked()) {
        m->ResetPicture();
        if (running()) DrawOrbit();
        frmMVEM::showForm();
    } else {
        m->hide();
    }
}

void frmMVEM::picMVEM_MouseMove(int x, int y)
{
    const QString tip = HoverHint(frmTrace::get(), shaPlanets, ViewSettings.inner_center_px,
                                  ViewSettings.inner_scale_px_per_au, x, y, QStringLiteral("公転運動と軌道"));
    ShowHint(picMVEM, x, y, tip);
}

void frmTrace::ApplyAutoScale(int outermost)
{
    const double scale = AutoScale(ViewSettings.trace_center_px, outermost);
    const int bar = ScaleBarValue(scale);
    ViewSettings.scale_px_per_au = (scale > SCALE_MAX || scale < SCALE_MIN) ? bar : scale;
    scrSS->setValue(bar);
}

void frmTrace::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    LayoutForSize();
}

void frmTrace::LayoutForSize()
{
    const int grow = std::max(0, std::min(width() - kDesignedWidth, height() - kDesignedHeight));
    const int side = kDesignedPicture + grow;
    if (side == picTrace->width()) return;
    for (const auto &[w, place] : designed_) {
        if (w == picTrace) continue;
        if (place.left() > kDesignedPicture + 8) {
            w->move(place.left() + grow, place.top());
        } else if (place.top() > kDesignedPicture + 8) {
            w->move(place.left(), place.top() + grow);
        }
    }
    picTrace->setPictureSize(side, side);
    lblYRotate->move(side - 2 - 40, lblYRotate->y());
    PictureResized();
}

void frmTrace::PictureResized()
{
    ViewSettings.trace_center_px = picTrace->innerWidth() / 2;
    const bool inRun = cmdWait->isEnabled();
    if (inRun && chkVRSS->isChecked()) {
        const RunModel &model = RunModel::get();
        bool ticked[12] = {};
        for (int i = 1; i <= 11; ++i) ticked[i] = model.shown(i);
        if (const int outermost = OutermostPlanet(ticked)) ApplyAutoScale(outermost);
    }
    // The traces start again on the new picture from where the bodies are.
    ResetView(picTrace, ViewSettings.trace_center_px);
    if (inRun) {
        DrawOrbit();
        OrbitDraw();
    }
}
