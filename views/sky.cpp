// The sky view's tick and close.
#include "views/frmView.h"

#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/run.h"
#include "core/sky.h"
#include "core/skydate.h"
#include "core/stars.h"
#include "core/state.h"
#include "ui/labelfit.h"
#include "ui/palette.h"
#include "views/skystars.h"

#include <cmath>

void frmView::tmrView_Timer()
{
    // 1. Every tick after the first comes one second after the one before.
    tmrView->setInterval(1000);
    DrawChart();
}

void frmView::DrawChart()
{
    m_chartDrawn = true;

    // 2. Clear the chart and hide every marker and name.
    picView->Cls();
    for (ShapeCtl *s : shaPlanets) s->hide();
    for (ClickLabel *l : lblP) l->hide();

    // 3. The place's offset from Earth's centre (km) and its zenith direction.
    const double km_per_unit = BodyTable.diameter_km[3] / 2 / GLOBE_RADIUS;
    const Vec3 o{observer_xyz.spun[1] * km_per_unit, observer_xyz.spun[2] * km_per_unit,
                 observer_xyz.spun[3] * km_per_unit};
    const Vec3 n = UnitOrZero(o);

    // 4. Ecliptic latitude and longitude of the zenith.
    double lat = 0, lon = 0;
    LAT_LON_3D(o.x, o.y, o.z, lat, lon);
    lblLoc2->setText(QStringLiteral("緯度 ") + format_number(lat, QStringLiteral("#0.0")));
    lblLoc3->setText(QStringLiteral("経度 ") + format_number(lon, QStringLiteral("##0.0")));

    // 5. The place's heliocentric position, AU.
    const Vec3 O{o.x / AU_KM + BodyTable.helio_au[1][3], o.y / AU_KM + BodyTable.helio_au[2][3],
                 o.z / AU_KM + BodyTable.helio_au[3][3]};

    // 6. Day sky while the rotation view shows a sunlight path, else night.
    const RunModel &model = RunModel::get();
    const bool day = model.daylight();
    // With the precise ephemeris the chart shows the sky of the date.
    const bool ofDate = model.ephemeris() == Ephemeris::Precise;
    const QColor ink = PaletteColor(day ? 0 : 15);
    picView->setBackColor(PaletteColor(day ? 15 : 0));
    picView->Cls();
    shaView->setBorderColor(ink);
    for (ClickLabel *l : lblP) l->setForeColor(ink);
    const double W = picView->innerWidth(), H = picView->innerHeight();

    // Under the bodies: the stars and constellation lines for the place and
    // the simulated instant, and the compass points. North is the horizon
    // direction toward Earth's spin axis.
    const double tilt = BodyTable.axial_tilt_deg[3] * PI / 180;
    const StarChart chart = MakeStarChart(n, Vec3{std::sin(tilt), std::cos(tilt), 0}, CityTable.sel_lat_deg,
                                          CityTable.sel_lon_deg, SimClock.current_jd, W, H, ofDate);
    const std::vector<LabelBox> compass = DrawSkyBackdrop(picView, chart, SkyStars(), day, chkLines->isChecked());

    // 7. The ticked bodies from the outside in (Earth never), then the Sun.
    std::vector<ClickLabel *> shown;
    int targets[11];
    int count = 0;
    for (int j = 11; j >= 4; --j)
        if (model.shown(j)) targets[count++] = j;
    for (int j = 1; j <= 2; ++j)
        if (model.shown(j)) targets[count++] = j;
    targets[count++] = 0;

    for (int t = 0; t < count; ++t) {
        const int j = targets[t];
        const Vec3 T{BodyTable.helio_au[1][j], BodyTable.helio_au[2][j], BodyTable.helio_au[3][j]};
        const Vec3 target = j == 0 ? Vec3{} : T;
        // With the precise ephemeris, the bodies go onto the chart the way the stars do.
        const Vec3 E{BodyTable.helio_au[1][3], BodyTable.helio_au[2][3], BodyTable.helio_au[3][3]};
        const SkyPosition pos = ofDate ? ChartPositionOfBody(chart, E, target) : SkyChartPosition(n, O, target, W, H);
        if (!pos.visible) continue;
        if (j != 0) {
            ShapeCtl *marker = shaPlanets[j - 1];
            const double w = marker->shapeWidth(), h = marker->shapeHeight();
            marker->moveTo(pos.x - w / 2, pos.y - h / 2);
            marker->show();
            ClickLabel *label = lblP[j - 1];
            label->moveOnPicture(pos.x + 3, pos.y - h / 2 - label->height() - 3);
            label->show();
            shown.push_back(label);
        } else {
            const double r = BodyTable.marker_radius_px[0];
            picView->setFillColor(PaletteColor(BodyTable.color_index[0]));
            picView->Circle(pos.x, pos.y, r, PaletteColor(BodyTable.color_index[0]));
            ClickLabel *label = lblP[11];
            label->moveOnPicture(pos.x + 3, pos.y - r - label->height() - 3);
            label->show();
            shown.push_back(label);
        }
    }

    // Names stay inside the chart, off the compass points and apart.
    FitPictureLabels(picView, shown, compass);
}

void frmView::cmdClose_Click()
{
    tmrView->stop();
    frmView::unload();
}
