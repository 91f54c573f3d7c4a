// Drawing the bodies and the orbit outlines on the main picture and on the
// inner-planets picture.
//
// Only the Sun, the outlines and the trace dots go into the pictures'
// persistent images; the bodies are marker controls laid over them, so a
// tick moves controls and writes at most one pixel per body and picture.
#include "sim/drawing.h"

#include "core/calendar.h"
#include "core/ephemeris.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "ui/controls.h"
#include "ui/labelfit.h"
#include "ui/palette.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Palette colours of trace and outline dots.
constexpr int kPlanetDotColor = 8;
constexpr int kSlotDotColor = 4;

// The name labels of one picture that a tick places, and where each is to
// stand before the names are kept inside the picture and apart.
struct NamePlaces {
    std::vector<ClickLabel *> labels;
    std::vector<QPointF> wanted;
};

// Places a marker with its centre on (px, py) and its name label above and
// right of it (when names are on), or hides both. A name whose body lies on
// the picture is only noted in names: it is moved once, when every name of
// the picture is known (PlaceNames).
void PlaceMarker(ShapeCtl *marker, ClickLabel *label, bool visible, bool names, double px, double py,
                 bool onPicture, NamePlaces &places)
{
    if (!visible) {
        marker->hide();
        label->hide();
        return;
    }
    const double W = marker->shapeWidth();
    const double H = marker->shapeHeight();
    marker->moveTo(px - (W - 1) / 2, py - (H - 1) / 2);
    marker->show();
    if (!names) {
        label->hide();
        return;
    }
    const QPointF at(px + W / 2 + 3, py - H / 2 - label->height() - 3);
    if (onPicture) {
        places.labels.push_back(label);
        places.wanted.push_back(at);
    } else {
        label->moveOnPicture(at.x(), at.y());
        label->show();
    }
}

// Names stay inside the picture and apart; the markers stay put. Each name
// is shown once it stands where it belongs.
void PlaceNames(PictureBox *picture, const NamePlaces &places)
{
    PlacePictureLabels(picture, places.labels, places.wanted);
    for (ClickLabel *label : places.labels) label->show();
}

// Centre and scale of one orbit picture, and what follows from them: pixel
// positions of view-frame points and the behind-the-Sun test.
struct PictureScale {
    double centre;
    double scale;
    double px(double x5) const { return PixelX(centre, x5, scale); }
    double py(double y5) const { return PixelY(centre, y5, scale); }
    bool hides(double x5, double y5, double z5) const
    {
        return behind_sun(x5, y5, z5, scale, BodyTable.marker_radius_px[0]);
    }
};

// True when (px, py) lies on the picture: only names of bodies shown on it
// are kept inside it.
bool OnPicture(PictureBox *picture, double px, double py)
{
    return px >= 0 && py >= 0 && px < picture->innerWidth() && py < picture->innerHeight();
}

PictureScale MainPicture() { return {ViewSettings.trace_center_px, ViewSettings.scale_px_per_au}; }
PictureScale InnerPicture() { return {ViewSettings.inner_center_px, ViewSettings.inner_scale_px_per_au}; }

// The closest-approach text of a distance in km: AU and km.
QString DistanceText(double distance_km)
{
    return format_number(distance_km / AU_KM, QStringLiteral("##0.000 AU ( "))
           + format_number(distance_km, QStringLiteral("###,###,###,###,##0 km)"));
}

}  // namespace

void SetPictureCentres()
{
    ViewSettings.trace_center_px = frmTrace::get()->picTrace->innerWidth() / 2;
    ViewSettings.planet_center_px = frmPlanets::get()->picPlanets->innerWidth() / 2;
    ViewSettings.inner_center_px = frmMVEM::get()->picMVEM->innerWidth() / 2;
    ViewSettings.aview_center_px = frmAView::get()->picAView->innerWidth() / 2.0;
    ViewSettings.inner_scale_px_per_au =
        (ViewSettings.inner_center_px - 30) / (BodyTable.semi_major_au[4] + BodyTable.focus_offset_au[4]);
}

void ResetView(PictureBox *surface, double centre)
{
    const QColor sun = PaletteColor(BodyTable.color_index[0]);
    surface->Cls();
    surface->setFillColor(sun);
    surface->Circle(centre, centre, BodyTable.marker_radius_px[0], sun);
}

void OrbitDraw()
{
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    const bool trace = t->chkTrace->isChecked();
    const bool names = t->chkP->isChecked();
    const PictureScale main = MainPicture();
    const PictureScale inner = InnerPicture();
    const RunModel &model = RunModel::get();

    // Each picture repaints only what this call changes: the new dots (when
    // the writers end), the markers' and names' old and new places, and the
    // lines'.
    std::optional<PictureDots> mainDot, innerDot;
    if (trace) {
        mainDot.emplace(t->picTrace);
        innerDot.emplace(m->picMVEM);
    }
    NamePlaces mainNames, innerNames;

    for (int i = 1; i <= 11; ++i) {
        if (!model.shown(i)) continue;
        const double x5 = BodyTable.screen_xyz[1][i], y5 = BodyTable.screen_xyz[2][i],
                     z5 = BodyTable.screen_xyz[3][i];
        const bool mainHidden = main.hides(x5, y5, z5);
        const bool innerHidden = inner.hides(x5, y5, z5);
        const double px = main.px(x5), py = main.py(y5);
        const double qx = inner.px(x5), qy = inner.py(y5);

        if (trace) {
            const QRgb dot = PaletteColor(i > 8 ? kSlotDotColor : kPlanetDotColor).rgb();
            if (!mainHidden) (*mainDot)(px, py, dot);
            if (!innerHidden) (*innerDot)(qx, qy, dot);
        }
        PlaceMarker(t->shaPlanets[i - 1], t->lblP[i - 1], !mainHidden, names, px, py,
                    OnPicture(t->picTrace, px, py), mainNames);
        PlaceMarker(m->shaPlanets[i - 1], m->lblP[i - 1], !innerHidden, names, qx, qy,
                    OnPicture(m->picMVEM, qx, qy), innerNames);
    }
    mainDot.reset();
    innerDot.reset();

    PlaceNames(t->picTrace, mainNames);
    PlaceNames(m->picMVEM, innerNames);

    int16_t now_year, now_month, now_day, now_hour, now_minute, now_second;
    JD2GD2(SimClock.current_jd, 1, now_year, now_month, now_day, now_hour, now_minute, now_second);

    if (pair_count != 1 && pair_count != 2) return;
    const int p1 = pair_body[1];
    double distance_km;
    if (pair_count == 1) {
        distance_km = std::sqrt(BodyTable.helio_au[1][p1] * BodyTable.helio_au[1][p1]
                                + BodyTable.helio_au[2][p1] * BodyTable.helio_au[2][p1]
                                + BodyTable.helio_au[3][p1] * BodyTable.helio_au[3][p1])
                      * AU_KM;
    } else {
        const int p2 = pair_body[2];
        t->linDistance->setLine(main.px(BodyTable.screen_xyz[1][p1]), main.py(BodyTable.screen_xyz[2][p1]),
                                main.px(BodyTable.screen_xyz[1][p2]), main.py(BodyTable.screen_xyz[2][p2]));
        t->linDistance->show();
        const double dx = BodyTable.helio_au[1][p1] - BodyTable.helio_au[1][p2];
        const double dy = BodyTable.helio_au[2][p1] - BodyTable.helio_au[2][p2];
        const double dz = BodyTable.helio_au[3][p1] - BodyTable.helio_au[3][p2];
        distance_km = std::sqrt(dx * dx + dy * dy + dz * dz) * AU_KM;
    }

    t->lblDistance[2]->setText(DistanceText(distance_km));
    if (distance_km <= closest_km) {
        closest_km = distance_km;
        t->lblDistance[0]->setText(DateText(now_year, now_month, now_day));
        t->lblDistance[1]->setText(DistanceText(closest_km));
    }
    // A minimum passed between the last ticks, refined as the forecast does.
    Approach between;
    if (t->closest_minimum.add(ElementsOf(p1), pair_count == 2 ? ElementsOf(pair_body[2]) : OrbitElements{},
                               SimClock.current_jd, distance_km / AU_KM, between)
        && between.distance_au * AU_KM <= closest_km) {
        closest_km = between.distance_au * AU_KM;
        t->lblDistance[0]->setText(ApproachDateText(between.jd));
        t->lblDistance[1]->setText(DistanceText(closest_km));
    }
    if (pair_count == 2) {
        const int p2 = pair_body[2];
        m->linDistance->setLine(inner.px(BodyTable.screen_xyz[1][p1]), inner.py(BodyTable.screen_xyz[2][p1]),
                                inner.px(BodyTable.screen_xyz[1][p2]), inner.py(BodyTable.screen_xyz[2][p2]));
        m->linDistance->show();
    }
}

void DrawOrbit()
{
    frmTrace *t = frmTrace::get();
    // The samples only make dots: with traces off there is nothing to draw.
    if (!t->chkTrace->isChecked()) return;
    frmMVEM *m = frmMVEM::get();
    const PictureScale main = MainPicture();
    const PictureScale inner = InnerPicture();
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    const PicturePixelWriter mainDot(t->picTrace->imageForWriting());
    const PicturePixelWriter innerDot(m->picMVEM->imageForWriting());

    const RunModel &model = RunModel::get();
    for (int i = 1; i <= 11; ++i) {
        if (!model.shown(i)) continue;
        OrbitTurns orbit = OrbitTurnsOf(i);
        double e = BodyTable.eccentricity[i];
        const QRgb dot = PaletteColor(i > 8 ? kSlotDotColor : kPlanetDotColor).rgb();
        double outline_mean_deg = MeanAnomalyAt(i, SimClock.current_jd);
        // With the precise ephemeris, the orbit the body follows at this instant.
        PreciseOutline(i, SimClock.current_jd, orbit, e, outline_mean_deg);
        // Equal steps of mean anomaly, that is of time, once around from
        // the body's present place in its direction of motion.
        ForEachOutlineOffset([&](double offset) {
            double sample_mean_deg = ReduceTrunc360(outline_mean_deg + offset);
            const double E = M2E_set(sample_mean_deg, e);
            double h[3], v[3];
            HelioPosition(orbit, E, h);
            view_transform(view, h, v);
            if (!main.hides(v[0], v[1], v[2])) mainDot(main.px(v[0]), main.py(v[1]), dot);
            if (!inner.hides(v[0], v[1], v[2])) innerDot(inner.px(v[0]), inner.py(v[1]), dot);
        });
    }
}
