// Aiming along a general direction: the yaw and pitch that turn a direction
// to (0, 0, −1), and the azimuth of a target about a direction of motion or
// a zenith, for directions in every x/z quadrant and with either sign of y.
//
// The expected azimuths come from a second construction: the chart's "up"
// is the north ecliptic pole (+y) with its part along the direction removed,
// "right" is direction × up (so that right, up and −direction form a
// right-handed set, as the turns keep handedness), and each target is built
// from its wanted angle θ and azimuth φ as
//   e = cos θ · v + sin θ · (cos φ · right + sin φ · up).
// Straight along ±y the pole gives no "up"; yaw 0 then makes +z the top for
// +y and −z the top for −y.
#include "views_fixture.h"

#include "core/sky.h"
#include "core/viewazimuth.h"

namespace {

using Aiming = ViewsTest;  // the program's constants (PI) as the start leaves them

constexpr double kDeg = 3.14159265358979323846 / 180;

Vec3 Scaled(const Vec3 &v, double s) { return Vec3{v.x * s, v.y * s, v.z * s}; }
Vec3 Sum(const Vec3 &a, const Vec3 &b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Cross(const Vec3 &a, const Vec3 &b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Unit(const Vec3 &v) { return Scaled(v, 1 / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)); }

struct Frame {
    Vec3 right, up;
};

Frame ChartFrame(const Vec3 &direction)
{
    const Vec3 v = Unit(direction);
    Vec3 up;
    if (v.x == 0 && v.z == 0) {
        up = Vec3{0, 0, v.y > 0 ? 1.0 : -1.0};
    } else {
        const Vec3 pole{0, 1, 0};
        up = Unit(Sum(pole, Scaled(v, -v.y)));
    }
    return Frame{Cross(v, up), up};
}

Vec3 TargetDirection(const Vec3 &direction, double theta_deg, double phi_deg)
{
    const Vec3 v = Unit(direction);
    const Frame f = ChartFrame(v);
    const double t = theta_deg * kDeg, p = phi_deg * kDeg;
    return Sum(Scaled(v, std::cos(t)),
               Scaled(Sum(Scaled(f.right, std::cos(p)), Scaled(f.up, std::sin(p))), std::sin(t)));
}

// Directions of motion or zeniths: each x/z quadrant flat, rising and
// falling, the four horizontal axes, and straight up and down.
const Vec3 kDirections[] = {
    {3, 0, 4},   {3, 2, 4},     {3, -2, 4},      // x ≥ 0, z ≥ 0
    {2, 0, -5},  {2, 1.5, -5},  {2, -1.5, -5},   // x ≥ 0, z < 0
    {-4, 0, 1},  {-4, 3, 1},    {-4, -3, 1},     // x < 0, z ≥ 0
    {-1, 0, -1}, {-1, 0.7, -1}, {-1, -0.7, -1},  // x < 0, z < 0
    {1, 0, 0},   {-1, 0, 0},    {0, 0, 1},      {0, 0, -1}, {0.2, 5, 0.1}, {0.2, -5, 0.1}, {0, 1, 0}, {0, -1, 0},
};

TEST_F(Aiming, ViewAzimuthForEveryDirectionOfMotion)
{
    const double viewer[3] = {0.7, -0.2, 1.1};
    const double angles[] = {0.5, 30, 75, 89.9};  // exactly 90 may round either way
    const double azimuths[] = {10, 60, 135, 200, 290, 350};
    for (const Vec3 &m : kDirections) {
        const double motion[3] = {m.x * 0.01, m.y * 0.01, m.z * 0.01};
        for (double theta : angles) {
            for (double phi : azimuths) {
                const Vec3 e = TargetDirection(m, theta, phi);
                const double target[3] = {viewer[0] + 2.5 * e.x, viewer[1] + 2.5 * e.y, viewer[2] + 2.5 * e.z};
                double angle = -1, azimuth = -1;
                viewazimuthset(viewer, target, motion, angle, azimuth);
                SCOPED_TRACE(testing::Message() << "motion (" << m.x << ", " << m.y << ", " << m.z << ") angle "
                                                << theta << " azimuth " << phi);
                EXPECT_NEAR(angle, theta, 1e-6);
                EXPECT_NEAR(azimuth, phi, 1e-6);
            }
        }
    }
}

TEST_F(Aiming, SkyAzimuthAboutEveryZenith)
{
    const double W = 237;
    const Vec3 place{1, 0.1, -0.3};
    for (const Vec3 &d : kDirections) {
        const Vec3 n = Unit(d);
        for (double theta : {20.0, 80.0}) {
            for (double phi : {15.0, 100.0, 190.0, 275.0}) {
                const Vec3 target = Sum(place, Scaled(TargetDirection(n, theta, phi), 3));
                const SkyPosition p = SkyChartPosition(n, place, target, W, W);
                SCOPED_TRACE(testing::Message() << "zenith (" << d.x << ", " << d.y << ", " << d.z << ") zenith angle "
                                                << theta << " azimuth " << phi);
                ASSERT_TRUE(p.visible);
                EXPECT_NEAR(p.zenith_deg, theta, 1e-6);
                EXPECT_NEAR(p.azimuth_deg, phi, 1e-6);
                // r = (W/2)·sin z, then X = W/2 + r·cos A and Y = W/2 − r·sin A.
                const double r = W / 2 * std::sin(theta * kDeg);
                EXPECT_NEAR(p.x, W / 2 + r * std::cos(phi * kDeg), 1e-6);
                EXPECT_NEAR(p.y, W / 2 - r * std::sin(phi * kDeg), 1e-6);
            }
        }
    }
}

// Yaw and pitch worked by hand: the yaw is 180° less the angle of the
// direction's x-z projection from +z toward +x, brought into (−180, 180];
// the pitch is minus the direction's elevation above the x-z plane.
TEST_F(Aiming, YawAndPitchInEveryQuadrant)
{
    const double s3 = std::sqrt(3.0);
    struct Case {
        Vec3 n;  // any length
        double yaw, pitch;
    };
    const Case cases[] = {
        {{1, 0, s3}, 150, 0},    // projection at 30°
        {{s3, 0, -1}, 60, 0},    // at 120°
        {{-1, 0, s3}, -150, 0},  // at −30°
        {{-s3, 0, -1}, -60, 0},  // at −120°
        {{0, 0, 1}, 180, 0},
        {{1, 0, 0}, 90, 0},
        {{0, 0, -1}, 0, 0},
        {{-1, 0, 0}, -90, 0},
        {{1, 2, s3}, 150, -45},  // elevation 45°: horizontal length 2
        {{s3, -2, -1}, 60, 45},
        {{-1, 2 * s3, s3}, -150, -60},
        {{-s3, -2 / s3, -1}, -60, 30},
        {{0, 1, 0}, 0, -90},
        {{0, -1, 0}, 0, 90},
    };
    for (const Case &c : cases) {
        double yaw = 999, pitch = 999;
        ZenithTurns(Unit(c.n), yaw, pitch);
        SCOPED_TRACE(testing::Message() << "(" << c.n.x << ", " << c.n.y << ", " << c.n.z << ")");
        EXPECT_NEAR(yaw, c.yaw, 1e-6);
        EXPECT_NEAR(pitch, c.pitch, 1e-6);
    }
}

}  // namespace
