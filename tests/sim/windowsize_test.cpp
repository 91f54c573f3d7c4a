// Where the windows stand and how the main window grows: secondary windows
// open beside the main window and wholly on its screen, the wide layout is
// moved onto a smaller screen, and a larger main window gets a larger square
// picture whose centre, scale and traces follow.
#include "simfixture.h"

#include "core/state.h"
#include "core/view.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/palette.h"
#include "ui/placement.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

#include <QMap>

namespace {

QMap<QString, QRect> ChildPlaces(const QWidget *w)
{
    QMap<QString, QRect> places;
    for (const QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        places.insert(c->objectName(), c->geometry());
    return places;
}

TEST_F(SimTest, TestsRunOnAScreenAsLargeAsTheLayouts) { EXPECT_EQ(AvailableAreaOf(t).size(), QSize(1920, 1200)); }

TEST_F(SimTest, SecondaryWindowsOpenBesideTheMainWindowAndApart)
{
    t->show();
    FlushEvents();
    const QRect area = AvailableAreaOf(t);
    // Each opens where its designed place would cover the main window.
    t->chkMVEM->setChecked(true);
    t->cmdOrbit_Click();
    frmPlanets::showForm();
    frmView::showForm();
    frmAView::showForm();
    FlushEvents();
    const std::vector<QWidget *> opened = {frmMVEM::get(), frmOrbitData::get(), frmPlanets::get(), frmView::get(),
                                           frmAView::get()};
    for (size_t i = 0; i < opened.size(); ++i) {
        SCOPED_TRACE(opened[i]->objectName().toStdString());
        const QRect frame = opened[i]->frameGeometry();
        EXPECT_TRUE(opened[i]->isVisible());
        EXPECT_TRUE(area.contains(frame));
        EXPECT_FALSE(frame.intersects(t->frameGeometry()));
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(frame.intersects(opened[j]->frameGeometry()));
    }

    // A run start lays the windows out again: those on screen keep clear
    // of the main window, and one shown again stays where it stood.
    frmMVEM *m = frmMVEM::get();
    const QPoint inner = m->pos();
    Choose({3});
    StartRun(1);
    EXPECT_EQ(m->pos(), inner);
    EXPECT_FALSE(frmPlanets::get()->frameGeometry().intersects(t->frameGeometry()));
    t->chkMVEM->setChecked(false);
    t->chkMVEM->setChecked(true);
    EXPECT_EQ(m->pos(), inner);
}

TEST_F(SimTest, WideLayoutIsMovedWhollyOntoTheScreen)
{
    // The main window's home so far right that the wide layout would put
    // every window partly or wholly off the screen.
    window_home[1][0] = static_cast<int16_t>(PxToTwips(1400));
    window_home[2][0] = static_cast<int16_t>(PxToTwips(700));
    t->chkMonSize->setChecked(true);
    const QRect area = AvailableAreaOf(t);
    for (const QWidget *w : std::initializer_list<const QWidget *>{t, frmMVEM::get(), frmPlanets::get(), frmView::get(),
                                                                   frmAView::get()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(area.contains(w->frameGeometry()));
    }
    // Moved the least distance: the main window is flush with the right
    // and bottom edges.
    EXPECT_EQ(t->frameGeometry().right(), area.right());
    EXPECT_EQ(t->frameGeometry().bottom(), area.bottom());
}

TEST_F(SimTest, PictureGrowsSquareWithTheWindowAndControlsFollow)
{
    t->show();
    FlushEvents();
    ASSERT_EQ(t->size(), QSize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight));
    const QMap<QString, QRect> designed = ChildPlaces(t);
    ASSERT_EQ(designed.value("picTrace").size(), QSize(505, 505));

    struct SizeCase {
        int width, height, grow;  // grow: how much the picture's side grows
    };
    const SizeCase cases[] = {
        {888 + 300, 576 + 200, 200},  // the height limits
        {888 + 120, 576 + 400, 120},  // the width limits
        {888 + 1, 576 + 1, 1},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.grow);
        t->resize(c.width, c.height);
        FlushEvents();
        const int side = 505 + c.grow;
        EXPECT_EQ(t->picTrace->geometry(), QRect(8, 8, side, side));
        EXPECT_EQ(t->picTrace->image().size(), QSize(side - 4, side - 4));
        EXPECT_EQ(ViewSettings.trace_center_px, (side - 4) / 2);
        EXPECT_EQ(t->lblYRotate->geometry().right(), side - 2 - 40 + 35);
        // Right of the picture: moved right; below it: moved down.
        EXPECT_EQ(t->cmdStart->pos(), designed.value("cmdStart").topLeft() + QPoint(c.grow, 0));
        EXPECT_EQ(t->fraPlanets->pos(), designed.value("fraPlanets").topLeft() + QPoint(c.grow, 0));
        EXPECT_EQ(t->lblDT->pos(), designed.value("lblDT").topLeft() + QPoint(0, c.grow));
        EXPECT_EQ(t->dtpStart->pos(), designed.value("dtpStart").topLeft() + QPoint(0, c.grow));
        for (const QWidget *w : t->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(t->rect().contains(w->geometry())) << w->objectName().toStdString();
    }

    // Back at the designed size, every control is where it was designed.
    t->resize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight);
    FlushEvents();
    EXPECT_EQ(ChildPlaces(t), designed);
    EXPECT_EQ(ViewSettings.trace_center_px, 250);

    // Maximised: as large a square as the screen leaves, all inside.
    t->showMaximized();
    FlushEvents();
    EXPECT_GT(t->picTrace->width(), 505);
    EXPECT_EQ(t->picTrace->width(), t->picTrace->height());
    for (const QWidget *w : t->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(t->rect().contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(SimTest, ResizingDuringARunRestartsThePictureAtTheNewScale)
{
    t->show();
    FlushEvents();
    Choose({3, 4}, {3, 4});
    StartRun(1, true);
    for (int n = 0; n < 20; ++n) t->tmrTrace_Timer();
    const double scaleBefore = ViewSettings.scale_px_per_au;
    const QColor dot = PaletteColor(8);  // a planet's trace dot

    t->resize(888 + 300, 576 + 300);
    FlushEvents();
    EXPECT_TRUE(t->running());
    const double c = ViewSettings.trace_center_px;
    ASSERT_EQ(c, (805 - 4) / 2);
    // The automatic scale follows the larger picture, through the scale bar
    // as at a run start.
    EXPECT_EQ(t->scrSS->value(), ScaleBarValue(AutoScale(c, 4)));
    EXPECT_EQ(ViewSettings.scale_px_per_au, t->scrSS->value());
    EXPECT_GT(ViewSettings.scale_px_per_au, scaleBefore);
    // Markers and the distance line stand at the bodies' new places.
    const double s = ViewSettings.scale_px_per_au;
    const ShapeCtl *earth = t->shaPlanets[2];
    EXPECT_NEAR(earth->left() + (earth->shapeWidth() - 1) / 2, c + BodyTable.screen_xyz[1][3] * s, 0.5);
    EXPECT_NEAR(earth->top() + (earth->shapeHeight() - 1) / 2, c - BodyTable.screen_xyz[2][3] * s, 0.5);
    EXPECT_TRUE(t->linDistance->isVisible());
    // The traces start afresh: the picture holds only the outlines and this
    // instant's dots, exactly as a clean restart at this size draws them.
    const QImage after = t->picTrace->image();
    ResetView(t->picTrace, c);
    DrawOrbit();
    OrbitDraw();
    EXPECT_EQ(t->picTrace->image(), after);
    EXPECT_GT(CountPixels(after, dot), 500);

    // Without the automatic scale the scale stays as it is.
    t->chkVRSS->setChecked(false);
    const double kept = ViewSettings.scale_px_per_au;
    t->resize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight);
    FlushEvents();
    EXPECT_EQ(ViewSettings.trace_center_px, 250);
    EXPECT_EQ(ViewSettings.scale_px_per_au, kept);
    t->tmrTrace_Timer();
    EXPECT_TRUE(t->running());
}

}  // namespace
