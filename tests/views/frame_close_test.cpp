// Closing windows through their frames.
#include <gtest/gtest.h>

#include "startup/frmLogo.h"
#include "testutil.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

TEST(FrameClose, RotationViewTakesTheCityDialogAndSkyViewWithIt)
{
    frmWCity::get();
    frmView::get()->tmrView->start();
    frmPlanets::get()->tmrPlanets->start();
    frmPlanets::get()->close();
    EXPECT_FALSE(frmPlanets::loaded());
    EXPECT_FALSE(frmView::loaded());
    EXPECT_FALSE(frmWCity::loaded());
    FlushEvents();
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
