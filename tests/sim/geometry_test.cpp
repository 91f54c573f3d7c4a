// The view geometry: body positions against the closed-form ephemeris, the
// view turns, the Sun's hiding square and the outline sampling.
#include "simfixture.h"

#include "core/orbit.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/palette.h"

#include <cmath>

TEST_F(SimTest, RunPositionsMatchTheClosedForm)
{
    Choose({1, 2, 3, 4, 5, 6, 7, 8});
    for (double jd : {2451545.0, 2455400.5, 2459461.5, 2470000.25}) {
        RunModel::get().advanceTo(jd);
        for (int k = 1; k <= 8; ++k) {
            double want[3];
            TextbookPosition(BodyTable.inclination_deg[k], BodyTable.node_deg[k], BodyTable.peri_arg_deg[k],
                             BodyTable.eccentricity[k], BodyTable.semi_major_au[k], BodyTable.ecc_anomaly[k], want);
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(BodyTable.helio_au[r + 1][k], want[r], 1e-9) << "body " << k << " jd " << jd;
            // The view position is the same vector turned by the view.
            double v[3];
            const double h[3] = {BodyTable.helio_au[1][k], BodyTable.helio_au[2][k], BodyTable.helio_au[3][k]};
            view_transform(ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg), h, v);
            for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(BodyTable.screen_xyz[r + 1][k], v[r]);
        }
    }
    // The module's positions are those of the shared orbit routine.
    double x, y, z;
    OrbitSet(BodyTable.inclination_deg[4], BodyTable.node_deg[4], BodyTable.peri_arg_deg[4], BodyTable.eccentricity[4],
             BodyTable.semi_major_au[4], BodyTable.ecc_anomaly[4], x, y, z);
    EXPECT_NEAR(BodyTable.helio_au[1][4], x, 1e-12);
    EXPECT_NEAR(BodyTable.helio_au[2][4], y, 1e-12);
    EXPECT_NEAR(BodyTable.helio_au[3][4], z, 1e-12);
}

TEST_F(SimTest, BodyStagesTurnInOrder)
{
    // An orbit with ω = 90, ι = 90, Ω = 90, a = 2, e = 0.5: at perihelion
    // (E = 0) the point (0, 0, 1) turns to +x by ω, then to +y by ι, and Ω
    // leaves it there.
    BodyTable.semi_major_au[9] = 2;
    BodyTable.eccentricity[9] = 0.5;
    BodyTable.semi_minor_au[9] = 2 * std::sqrt(0.75);
    BodyTable.focus_offset_au[9] = 1;
    BodyTable.peri_arg_deg[9] = 90;
    BodyTable.inclination_deg[9] = 90;
    BodyTable.node_deg[9] = 90;
    double plane[3], st[6][3];
    BodyStages(OrbitTurnsOf(9), ViewTurnsOf(0, 0), 0, plane, st);
    const double want[6][3] = {
        {0, 0, 1},  // perihelion on +z, a − ae = 1
        {1, 0, 0},  // ω = 90 about y carries +z to +x
        {0, 1, 0},  // ι = 90 about z carries +x to +y
        {0, 1, 0},  // Ω about y leaves +y
        {0, 1, 0},  // no tilt
        {0, 1, 0},  // no rotation
    };
    EXPECT_NEAR(plane[0], 1, 1e-12);
    EXPECT_NEAR(plane[1], 0, 1e-12);
    for (int s = 0; s < 6; ++s)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(st[s][r], want[s][r], 1e-12) << "stage " << s << " row " << r;

    // The view turns, on the vernal-equinox direction (0, 0, 1).
    struct Case {
        double tilt, yrot;
        double x, y, z;
    } cases[] = {
        {0, 0, 0, 0, 1},     // edge-on: longitude 0 toward the viewer
        {90, 0, 0, -1, 0},   // from the pole: longitude 0 at the bottom
        {0, 90, 1, 0, 0},    // turned a quarter: to the right
        {90, 90, 0, -1, 0},  // the y-rotation turns about the picture's vertical
        {30, 0, 0, -0.5, std::sqrt(0.75)},
    };
    for (const Case &c : cases) {
        const double h[3] = {0, 0, 1};
        double v[3];
        view_transform(ViewTurnsOf(c.tilt, c.yrot), h, v);
        EXPECT_NEAR(v[0], c.x, 1e-12) << c.tilt << "/" << c.yrot;
        EXPECT_NEAR(v[1], c.y, 1e-12) << c.tilt << "/" << c.yrot;
        EXPECT_NEAR(v[2], c.z, 1e-12) << c.tilt << "/" << c.yrot;
    }
}

TEST_F(SimTest, BehindSunUsesTheSquareAndEachPicturesScale)
{
    // R = 5 px: inside the square and behind hides; in front, or on the
    // square's edge, or outside it, does not.
    EXPECT_TRUE(behind_sun(0.01, 0.01, -1, 100, 5));
    EXPECT_FALSE(behind_sun(0.01, 0.01, 1, 100, 5));
    EXPECT_FALSE(behind_sun(0.05, 0.0, -1, 100, 5));  // exactly 5 px
    EXPECT_FALSE(behind_sun(0.0, 0.06, -1, 100, 5));
    EXPECT_TRUE(behind_sun(0.04, -0.04, -1, 100, 5));
    // The same point is hidden at a small scale and shown at a larger one.
    EXPECT_TRUE(behind_sun(0.04, 0, -1, 100, 5));
    EXPECT_FALSE(behind_sun(0.04, 0, -1, 200, 5));
}

TEST_F(SimTest, ABodyBehindTheSunHasNoMarkerAndNoDot)
{
    Choose({3});
    t->chkTrace->setChecked(true);
    t->chkP->setChecked(true);
    ViewSettings.tilt_deg = 0;
    ViewSettings.scale_px_per_au = 2;  // the whole orbit lies within ±5 px
    frmMVEM *m = frmMVEM::get();
    for (double E : {0.0, 90.0, 180.0, 270.0}) {
        ResetView(t->picTrace, ViewSettings.trace_center_px);
        ResetView(m->picMVEM, ViewSettings.inner_center_px);
        BodyTable.ecc_anomaly[3] = E;
        OrbitDraw();
        const bool behind = BodyTable.screen_xyz[3][3] < 0;
        EXPECT_EQ(t->shaPlanets[2]->isVisibleTo(t), !behind) << E;
        EXPECT_EQ(t->lblP[2]->isVisibleTo(t), !behind) << E;
        EXPECT_EQ(CountPixels(t->picTrace->image(), PaletteColor(8)), behind ? 0 : 1) << E;
        // The inner picture's larger scale puts the Earth outside its square.
        EXPECT_TRUE(m->shaPlanets[2]->isVisibleTo(m)) << E;
        EXPECT_EQ(CountPixels(m->picMVEM->image(), PaletteColor(8)), 1) << E;
    }
}

TEST_F(SimTest, MarkerIsCentredOnTheBodyAndLabelSitsAboveRight)
{
    Choose({3});
    t->chkP->setChecked(true);
    BodyTable.ecc_anomaly[3] = 40;
    OrbitDraw();
    const double px = ViewSettings.trace_center_px + BodyTable.screen_xyz[1][3] * ViewSettings.scale_px_per_au;
    const double py = ViewSettings.trace_center_px - BodyTable.screen_xyz[2][3] * ViewSettings.scale_px_per_au;
    ShapeCtl *s = t->shaPlanets[2];
    EXPECT_DOUBLE_EQ(s->left(), px - 2);  // 5 px wide
    EXPECT_DOUBLE_EQ(s->top(), py - 2);
    EXPECT_TRUE(t->lblP[2]->isVisibleTo(t));
    // Names off: markers stay, labels go.
    t->chkP->setChecked(false);
    OrbitDraw();
    EXPECT_TRUE(s->isVisibleTo(t));
    EXPECT_FALSE(t->lblP[2]->isVisibleTo(t));
}

TEST_F(SimTest, OutlineHas1200SamplesFromThePresentPlace)
{
    int n = 0;
    double last = -1;
    ForEachOutlineOffset([&](double off) {
        ++n;
        last = off;
    });
    EXPECT_EQ(n, 1200);
    EXPECT_NEAR(last, 359.7, 1e-9);

    // Earth alone, seen from the pole, at a scale that spreads the dots:
    // grey dots only, no more than the samples, and none inside the Sun.
    Choose({3});
    t->chkTrace->setChecked(true);
    ViewSettings.tilt_deg = 90;
    ViewSettings.scale_px_per_au = 240;
    SimClock.current_jd = 2459461.5;
    ResetView(t->picTrace, ViewSettings.trace_center_px);
    const QImage before = t->picTrace->image().copy();
    DrawOrbit();
    const QImage after = t->picTrace->image().copy();
    const int grey = CountPixels(after, PaletteColor(8));
    EXPECT_GT(grey, 1100);
    EXPECT_LE(grey, 1200);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) ++changed;
    EXPECT_EQ(changed, grey);
    // The first dot is the Earth's present place.
    BodyTable.ecc_anomaly[3] = [] {
        double M = MeanAnomalyAt(3, SimClock.current_jd);
        return M2E_set(M, BodyTable.eccentricity[3]);
    }();
    t->chkTrace->setChecked(false);
    RunModel::get().place();
    const double px = ViewSettings.trace_center_px + BodyTable.screen_xyz[1][3] * 240;
    const double py = ViewSettings.trace_center_px - BodyTable.screen_xyz[2][3] * 240;
    EXPECT_EQ(after.pixel(int(std::lround(px)), int(std::lround(py))), PaletteColor(8).rgb());

    // A user slot's outline is drawn in palette colour 4.
    BodyTable.semi_major_au[9] = 2.5;
    BodyTable.eccentricity[9] = 0.1;
    BodyTable.semi_minor_au[9] = 2.5 * std::sqrt(0.99);
    BodyTable.focus_offset_au[9] = 0.25;
    BodyTable.period_ratio[9] = std::pow(2.5, 1.5);
    BodyTable.user_epoch_jd[1] = 2459000.5;
    t->chkPlanets[8]->blockSignals(true);  // no editor for this check
    t->chkPlanets[8]->setChecked(true);
    t->chkPlanets[8]->blockSignals(false);
    RunModel::get().setShown(9, true);
    t->chkTrace->setChecked(true);
    ViewSettings.scale_px_per_au = 90;
    ResetView(t->picTrace, ViewSettings.trace_center_px);
    DrawOrbit();
    EXPECT_GT(CountPixels(t->picTrace->image(), PaletteColor(4)), 500);
}

TEST_F(SimTest, ResetViewDrawsAnElevenPixelSunDisc)
{
    t->picTrace->Circle(10, 10, 3, Qt::white);  // something to clear
    ResetView(t->picTrace, 250);
    const QImage &img = t->picTrace->image();
    const QRgb sun = PaletteColor(12).rgb();
    int n = 0, minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == sun) {
                ++n;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(maxX - minX + 1, 11);
    EXPECT_EQ(maxY - minY + 1, 11);
    EXPECT_EQ(minX, 245);
    EXPECT_EQ(minY, 245);
    EXPECT_GT(n, 70);  // a filled disc, not a ring
    EXPECT_EQ(CountPixels(img, Qt::white), 0);
}
