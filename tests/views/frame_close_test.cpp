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
    logo->close();
    EXPECT_TRUE(frmLogo::loaded());
    frmLogo::unload();
    FlushEvents();
}
