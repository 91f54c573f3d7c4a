// Drawing the bodies and the orbit outlines on the main picture and on the
// inner-planets picture.
//
// Only the Sun, the outlines and the trace dots go into the pictures'
// persistent images; the bodies are marker controls laid over them, so a
// tick moves controls and writes at most one pixel per body and picture.
#include "sim/drawing.h"

#include "core/calendar.h"
#include "core/edgemark.h"
#include "core/ephemeris.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/run.h"
#include "core/state.h"
#include "core/view.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "ui/controls.h"
#include "ui/edgemarks.h"
#include "ui/labelfit.h"
#include "ui/palette.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"

#include <cmath>
#include <array>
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
void PlaceMarker(ShapeCtl *marker, ClickLabel *label, bool visible, bool names, double px, double py, bool onPicture,
                 NamePlaces &places)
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
    return format_number(distance_km / AU_KM, QStringLiteral("##0.000 AU ( ")) +
        format_number(distance_km, QStringLiteral("###,###,###,###,##0 km)"));
}

}  // namespace

void SetPictureCentres()
{
    // Read once at start-up: each picture's centre from its window's design.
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

namespace {

// The shown bodies on one picture at the positions the run model holds:
// trace dots, markers and name labels. The pair's line joins the two bodies
// of a pair of two.
void DrawBodies(PictureBox *picture, const std::array<ShapeCtl *, 11> &markers,
                const std::array<ClickLabel *, 11> &labels, LineCtl *pairLine, const PictureScale &scale, bool trace,
                bool names)
{
    const RunModel &model = RunModel::get();
    // The picture repaints only what this call changes: the new dots (when
    // the writer ends), the markers' and names' old and new places, and the
    // line's.
    std::optional<PictureDots> dots;
    if (trace) dots.emplace(picture);
    NamePlaces places;
    for (int i = 1; i <= 11; ++i) {
        if (!model.shown(i)) continue;
        const double x5 = BodyTable.screen_xyz[1][i], y5 = BodyTable.screen_xyz[2][i], z5 = BodyTable.screen_xyz[3][i];
        const bool hidden = scale.hides(x5, y5, z5);
        const double px = scale.px(x5), py = scale.py(y5);
        if (trace && !hidden) (*dots)(px, py, PaletteColor(i > 8 ? kSlotDotColor : kPlanetDotColor).rgb());
        PlaceMarker(markers[i - 1], labels[i - 1], !hidden, names, px, py, OnPicture(picture, px, py), places);
    }
    dots.reset();
    PlaceNames(picture, places);
    if (pair_count == 2) {
        const int p1 = pair_body[1], p2 = pair_body[2];
        pairLine->setLine(scale.px(BodyTable.screen_xyz[1][p1]), scale.py(BodyTable.screen_xyz[2][p1]),
                          scale.px(BodyTable.screen_xyz[1][p2]), scale.py(BodyTable.screen_xyz[2][p2]));
        pairLine->show();
    }
}

}  // namespace

namespace {

// The shown bodies outside the main picture, each marked at the picture's
// edge by an arrow toward it with its name.
void MarkBodiesOffPicture(PictureBox *picture, const PictureScale &scale)
{
    const RunModel &model = RunModel::get();
    std::vector<EdgeArrow> arrows;
    for (int i = 1; i <= 11; ++i) {
        if (!model.shown(i)) continue;
        const std::optional<EdgeMark> mark =
            EdgeMarkFor(picture->innerWidth(), picture->innerHeight(), scale.centre, scale.centre,
                        scale.px(BodyTable.screen_xyz[1][i]), scale.py(BodyTable.screen_xyz[2][i]), 3);
        if (!mark) continue;
        const QString name = i >= FIRST_USER_SLOT ? BodyTable.user_name[i - 8] : RunModel::bodyName(i);
        arrows.push_back({QPointF(mark->x, mark->y), mark->angle, PaletteColor(BodyTable.color_index[i]), name});
    }
    EdgeMarks::of(picture)->setArrows(std::move(arrows));
}

}  // namespace

void OrbitDrawMain()
{
    frmTrace *t = frmTrace::get();
    auto *picture = t->picTrace;
    DrawBodies(picture, t->shaPlanets, t->lblP, t->linDistance, MainPicture(), RunModel::get().tracesShown(),
               RunModel::get().namesShown());
    MarkBodiesOffPicture(picture, MainPicture());
    ShowClosestApproach();
}

void ShowClosestApproach()
{
    frmTrace *t = frmTrace::get();
    // The closest approach the model recorded for this instant.
    const RunModel::ApproachNow &a = RunModel::get().approach();
    if (!a.measured) return;
    t->lblDistance[2]->setText(DistanceText(a.distance_km));
    if (a.closest_set) {
        t->lblDistance[0]->setText(a.closest_date);
        t->lblDistance[1]->setText(DistanceText(closest_km));
    }
}

void DrawInnerBodies(PictureBox *picture, const std::array<ShapeCtl *, 11> &markers,
                     const std::array<ClickLabel *, 11> &labels, LineCtl *pairLine)
{
    // The traces and names there follow the main window's switches.
    DrawBodies(picture, markers, labels, pairLine, InnerPicture(), RunModel::get().tracesShown(),
               RunModel::get().namesShown());
}

void OrbitDrawInner() { frmMVEM::get()->ShowInstant(); }

void OrbitDraw()
{
    OrbitDrawMain();
    OrbitDrawInner();
}

void DrawOrbit()
{
    // The samples only make dots: with traces off there is nothing to draw.
    if (!RunModel::get().tracesShown()) return;
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    const PictureScale main = MainPicture();
    const PictureScale inner = InnerPicture();
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    const PicturePixelWriter mainDot(t->picTrace->imageForWriting());
    // Both pictures take their dots from one pass over the samples: the
    // inner window's picture is written here, not by a pass of its own.
    const PicturePixelWriter innerDot(m->picMVEM->imageForWriting());

    const RunModel &model = RunModel::get();
    for (int i = 1; i <= 11; ++i) {
        if (!model.shown(i)) continue;
        OrbitTurns orbit = OrbitTurnsOf(i);
        double e = BodyTable.eccentricity[i];
        const QRgb dot = PaletteColor(i > 8 ? kSlotDotColor : kPlanetDotColor).rgb();
        double outline_mean_deg = MeanAnomalyAt(i, SimClock.current_jd);
        // With the precise ephemeris, the orbit the body follows at this instant.
        PreciseOutline(model.ephemeris(), i, SimClock.current_jd, orbit, e, outline_mean_deg);
        // Equal steps of mean anomaly, that is of time, once around from
        // the body's present place in its direction of motion.
        ForEachOutlineOffset([&](double offset) {
            double sample_mean_deg = ReduceTrunc360(outline_mean_deg + offset);
            const double E = M2E_set(sample_mean_deg, e);
            double h[3], v[3];
            OrbitPosition(orbit, E, h);
            view_transform(view, h, v);
            if (!main.hides(v[0], v[1], v[2])) mainDot(main.px(v[0]), main.py(v[1]), dot);
            if (!inner.hides(v[0], v[1], v[2])) innerDot(inner.px(v[0]), inner.py(v[1]), dot);
        });
    }
}
