// The sky view: chart positions and the tick.
#include "views_fixture.h"

#include "core/sky.h"

namespace {

using SkyChart = ViewsTest;

TEST_F(SkyChart, ZenithCentreHorizonRim)
{
    const Vec3 n{0, 1, 0};
    const Vec3 place{1, 0, 0};
    const double W = 237, H = 237;
    SkyPosition p = SkyChartPosition(n, place, Vec3{1, 3, 0}, W, H);
    ASSERT_TRUE(p.visible);
    EXPECT_NEAR(p.zenith_deg, 0, 1e-12);
    EXPECT_NEAR(p.x, W / 2, 1e-9);
    EXPECT_NEAR(p.y, H / 2, 1e-9);

    p = SkyChartPosition(n, place, Vec3{1, 0, 2}, W, H);
    ASSERT_TRUE(p.visible);
    EXPECT_NEAR(p.zenith_deg, 90, 1e-12);
    EXPECT_NEAR(std::hypot(p.x - W / 2, p.y - H / 2), W / 2, 1e-9);

    const double d = 0.01 * PI / 180;  // 0.01 degrees below the horizon
    p = SkyChartPosition(n, place, Vec3{1 + std::cos(d), -std::sin(d), 0}, W, H);
    EXPECT_FALSE(p.visible);
    EXPECT_NEAR(p.zenith_deg, 90.01, 1e-9);

    EXPECT_FALSE(SkyChartPosition(n, place, place, W, H).visible) << "zero distance";
    const SkyPosition flat = SkyChartPosition(Vec3{}, place, Vec3{}, W, H);  // zero zenith
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));
}

TEST_F(SkyChart, AzimuthAboutAPolarZenith)
{
    double yaw = 1, pitch = 1;
    ZenithTurns(Vec3{0, 1, 0}, yaw, pitch);
    EXPECT_EQ(yaw, 0);
    EXPECT_NEAR(pitch, -90, 1e-12);
    ZenithTurns(Vec3{0, 0, 1}, yaw, pitch);
    EXPECT_NEAR(yaw, 180, 1e-12);
    ZenithTurns(Vec3{-1, 0, 1}, yaw, pitch);
    EXPECT_NEAR(yaw, -135, 1e-12);

    // Targets on the horizon around a zenith at the north pole, every
    // azimuth in [0, 360); a hair below zero comes back as 0, not 360.
    const Vec3 n{0, 1, 0};
    for (double deg = 0; deg < 360; deg += 15) {
        const double r = deg * PI / 180;
        const SkyPosition p = SkyChartPosition(n, Vec3{}, Vec3{std::cos(r), 0.2, std::sin(r)}, 237, 237);
        ASSERT_TRUE(p.visible);
        EXPECT_GE(p.azimuth_deg, 0);
        EXPECT_LT(p.azimuth_deg, 360);
    }
    const SkyPosition hair = SkyChartPosition(n, Vec3{}, Vec3{1, 0, -1e-18}, 237, 237);
    ASSERT_TRUE(hair.visible);
    EXPECT_EQ(hair.azimuth_deg, 0);
}

class SkyTick : public SkyViewTest {
protected:
    void SetUp() override
    {
        SkyViewTest::SetUp();
        // Earth at (1, 0, 0) AU: the place's zenith points at the Sun.
        SetHelio(3, 1, 0, 0);
        sky->tmrView->setInterval(2000);
    }
};

TEST_F(SkyTick, DayChartWithTheSunAtTheZenith)
{
    RunModel::get().setDaylight(true);  // a sunlight path shown
    sky->tmrView_Timer();
    EXPECT_EQ(sky->tmrView->interval(), 1000);
    const QImage &img = sky->picView->image();
    EXPECT_EQ(img.pixel(3, 3), Pal(15)) << "white sky";
    EXPECT_EQ(sky->shaView->borderColor(), PaletteColor(0));
    EXPECT_EQ(sky->lblP[11]->palette().color(QPalette::WindowText), PaletteColor(0));
    // The Sun's disc at the centre, its name beside it.
    const int cx = img.width() / 2, cy = img.height() / 2;
    EXPECT_EQ(img.pixel(cx, cy), Pal(BodyTable.color_index[0]));
    EXPECT_FALSE(sky->lblP[11]->isHidden());
    EXPECT_EQ(sky->lblLoc2->text(), QStringLiteral("緯度 0.0"));
    EXPECT_EQ(sky->lblLoc3->text(), QStringLiteral("経度 -90.0"));
}

TEST_F(SkyTick, NightChartShowsOnlyTickedBodiesAboveTheHorizon)
{
    RunModel::get().setDaylight(false);  // "0.0 km" shown
    SetHelio(4, -1, 0, 0);               // Mars beyond the Sun, above the horizon
    SetHelio(5, 3, 0, 0);                // Jupiter straight below
    SetHelio(6, 0, 0, 5);                // Saturn above, but unticked
    SetMainBox(trace->chkPlanets[2], true);
    SetMainBox(trace->chkPlanets[3], true);
    SetMainBox(trace->chkPlanets[4], true);
    sky->tmrView_Timer();
    const QImage &img = sky->picView->image();
    EXPECT_EQ(img.pixel(3, 3), Pal(0)) << "black sky";
    EXPECT_EQ(sky->shaView->borderColor(), PaletteColor(15));
    EXPECT_FALSE(sky->shaPlanets[3]->isHidden());
    EXPECT_FALSE(sky->lblP[3]->isHidden());
    const ShapeCtl *mars = sky->shaPlanets[3];
    EXPECT_NEAR(mars->left() + mars->shapeWidth() / 2, img.width() / 2.0, 1e-6);
    EXPECT_TRUE(sky->shaPlanets[4]->isHidden()) << "below the horizon";
    EXPECT_TRUE(sky->lblP[4]->isHidden());
    EXPECT_TRUE(sky->shaPlanets[5]->isHidden()) << "unticked";
    EXPECT_TRUE(sky->shaPlanets[2]->isHidden()) << "Earth is never a target";
}

TEST_F(SkyTick, DegenerateInputsDoNotStopTheTick)
{
    SetMainBox(trace->chkPlanets[3], true);
    const QImage &img = sky->picView->image();
    const int cx = img.width() / 2, cy = img.height() / 2;
    const QRgb sun = Pal(BodyTable.color_index[0]);
    // Mars exactly at the place: no direction, so no marker; the Sun still
    // stands at the zenith.
    SetHelio(4, 1 - 100 * (BodyTable.diameter_km[3] / 2 / 100) / AU_KM, 0, 0);
    sky->tmrView_Timer();
    EXPECT_TRUE(sky->shaPlanets[3]->isHidden());
    EXPECT_TRUE(sky->lblP[3]->isHidden());
    EXPECT_EQ(img.pixel(cx, cy), sun);
    EXPECT_FALSE(sky->lblP[11]->isHidden());

    // The place at the globe's centre has no zenith: yaw and pitch 0, every
    // direction at zenith angle 90. The Sun and Mars, both toward −x, land on
    // the left end of the rim (azimuth 180); the Sun of the last tick is gone.
    observer_xyz.spun[1] = 0;
    sky->tmrView_Timer();
    EXPECT_NE(sky->picView->image().pixel(cx, cy), sun);
    EXPECT_EQ(sky->picView->image().pixel(1, cy), sun);
    const ShapeCtl *mars = sky->shaPlanets[3];
    ASSERT_FALSE(mars->isHidden());
    EXPECT_NEAR(mars->left() + mars->shapeWidth() / 2, 0, 1e-6);
    EXPECT_NEAR(mars->top() + mars->shapeHeight() / 2, sky->picView->innerHeight() / 2.0, 1e-6);
    EXPECT_FALSE(sky->lblP[11]->isHidden());
}

}  // namespace
