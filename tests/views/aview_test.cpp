// The view from a body: the angle and azimuth, and the display rules.
#include "views_fixture.h"

#include "core/viewazimuth.h"

namespace {

using ViewAzimuth = ViewsTest;

// One call to viewazimuthset with the angle and azimuth it must give; an azimuth of −1 asks only
// that the result lie in [0, 360).
struct AzCase {
    double viewer[3], target[3], motion[3];
    double angle, azimuth;
};

TEST_F(ViewAzimuth, AngleAndAzimuth)
{
    const double r2 = std::sqrt(0.5);
    // Worked case: target (0, 1, 1) against motion (0, 0, 2) has cos angle = 1/√2, so 45°, and its
    // offset from the line of motion is +y, which gives azimuth 90. For the target (−1, −1e−10,
    // 0.1) the angle is acos(0.1/√1.01) ≈ 84.2894.
    const AzCase cases[] = {
        // Straight ahead: angle 0, azimuth 0.
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}, 0, 0},
        {{1, 2, 3}, {1, 2, 8}, {0, 0, 0.01}, 0, 0},
        // Exactly 90 degrees, to the side.
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 90, 180},
        // 45 degrees above the line of motion: toward the top of the chart.
        {{0, 0, 0}, {0, 1, 1}, {0, 0, 2}, 45, 90},
        {{0, 0, 0}, {0, -1, 1}, {0, 0, 2}, 45, 270},
        // The mend: y2 a hair below zero with x1/σ rounding to 1 gives 0, not 360.
        {{0, 0, 0}, {-1, -1e-10, 0.1}, {0, 0, 1}, 84.2894, 0},
        {{0, 0, 0}, {r2, 0, r2}, {1, 0, 0}, 45, -1},
    };
    for (const AzCase &c : cases) {
        double angle = -1, azimuth = -1;
        viewazimuthset(c.viewer, c.target, c.motion, angle, azimuth);
        // The expected angle is the only label, so cases that share an angle show the same trace.
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(angle, c.angle, 1e-4);
        // A negative expected azimuth skips the value check, but the range checks below still run
        // for it.
        if (c.azimuth >= 0) {
            EXPECT_NEAR(azimuth, c.azimuth, 1e-9);
        }
        EXPECT_GE(azimuth, 0);
        EXPECT_LT(azimuth, 360);
    }
}

// The code treats zero motion and zero separation as special cases and must not divide by a zero
// length in either.
TEST_F(ViewAzimuth, ZeroMotionAndZeroDistance)
{
    // No motion: angle 90, azimuth = atan2(e_y, e_x) in [0, 360).
    const double origin[3] = {0, 0, 0}, still[3] = {0, 0, 0};
    const double targets[][3] = {{1, 1, 0}, {-1, 0.5, 3}, {0.3, -2, -1}, {-1, -1e-10, 0.1}};
    for (const auto &t : targets) {
        double angle = -1, azimuth = -1;
        viewazimuthset(origin, t, still, angle, azimuth);
        EXPECT_EQ(angle, 90);
        // The expected value is wrapped into [0, 360) in the same way, so an atan2 just below zero
        // can turn into 0 rather than 360.
        double expected = std::atan2(t[1], t[0]) * 180 / PI;
        if (expected < 0) expected += 360;
        if (expected >= 360) expected = 0;
        EXPECT_NEAR(azimuth, expected, 1e-6);  // Acos is coarse near ±1
        EXPECT_LT(azimuth, 360);
    }
    // The two bodies at one place: angle 90, no crash.
    double angle = -1, azimuth = -1;
    const double motion[3] = {0, 1, 0};
    viewazimuthset(origin, origin, motion, angle, azimuth);
    EXPECT_EQ(angle, 90);
    EXPECT_EQ(azimuth, 0);
}

// The target lies 0.01 off straight behind, so the angle is 180 − atan(0.01)° ≈ 179.43, past 90.
TEST_F(ViewAzimuth, BehindKeepsTheAzimuth)
{
    const double viewer[3] = {0, 0, 0}, target[3] = {0.01, 0, -1}, motion[3] = {0, 0, 1};
    // 123.4 is a marker value: a result past 90 must leave the caller's azimuth as it was.
    double angle = 0, azimuth = 123.4;
    viewazimuthset(viewer, target, motion, angle, azimuth);
    EXPECT_GT(angle, 90);
    EXPECT_EQ(azimuth, 123.4);
}

// The fixture makes body 3 the viewer and body 4 the target. The two option texts are the names
// that lblP shows, and the text shown is the one on the button that is not checked.
class AViewDisplay : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        view = frmAView::get();
        pair_body[1] = 3;
        pair_body[2] = 4;
        view->optViewPoint[0]->setText(QStringLiteral("地球"));
        view->optViewPoint[1]->setText(QStringLiteral("火星"));
    }
    frmAView *view = nullptr;
};

TEST_F(AViewDisplay, DiscOnTheRimAndHiddenBehind)
{
    // The picture's outer side is 209, so its inner width is 205, and half of that is 102.5.
    const double c = ViewSettings.aview_center_px;
    EXPECT_EQ(c, 102.5);
    // The disc centre lies c·sin(angle) from the middle along the azimuth. At 90° and azimuth 0
    // that is c + c = 2c, which is on the rim.
    view_angle_deg = 90;
    view_azimuth_deg = 0;
    view->DisplayRules(0.1);
    const double s = view->shaAV->shapeWidth();
    // At 0.1 AU the disc is half the width it has at 0.05 AU and nearer. left + (s − 1)/2 is its
    // centre pixel.
    EXPECT_NEAR(s, std::sqrt(2.0) * c, 1e-9) << "half of the full disc at 0.1 AU";
    EXPECT_NEAR(view->shaAV->left() + (s - 1) / 2, 2 * c, 1e-9) << "on the rim";
    EXPECT_FALSE(view->shaAV->isHidden());
    EXPECT_FALSE(view->lblP->isHidden());
    EXPECT_EQ(view->lblP->text(), QStringLiteral("火星"));
    EXPECT_EQ(view->shaAV->fillColor(), PaletteColor(BodyTable.color_index[4]));
    EXPECT_EQ(view->lblAngle[0]->text(), QStringLiteral(" 視野角(度) = 90.0"));
    EXPECT_EQ(view->lblAngle[1]->text(), QStringLiteral(" 方位角(度) = 0.0"));
    EXPECT_EQ(view->lblDistance->text(), QStringLiteral(" 距　離(AU) = 0.100"));

    // Just past 90° the target is behind, so the disc, its name and the azimuth text all go. The
    // angle still prints, rounded to one decimal, and the distance still prints.
    view_angle_deg = 90.05;
    view->DisplayRules(0.1);
    EXPECT_TRUE(view->shaAV->isHidden());
    EXPECT_TRUE(view->lblP->isHidden());
    EXPECT_EQ(view->lblAngle[1]->text(), QString());
    EXPECT_EQ(view->lblAngle[0]->text(), QStringLiteral(" 視野角(度) = 90.1"));
    EXPECT_EQ(view->lblDistance->text(), QStringLiteral(" 距　離(AU) = 0.100"));
}

TEST_F(AViewDisplay, DiscSizeAndObserverSwap)
{
    // This is the largest disc, 2√2·c, the width the test expects at both 0.01 and 0.05 AU.
    const double full = 2 * std::sqrt(2.0) * ViewSettings.aview_center_px;
    view_angle_deg = 0;
    view_azimuth_deg = 0;
    for (double d : {0.01, 0.05}) {
        view->DisplayRules(d);
        EXPECT_NEAR(view->shaAV->shapeWidth(), full, 1e-9) << d;
        // Angle 0 puts the disc centre on the picture's middle.
        EXPECT_NEAR(view->shaAV->left() + (full - 1) / 2, ViewSettings.aview_center_px, 1e-9);
    }
    // Checking the second option swaps the pair: body 3 becomes the target, with its own name and
    // palette colour.
    view->optViewPoint[1]->setChecked(true);
    view->DisplayRules(0.05);
    EXPECT_EQ(view->lblP->text(), QStringLiteral("地球"));
    EXPECT_EQ(view->shaAV->fillColor(), PaletteColor(BodyTable.color_index[3]));
}

}  // namespace
