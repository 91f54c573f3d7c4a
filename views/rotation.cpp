// The rotation view's tick, close and click.
#include "views/frmPlanets.h"

#include "core/calendar.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/rotation.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/palette.h"
#include "views/frmImage.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

namespace {

// The path text while sunlight does not reach the place: night.
const QString kNoPathText = QStringLiteral("0.0 km");

// Working vertices of the tick (rebuilt every second, nothing is cached).
std::vector<Vec3> spun_vertices;
std::vector<Vec3> view_vertices;

}  // namespace

namespace {

// Fills one data column of the rotation view with body k.
void FillPlanetColumn(int k, QLineEdit *rr, QLineEdit *m, QLineEdit *d, QLineEdit *ar, QLineEdit *br, QLineEdit *ea,
                      QLineEdit *sc, QLineEdit *oc, QLineEdit *os, QLineEdit *ax, QLineEdit *og, QLineEdit *e,
                      QLineEdit *bog, QLineEdit *sog)
{
    rr->setText(number_text(BodyTable.diameter_km[k]));
    m->setText(number_text(BodyTable.mass_kg[k]));
    d->setText(number_text(BodyTable.density_kg_m3[k]));
    ar->setText(number_text(BodyTable.semi_major_au[k]));
    br->setText(format_number(BodyTable.semi_minor_au[k], QStringLiteral("#0.0000")));
    ea->setText(format_number(BodyTable.focus_offset_au[k], QStringLiteral("#0.0000")));
    sc->setText(number_text(BodyTable.rotation_days[k]));
    oc->setText(number_text(BodyTable.period_years[k]));
    os->setText(number_text(BodyTable.speed_ratio[k]));
    ax->setText(number_text(BodyTable.axial_tilt_deg[k]));
    og->setText(number_text(BodyTable.inclination_deg[k]));
    e->setText(number_text(BodyTable.eccentricity[k]));
    bog->setText(number_text(BodyTable.node_deg[k]));
    sog->setText(number_text(BodyTable.peri_arg_deg[k]));
}

}  // namespace

void frmPlanets::ShowRunBody(int k)
{
    FillPlanetColumn(3, txtRR1, txtM1, txtD1, txtAR1, txtBR1, txtEA1, txtSC1, txtOC1, txtOS1, txtAX1, txtOG1, txtE1,
                     txtBOG1, txtSOG1);
    if (k == 3) {
        fraPlanets2->hide();
    } else {
        const QString name = RunModel::bodyName(k);
        setWindowTitle(name);
        fraPlanets2->setTitle(k >= FIRST_USER_SLOT ? name.left(10) : name);
        FillPlanetColumn(k, txtRR2, txtM2, txtD2, txtAR2, txtBR2, txtEA2, txtSC2, txtOC2, txtOS2, txtAX2, txtOG2, txtE2,
                         txtBOG2, txtSOG2);
    }
    txtOA->setText(QStringLiteral("0.0 °"));
    txtSA->setText(QStringLiteral("0.0 °"));
}

void frmPlanets::StartTurning(bool sunPath)
{
    lblDistance->setVisible(sunPath);
    picDistance->setVisible(sunPath);
    txtDistance->setVisible(sunPath);
    picPlanets->Cls();
    frmPlanets::showForm();
    tmrPlanets->start();
}

void frmPlanets::tmrPlanets_Timer()
{
    const int b = rotation_body;
    if (b < 1 || b >= BODY_COUNT) return;

    // 1. Date and time of the simulated instant.
    lblDT->setText(QStringLiteral("日時： ") + DateTimeText(SimClock.date, SimClock.time));

    // 2. Spin angle.
    spin_angle_deg = SpinAngleDeg(SimClock.current_jd, BodyTable.rotation_days[b], spin_phase_ref, spin_ref_jd);

    // 3. Direction of the Sun from the body.
    const Vec3 P{BodyTable.helio_au[1][b], BodyTable.helio_au[2][b], BodyTable.helio_au[3][b]};
    const Vec3 sun_dir = SunDirection(P);

    // 4. Orbital angle.
    const double orbit_angle_deg = OrbitAngleDeg(P);

    // 5. Clear the picture.
    picPlanets->Cls();

    // 6.–8. Spin the globe and light its faces.
    const Mat3 spin_matrix = SpinMatrix(spin_angle_deg, BodyTable.axial_tilt_deg[b]);
    TransformVertices(GlobeMesh, spin_matrix, spun_vertices);
    LightFaces(GlobeMesh, spun_vertices, sun_dir);

    // 9. The place on the spun globe and the Sun's angle from its zenith.
    const Vec3 model{observer_xyz.model[1], observer_xyz.model[2], observer_xyz.model[3]};
    const Vec3 spun = Apply(spin_matrix, model);
    observer_xyz.spun[1] = spun.x;
    observer_xyz.spun[2] = spun.y;
    observer_xyz.spun[3] = spun.z;
    const double solar_zenith_deg = SolarZenithDeg(spun, sun_dir);

    // 10.–12. Tilt for the viewer and hide the faces that look away.
    const Mat3 view_matrix = ViewMatrix(ViewSettings.tilt_deg);
    TransformVertices(spun_vertices, view_matrix, view_vertices);
    HideFaces(GlobeMesh, view_vertices);

    // 13. The place on the viewed globe.
    const Vec3 view = Apply(view_matrix, spun);
    observer_xyz.view[1] = view.x;
    observer_xyz.view[2] = view.y;
    observer_xyz.view[3] = view.z;
    const bool place_visible = PlaceVisible(view);
    fraLegend->setSunDirection(Apply(view_matrix, sun_dir));

    // 14. The faces, straight into the picture's image.
    const bool shade = RunModel::get().shading();
    const double c = ViewSettings.planet_center_px;
    const double k =
        BodyTable.marker_radius_px[5] != 0 ? BodyTable.marker_radius_px[b] / BodyTable.marker_radius_px[5] : 1;
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = PaletteColor(i).rgb();
    {
        // The image may hold several device pixels per picture pixel: the
        // globe is drawn in device pixels, its centre one device pixel
        // inside the centre's picture pixel (as PutPicturePixel places a
        // point), so it covers the same picture area in finer detail, its
        // faces filled outright (the fan's pin holes would multiply).
        QImage &image = picPlanets->imageForWriting();
        const double ratio = image.devicePixelRatio();
        RasterTarget target{reinterpret_cast<uint32_t *>(image.bits()), image.width(), image.height(),
                            static_cast<int>(image.bytesPerLine() / 4)};
        DrawGlobeFaces(GlobeMesh, view_vertices, c * ratio + (ratio - 1) / 2, k * ratio, shade, palette, target,
                       ratio > 1);
    }

    if (b == 3) {
        const RunModel &model = RunModel::get();
        // 15. The place marker.
        if (model.placeShown() && place_visible) {
            picPlanets->setFillColor(PaletteColor(shade ? 12 : 0));
            picPlanets->Circle(c + view.x * k, c - view.y * k, 2, PaletteColor(15));
        }
        // 16. The sunlight path through the atmosphere, as text and bar.
        if (model.sunPathShown()) {
            const double W = picDistance->innerWidth(), H = picDistance->innerHeight();
            double path_km = 0;
            picDistance->FilledBox(0, 0, W, H, PaletteColor(15));
            const bool sunlit = AtmospherePathKm(solar_zenith_deg, atmosphere_top_km, path_km);
            if (sunlit) {
                txtDistance->setText(format_number(path_km, QStringLiteral("#,###.0")) + QStringLiteral(" km"));
                picDistance->FilledBox(0, 0, PathBarFraction(path_km) * W, H, PaletteColor(13));
            } else {
                txtDistance->setText(kNoPathText);
            }
            // The sky view's day or night follows the path shown.
            RunModel::get().setDaylight(sunlit);
        }
    }

    // 17. Orbital and spin angles.
    txtOA->setText(format_number(orbit_angle_deg, QStringLiteral("##0.0")) + QStringLiteral(" °"));
    txtSA->setText(format_number(spin_angle_deg, QStringLiteral("##0.0")) + QStringLiteral(" °"));
}

void frmPlanets::StopTurning() { tmrPlanets->stop(); }

void frmPlanets::cmdClose_Click()
{
    StopTurning();
    frmWCity::unload();
    frmPlanets::unload();
    frmView::unload();
}

void frmPlanets::picPlanets_Click()
{
    const int b = rotation_body;
    if (b < 1 || b >= BODY_COUNT) return;
    // The popup fills and times its own controls.
    frmImage::get()->ShowBody(b);
}
