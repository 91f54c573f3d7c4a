// The rotation view: its computations and its tick.
#include "views_fixture.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <QImage>
#include <map>

#include "core/globemodel.h"
#include "core/rotation.h"

namespace {

using RotationCore = ViewsTest;

TEST_F(RotationCore, SpinAngleAtTheReferenceInstantAndOneDayLater)
{
    for (int b = 1; b <= 11; ++b)
        EXPECT_NEAR(SpinAngleDeg(spin_ref_jd, BodyTable.rotation_days[b], spin_phase_ref, spin_ref_jd), 74.25, 1e-9)
            << "body " << b;
    const double later = SpinAngleDeg(spin_ref_jd + 1, BodyTable.rotation_days[3], spin_phase_ref, spin_ref_jd);
    EXPECT_NEAR(later - 74.25, 0.98549, 5e-6);
    // Long before the reference the phase is negative and still lands in [0, 360).
    for (double days : {-1e4, -123.4567, -0.5, 1e5}) {
        const double s = SpinAngleDeg(spin_ref_jd + days, BodyTable.rotation_days[3], spin_phase_ref, spin_ref_jd);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 360);
    }
    EXPECT_EQ(SpinAngleDeg(spin_ref_jd, 0, spin_phase_ref, spin_ref_jd), 0) << "no period, no spin";
}

TEST_F(RotationCore, OrbitalAngleFromTheLongitude)
{
    EXPECT_NEAR(OrbitAngleFromLongitude(90), 0.0, 1e-12);
    EXPECT_NEAR(OrbitAngleFromLongitude(89.9), 359.9, 1e-9);
    EXPECT_NEAR(OrbitAngleFromLongitude(180), 90.0, 1e-12);
    EXPECT_NEAR(OrbitAngleFromLongitude(-90), 180.0, 1e-12);
    // Longitude 90 is the +x axis of the heliocentric frame.
    EXPECT_NEAR(OrbitAngleDeg(Vec3{2, 0.1, 0}), 0.0, 1e-12);
}

TEST_F(RotationCore, LightingBandsTakeTheFirstBandAtABoundary)
{
    const std::map<double, int> expected{{0, 12},  {30, 12}, {30.0001, 14}, {60, 14},
                                         {75, 11}, {90, 9},  {90.0001, 1},  {180, 1}};
    for (const auto &[angle, colour] : expected) EXPECT_EQ(ShadeColorForAngle(angle), colour) << angle;
}

TEST_F(RotationCore, AtmospherePathAndBar)
{
    double km = -1;
    ASSERT_TRUE(AtmospherePathKm(0, atmosphere_top_km, km));
    EXPECT_NEAR(km, 100.0, 1e-9);
    EXPECT_NEAR(PathBarFraction(km), 0.088, 5e-4);
    ASSERT_TRUE(AtmospherePathKm(60, atmosphere_top_km, km));
    EXPECT_NEAR(km, 195.6, 0.05);
    ASSERT_TRUE(AtmospherePathKm(90, atmosphere_top_km, km));
    EXPECT_NEAR(km, 1135.8, 0.05);
    EXPECT_NEAR(PathBarFraction(km), 1.0, 1e-6);
    km = -1;
    EXPECT_FALSE(AtmospherePathKm(90.0001, atmosphere_top_km, km));
    EXPECT_EQ(km, -1);
}

TEST_F(RotationCore, CityOnTheModelGlobe)
{
    const Vec3 user = CityPlaceModel(35, 137);
    EXPECT_NEAR(user.x, 55.866, 5e-4);
    EXPECT_NEAR(user.y, 57.358, 5e-4);
    EXPECT_NEAR(user.z, -59.909, 5e-4);
    const Vec3 tokyo = CityPlaceModel(35.4, 139.46);
    EXPECT_NEAR(tokyo.x, 52.982, 5e-4);
    EXPECT_NEAR(tokyo.y, 57.928, 5e-4);
    EXPECT_NEAR(tokyo.z, -61.946, 5e-4);
}

TEST_F(RotationCore, SpinMatrixTiltsTheAxisTowardPlusX)
{
    // The north pole (model +y) leans from +y toward +x by the axial tilt.
    const Vec3 pole = Apply(SpinMatrix(123, 23.45), Vec3{0, 100, 0});
    EXPECT_NEAR(pole.x, 100 * std::sin(23.45 * PI / 180), 1e-9);
    EXPECT_NEAR(pole.y, 100 * std::cos(23.45 * PI / 180), 1e-9);
    EXPECT_NEAR(pole.z, 0, 1e-9);
    // The view tilt brings +y toward the viewer (+z).
    const Vec3 up = Apply(ViewMatrix(90), Vec3{0, 1, 0});
    EXPECT_NEAR(up.z, 1, 1e-12);
}

TEST_F(RotationCore, ZeroVectorsGiveTheStatedFallbacks)
{
    const Vec3 zero{};
    const Vec3 sun = SunDirection(zero);
    EXPECT_EQ(sun.x, 0);
    EXPECT_EQ(sun.y, 0);
    EXPECT_EQ(sun.z, 0);
    const Vec3 n = FaceNormal(Vec3{1, 2, 3}, Vec3{1, 2, 3}, Vec3{4, 5, 6});
    EXPECT_EQ(Dot(n, n), 0);
    EXPECT_EQ(ShadeColorForAngle(AngleBetweenDeg(n, Vec3{1, 0, 0})), 9);
    EXPECT_NEAR(SolarZenithDeg(zero, Vec3{0, 0, 1}), 90, 1e-12);
    EXPECT_TRUE(PlaceVisible(zero));
    EXPECT_TRUE(PlaceVisible(Vec3{0, 0, 0}));
    EXPECT_FALSE(PlaceVisible(Vec3{0, 1, -1e-9}));
}

TEST_F(RotationCore, FacesOutsideTheVertexTableAreSkipped)
{
    ASSERT_TRUE(FillUvSphere(GlobeMesh, 8, 4));
    const int n = GlobeMesh.face_count;
    const double bad_numbers[] = {-1, static_cast<double>(GlobeMesh.vertex_count), 1e9, 2.5, NAN};
    ASSERT_LE(static_cast<int>(std::size(bad_numbers)) + 2, n);
    for (size_t i = 0; i < std::size(bad_numbers); ++i) GlobeMesh.faces[i + 1][3] = bad_numbers[i];
    GlobeMesh.faces[6][1] = 5;  // not a triangle or a quadrilateral
    // A triangle's unused fifth field may hold anything.
    GlobeMesh.faces[7][1] = 3;
    GlobeMesh.faces[7][5] = 1e9;

    int idx[4], corners = 0;
    for (int f = 1; f <= 6; ++f) EXPECT_FALSE(FaceCornerIndexes(GlobeMesh, f, idx, corners)) << f;
    EXPECT_TRUE(FaceCornerIndexes(GlobeMesh, 7, idx, corners));
    EXPECT_EQ(corners, 3);

    std::vector<Vec3> spun, view;
    TransformVertices(GlobeMesh, SpinMatrix(0, 0), spun);
    LightFaces(GlobeMesh, spun, Vec3{0, 0, 1});
    TransformVertices(spun, ViewMatrix(0), view);
    HideFaces(GlobeMesh, view);
    for (int f = 1; f <= 6; ++f) EXPECT_EQ(GlobeMesh.faces[f][6], 1) << f;

    // The drawing skips them on its own too, even when marked visible: the
    // picture equals that of the same globe without the six faces.
    auto withoutBad = std::make_unique<GlobeMeshT>(GlobeMesh);
    for (int f = 7; f <= n; ++f)
        std::copy(std::begin(GlobeMesh.faces[f]), std::end(GlobeMesh.faces[f]), withoutBad->faces[f - 6]);
    withoutBad->face_count = static_cast<int16_t>(n - 6);
    for (int f = 1; f <= 6; ++f) GlobeMesh.faces[f][6] = 0;

    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = Pal(i);
    auto draw = [&](const GlobeMeshT &mesh) {
        QImage image(237, 237, QImage::Format_RGB32);
        image.fill(Qt::black);
        RasterTarget target{reinterpret_cast<uint32_t *>(image.bits()), image.width(), image.height(),
                            static_cast<int>(image.bytesPerLine() / 4)};
        DrawGlobeFaces(mesh, view, 118, 1, true, palette, target);
        return image;
    };
    const QImage drawn = draw(GlobeMesh);
    EXPECT_TRUE(drawn == draw(*withoutBad));
    int outline = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) outline += drawn.pixel(x, y) == Pal(15);
    EXPECT_GT(outline, 100) << "the readable faces are drawn";
}

TEST_F(RotationCore, RasterLinesAreClippedToThePicture)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    RasterTarget target{reinterpret_cast<uint32_t *>(image.bits()), image.width(), image.height(),
                        static_cast<int>(image.bytesPerLine() / 4)};
    const uint32_t white = 0xffffffff;
    RasterLine(target, -1e300, 5, 1e300, 5, white);  // far outside at both ends, no crawl
    RasterLine(target, 3, -50, 3, 50, white);
    RasterLine(target, 100, 100, 200, 200, white);  // wholly outside
    RasterLine(target, NAN, 1, 2, 2, white);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(image.pixel(x, 5), white) << x;
    for (int y = 0; y < 10; ++y) EXPECT_EQ(image.pixel(3, y), white) << y;
    EXPECT_EQ(image.pixel(10, 0), 0xff000000u);
    // Both end points belong to the line.
    image.fill(Qt::black);
    RasterLine(target, 1, 1, 6, 3, white);
    EXPECT_EQ(image.pixel(1, 1), white);
    EXPECT_EQ(image.pixel(6, 3), white);
}

// ---- The tick ---------------------------------------------------------------

class RotationTick : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_TRUE(FillUvSphere(GlobeMesh, 36, 18));
        rotation_body = 3;
        SimClock.current_jd = spin_ref_jd;
        for (int i = 1; i <= 3; ++i) SimClock.date[i] = SimClock.time[i] = 0;
        SimClock.date[1] = 2024;
        SimClock.date[2] = 3;
        SimClock.date[3] = 9;
        SimClock.time[1] = 7;
        SimClock.time[2] = 5;
        SimClock.time[3] = 0;
        planets = frmPlanets::get();
        city = frmWCity::get();
    }

    // Puts the place at spin angle 0 straight in front of the viewer:
    // the spin angle is 0 at this instant and the place is latitude 0,
    // longitude 0 of the model.
    void PlaceInFront()
    {
        SimClock.current_jd = spin_ref_jd + 0.79375 * BodyTable.rotation_days[3];
        observer_xyz.model[1] = 0;
        observer_xyz.model[2] = 0;
        observer_xyz.model[3] = 100;
    }

    // The palette colour that most of the pixels around (x, y) have.
    int MajorityColour(int x, int y)
    {
        const QImage &img = planets->picPlanets->image();
        std::map<int, int> count;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                for (int i = 0; i < 16; ++i)
                    if (img.pixel(x + dx, y + dy) == Pal(i)) ++count[i];
        int best = -1, most = 0;
        for (const auto &[i, c] : count)
            if (c > most) best = i, most = c;
        return best;
    }

    int BarPixels()
    {
        const QImage &bar = planets->picDistance->image();
        int n = 0;
        for (int x = 0; x < bar.width(); ++x) n += bar.pixel(x, bar.height() / 2) == Pal(13);
        return n;
    }

    frmPlanets *planets = nullptr;
    frmWCity *city = nullptr;
};

TEST_F(RotationTick, LabelsAnglesAndTheLitSideFacingTheSun)
{
    SetHelio(3, 1, 0, 0);  // the Sun lies toward −x, on the picture's left
    SetMainBox(frmTrace::get()->chkShade, true);
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->lblDT->text(), QStringLiteral("日時： 2024/3/9 7:5:0"));
    EXPECT_NEAR(spin_angle_deg, 74.25, 1e-9);
    EXPECT_EQ(planets->txtSA->text(), QStringLiteral("74.3 °"));
    EXPECT_EQ(planets->txtOA->text(), QStringLiteral("0.0 °"));

    const int c = static_cast<int>(ViewSettings.planet_center_px);
    const int radius = static_cast<int>(100 * BodyTable.marker_radius_px[3] / BodyTable.marker_radius_px[5]);
    EXPECT_EQ(MajorityColour(c - radius * 9 / 10, c), 12) << "sub-solar side red";
    EXPECT_EQ(MajorityColour(c + radius / 2, c), 1) << "night side dark blue";
    EXPECT_EQ(MajorityColour(c + radius + 10, c), 0) << "space stays black";
}

TEST_F(RotationTick, WithoutShadingOnlyWhiteOutlines)
{
    SetHelio(3, 1, 0, 0);
    SetMainBox(frmTrace::get()->chkShade, false);
    PlaceInFront();
    planets->tmrPlanets_Timer();
    const QImage &img = planets->picPlanets->image();
    std::map<QRgb, int> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++colours[img.pixel(x, y)];
    EXPECT_GT(colours[Pal(15)], 100);
    for (const auto &[rgb, n] : colours) EXPECT_TRUE(rgb == Pal(0) || rgb == Pal(15)) << std::hex << rgb;
    // The marker at the place is filled black, ringed white.
    const int c = static_cast<int>(ViewSettings.planet_center_px);
    EXPECT_EQ(img.pixel(c, c), Pal(0));
}

TEST_F(RotationTick, MarkerAndAtmospherePath)
{
    SetMainBox(frmTrace::get()->chkShade, true);
    PlaceInFront();
    const int c = static_cast<int>(ViewSettings.planet_center_px);
    const int W = planets->picDistance->innerWidth();

    SetHelio(3, 0, 0, -1);  // the Sun overhead at the place (+z)
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("100.0 km"));
    EXPECT_NEAR(BarPixels(), 0.088 * W, 1.5);
    EXPECT_EQ(planets->picPlanets->image().pixel(c, c), Pal(12)) << "red marker with shading";

    SetHelio(3, 1, 0, -1e-9);  // a hair above the horizon
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("1,135.8 km"));
    EXPECT_EQ(BarPixels(), W);

    SetHelio(3, 0, 0, 1);  // below the horizon
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("0.0 km"));
    EXPECT_EQ(BarPixels(), 0);
    EXPECT_EQ(planets->picDistance->image().pixel(W / 2, 4), Pal(15));

    // The city dialog's boxes switch marker and path off.
    city->chkWCity->setChecked(false);
    city->chkDistance->setChecked(false);
    planets->txtDistance->setText(QStringLiteral("untouched"));
    SetHelio(3, 0, 0, 1);  // night side toward the viewer: no red face at the place
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("untouched"));
    EXPECT_NE(planets->picPlanets->image().pixel(c, c), Pal(12)) << "no marker";
}

// The sky view's day or night is the rotation view's path text other than
// "0.0 km": a path a hair above the horizon is still day, a switched-off path
// keeps the last state, and a rotation view built afresh starts at night.
TEST_F(RotationTick, DaylightFollowsThePathShown)
{
    PlaceInFront();
    const struct {
        double sun_z;  // Earth's z; the Sun lies opposite
        double earth_x;
        bool day;
    } cases[] = {{-1, 0, true}, {-1e-9, 1, true}, {1, 0, false}, {-1, 0, true}};
    for (const auto &c : cases) {
        SetHelio(3, c.earth_x, 0, c.sun_z);
        planets->tmrPlanets_Timer();
        EXPECT_EQ(RunModel::get().daylight(), c.day) << planets->txtDistance->text().toStdString();
        EXPECT_EQ(RunModel::get().daylight(), planets->txtDistance->text() != QStringLiteral("0.0 km"));
    }
    city->chkDistance->setChecked(false);
    SetHelio(3, 0, 0, 1);
    planets->tmrPlanets_Timer();
    EXPECT_TRUE(RunModel::get().daylight()) << "path switched off: the last state stays";

    frmPlanets::unload();
    frmPlanets::get();
    EXPECT_FALSE(RunModel::get().daylight());
}

TEST_F(RotationTick, OtherBodiesGetNoMarkerAndNoPath)
{
    rotation_body = 5;
    PlaceInFront();
    SetHelio(5, 0, 0, -5);
    planets->txtDistance->setText(QStringLiteral("untouched"));
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("untouched"));
    // Jupiter's globe fills 100 pixels of radius; its outline reaches there.
    const QImage &img = planets->picPlanets->image();
    const int c = static_cast<int>(ViewSettings.planet_center_px);
    bool near_rim = false;
    for (int x = c + 95; x <= c + 100; ++x) near_rim = near_rim || img.pixel(x, c) == Pal(15);
    EXPECT_TRUE(near_rim);
}

TEST_F(RotationTick, ZeroVectorsEmptyAndLargeModelsDoNotStopTheTick)
{
    SetMainBox(frmTrace::get()->chkShade, true);
    // The body at the Sun: every face takes the 90-degree colour.
    SetHelio(3, 0, 0, 0);
    PlaceInFront();
    planets->tmrPlanets_Timer();
    for (int f = 1; f <= GlobeMesh.face_count; ++f) ASSERT_EQ(GlobeMesh.faces[f][7], 9) << f;
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("1,135.8 km")) << "zenith 90";

    // A zero place vector and degenerate faces.
    observer_xyz.model[3] = 0;
    for (int k = 2; k <= 5; ++k) GlobeMesh.faces[1][k] = 0;
    SetHelio(3, 1, 0, 0);
    planets->tmrPlanets_Timer();
    EXPECT_EQ(GlobeMesh.faces[1][6], 0);
    EXPECT_EQ(GlobeMesh.faces[1][7], 9);

    // An empty model still writes the labels and the path.
    GlobeMesh.vertex_count = GlobeMesh.face_count = 0;
    PlaceInFront();
    SetHelio(3, 0, 0, -1);
    planets->txtOA->clear();
    planets->tmrPlanets_Timer();
    EXPECT_EQ(planets->txtDistance->text(), QStringLiteral("100.0 km"));
    EXPECT_FALSE(planets->txtOA->text().isEmpty());

    // The largest model the tables hold: 20,000 vertices and 20,000 faces.
    ASSERT_TRUE(FillUvSphere(GlobeMesh, 200, 100));
    for (int v = GlobeMesh.vertex_count + 1; v <= GLOBE_CAPACITY; ++v) {
        GlobeMesh.vertices[v][1] = GlobeMesh.vertices[v][2] = 0;
        GlobeMesh.vertices[v][3] = 100;
    }
    GlobeMesh.vertex_count = GLOBE_CAPACITY;
    ASSERT_EQ(GlobeMesh.face_count, GLOBE_CAPACITY);
    SetHelio(3, 1, 0, 0);
    planets->tmrPlanets_Timer();
    const QImage &img = planets->picPlanets->image();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += img.pixel(x, y) == Pal(12);
    EXPECT_GT(red, 0) << "the sunlit faces are filled between the outlines";
}

}  // namespace
