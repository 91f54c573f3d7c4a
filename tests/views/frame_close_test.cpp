// Closing windows: by their close buttons, through their frames, or by their
// own timers. Each closed window is unloaded (a later touch builds it afresh
// from its design), takes the windows that depend on it along and stops the
// timers that fed it.
#include "views_fixture.h"

#include <QPointer>
#include <functional>

#include "sim/frmActive.h"
#include "sim/frmMVEM.h"
#include "startup/frmLogo.h"
#include "table/frmOrbitData.h"

namespace {

class Closing : public ViewsTest {
protected:
    void TearDown() override
    {
        if (frmTrace::loaded()) frmTrace::get()->tmrActive->stop();
        frmActive::unload();
        frmMVEM::unload();
        frmOrbitData::unload();
        ViewsTest::TearDown();
    }
};

struct CloseCase {
    const char *what;
    std::function<QTimer *()> open;  // opens the window(s); the timer that must stop
    std::function<void()> close;
    std::function<bool()> anyLeft;             // whether a window that must go is still loaded
    std::function<void()> afterwards = [] {};  // further checks once closed
};

// The rotation view running, with the city dialog and the sky view open;
// returns the rotation view's timer.
QTimer *OpenRotationWithCityAndSky()
{
    frmWCity::get();
    frmView::get()->tmrView->start();
    frmPlanets::get()->tmrPlanets->start();
    return frmPlanets::get()->tmrPlanets;
}

// Whether the rotation view, its city dialog or its sky view is loaded.
bool RotationFamilyLoaded() { return frmPlanets::loaded() || frmView::loaded() || frmWCity::loaded(); }

TEST_F(Closing, EachWayOfClosingUnloads)
{
    const CloseCase cases[] = {
        {"view from a body, close button",
         [] {
             frmAView::get();
             return nullptr;
         },
         [] { frmAView::get()->cmdClose_Click(); }, [] { return frmAView::loaded(); }},
        {"sky view, close button",
         [] {
             frmView::get()->tmrView->start();
             return frmView::get()->tmrView;
         },
         [] { frmView::get()->cmdClose_Click(); }, [] { return frmView::loaded(); }},
        {"rotation view, close button", OpenRotationWithCityAndSky, [] { frmPlanets::get()->cmdClose_Click(); },
         RotationFamilyLoaded},
        {"rotation view, frame", OpenRotationWithCityAndSky, [] { frmPlanets::get()->close(); }, RotationFamilyLoaded},
        {"image popup, its timer",
         [] {
             frmImage::get()->tmrImage->start();
             frmImage::showForm();
             return frmImage::get()->tmrImage;
         },
         [] { frmImage::get()->tmrImage_Timer(); }, [] { return frmImage::loaded(); }},
        {"orbit data table, close button",
         [] {
             frmOrbitData *w = frmOrbitData::get();
             w->lblRitem[0]->hide();
             w->txtItem[2]->setText(QStringLiteral("1.000"));
             w->lblRitem[8]->setText(QStringLiteral("Ceres"));
             return nullptr;
         },
         [] { frmOrbitData::get()->cmdClose_Click(); }, [] { return frmOrbitData::loaded(); },
         [] {
             // Opened again, the table starts from its design.
             frmOrbitData *w = frmOrbitData::get();
             EXPECT_FALSE(w->lblRitem[0]->isHidden());
             EXPECT_TRUE(w->txtItem[2]->text().isEmpty());
             EXPECT_EQ(w->lblRitem[8]->text(), QStringLiteral("天体？"));
         }},
        {"active-body panel, frame",
         [] {
             frmTrace *t = frmTrace::get();
             t->lblPlanets_Click(2);
             for (int i = 0; i < 10; ++i) t->tmrActive_Timer();
             return t->tmrActive;
         },
         [] { frmActive::get()->close(); }, [] { return frmActive::loaded(); },
         [] {
             EXPECT_TRUE(frmTrace::get()->linActive->isHidden());
             EXPECT_TRUE(frmMVEM::get()->linActive->isHidden());
         }},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<QTimer> timer = c.open();
        if (timer) {
            ASSERT_TRUE(timer->isActive());
        }
        ASSERT_TRUE(c.anyLeft());
        c.close();
        EXPECT_FALSE(c.anyLeft());
        if (timer) {
            EXPECT_FALSE(timer->isActive());
        }
        FlushEvents();
        EXPECT_FALSE(c.anyLeft());
        c.afterwards();
    }
}

TEST(FrameClose, SplashStaysUntilItsCountdownEnds)
{
    frmLogo *logo = frmLogo::get();
    logo->tmrLogo->start();
    frmLogo::showForm();
    ASSERT_TRUE(logo->isVisible());
    logo->close();
    FlushEvents();
    EXPECT_TRUE(frmLogo::loaded());
    EXPECT_TRUE(logo->isVisible());
    EXPECT_TRUE(logo->tmrLogo->isActive()) << "the countdown goes on";
    logo->tmrLogo->stop();
    frmLogo::unload();
    FlushEvents();
}

}  // namespace
