/*
 * Defines the process-wide records and scalars declared in state.h, and the routines that zero
 * them and fill the built-in tables. ResetState zeroes all of them; ResetBodies, shared with
 * PrepareBodies, clears only the bodies, clock, catalogue and closest-approach pair.
 * FillPlanetConstants copies the fixed planet rows and derives the planets' extra columns, and
 * SetReferenceConstants sets spin_ref_jd. PrepareModel and PrepareBodies call reset, then fill,
 * then reference, so the derived columns land on freshly cleared records.
 */
#include "core/state.h"

#include "core/calendar.h"

#include <algorithm>
#include <cmath>

BodyTableT BodyTable;
SimClockT SimClock;
ViewSettingsT ViewSettings;
CityTableT CityTable;
GlobeMeshT GlobeMesh;
ElementCatalogueT ElementCatalogue;
ObserverXyzT observer_xyz;

// Zero until SetReferenceConstants runs.
double spin_ref_jd;

int16_t rotation_body;
double spin_angle_deg;
int16_t active_body;
int16_t active_countdown;
int16_t edit_slot;
double closest_km;
int16_t pair_count;
int16_t pair_body[3];
double view_angle_deg;
double view_azimuth_deg;
int16_t splash_ticks;
int16_t window_home[3][5];

namespace {

// The bodies' part of the state: the bodies, the clock, the catalogue and the
// closest-approach pair.
void ResetBodies()
{
    BodyTable = BodyTableT{};
    SimClock = SimClockT{};
    // The catalogue is cleared member by member; its name and value storage are emptied, not
    // replaced.
    ElementCatalogue.count = 0;
    ElementCatalogue.name.clear();
    ElementCatalogue.values.clear();
    ElementCatalogue.cursor = 0;
    closest_km = 0;
    pair_count = 0;
    pair_body[0] = pair_body[1] = pair_body[2] = 0;
}

}  // namespace

void ResetState()
{
    ResetBodies();
    ViewSettings = ViewSettingsT{};
    CityTable = CityTableT{};
    // The globe tables are zeroed in place, row 0 with its header record included.
    GlobeMesh.vertex_count = 0;
    GlobeMesh.face_count = 0;
    for (auto &row : GlobeMesh.vertices)
        for (double &v : row) v = 0;
    for (auto &row : GlobeMesh.faces)
        for (double &v : row) v = 0;
    observer_xyz = ObserverXyzT{};

    spin_ref_jd = 0;
    rotation_body = 0;
    spin_angle_deg = 0;
    active_body = active_countdown = 0;
    edit_slot = 0;
    view_angle_deg = view_azimuth_deg = 0;
    splash_ticks = 0;
    for (auto &row : window_home)
        for (int16_t &v : row) v = 0;
}

namespace {

struct PlanetRow {
    double diameter_km, mass_mantissa, mass_exponent, density, a, rotation_days, period_years, speed_ratio, axial_tilt,
        inclination, eccentricity, node, peri_longitude, mean_anomaly;
};

// BodyId 0..8: the Sun and the eight planets. Physical data and mean orbital
// elements of 2010-07-23 0:00 UT (PLANET_EPOCH_JD, state.h), fixed: no rates,
// no perturbations. The mass is mantissa·10^exponent kg; the orbit columns
// are a (AU), i, Ω, the longitude of perihelion ϖ and M at the epoch
// (degrees). tests/fixtures/planets-ecliptic-j2000.csv bounds their error.
const PlanetRow kPlanets[9] = {
    {0, 1.9891, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {4879.4, 3.303, 23, 5420, 0.3871, 58.6462, 0.24085, 1.607, 0, 7.004, 0.2056, 48.319, 77.473, 112.79},
    {12103.6, 4.869, 24, 5250, 0.7233, 243.0187, 0.61521, 1.176, 177.36, 3.395, 0.0068, 76.651, 131.564, 107.429},
    {12756.3, 5.976, 24, 5515, 1, 0.99727, 1.00004, 1, 23.45, 0.001, 0.0167, 174.848, 102.972, 197.51},
    {6794.4, 6.421, 23, 3940, 1.5237, 1.025957, 1.88089, 0.81, 25.19, 1.849, 0.0934, 49.527, 336.107, 239.735},
    {142984, 1.9, 27, 1330, 5.2026, 0.41354, 11.8622, 0.439, 3.13, 1.303, 0.0485, 100.485, 14.354, 340.355},
    {120536, 5.688, 26, 690, 9.5549, 0.42754, 29.4578, 0.325, 25.33, 2.489, 0.0555, 113.638, 93.117, 85.965},
    {51118, 8.686, 25, 1290, 19.2184, 0.74787, 84.0223, 0.229, 97.86, 0.773, 0.0463, 74.014, 173.014, 186.269},
    {49492, 1.024, 26, 1640, 30.1104, 0.67309, 164.774, 0.183, 29.56, 1.77, 0.009, 131.782, 48.124, 279.287},
};

// Indexed by BodyId for all twelve bodies, so the user slots get markers and colours too.
const double kMarkerRadius[BODY_COUNT] = {5, 1, 2, 2, 1.5, 3, 3, 2.5, 2.5, 1, 1, 1};
const int16_t kColorIndex[BODY_COUNT] = {12, 10, 13, 9, 12, 10, 13, 11, 3, 12, 12, 12};

}  // namespace

void FillPlanetConstants()
{
    BodyTableT &b = BodyTable;
    // Only BodyId 0..8 are filled; the user slots' orbit columns are left as they were.
    for (int k = 0; k <= 8; ++k) {
        const PlanetRow &p = kPlanets[k];
        b.diameter_km[k] = p.diameter_km;
        b.mass_kg[k] = p.mass_mantissa * std::pow(10.0, p.mass_exponent);
        b.density_kg_m3[k] = p.density;
        b.semi_major_au[k] = p.a;
        b.rotation_days[k] = p.rotation_days;
        b.period_years[k] = p.period_years;
        b.speed_ratio[k] = p.speed_ratio;
        b.axial_tilt_deg[k] = p.axial_tilt;
        b.inclination_deg[k] = p.inclination;
        b.eccentricity[k] = p.eccentricity;
        b.node_deg[k] = p.node;
        b.peri_arg_deg[k] = p.peri_longitude;  // converted below
        b.mean_anomaly_epoch_deg[k] = p.mean_anomaly;
    }
    for (int k = 0; k < BODY_COUNT; ++k) {
        b.marker_radius_px[k] = kMarkerRadius[k];
        b.color_index[k] = kColorIndex[k];
    }
    // The Sun is skipped. ω = ϖ − Ω: for Earth, 102.972 − 174.848 = −71.876 becomes 288.124. The
    // first loop re-copies ϖ on every call, so repeated calls give the same result.
    for (int k = 1; k <= 8; ++k) {
        // Earth's period of 1.00004 years is the base: Mars gets 1.88089 / 1.00004 ≈ 1.88081.
        b.period_ratio[k] = b.period_years[k] / b.period_years[3];
        b.peri_arg_deg[k] = b.peri_arg_deg[k] - b.node_deg[k];
        if (b.peri_arg_deg[k] < 0) b.peri_arg_deg[k] += 360;
    }
    for (int k = 1; k <= 8; ++k) {
        const double a = b.semi_major_au[k];
        const double e = b.eccentricity[k];
        // Earth: a = 1, e = 0.0167 gives b ≈ 0.99986 and a focus offset of 0.0167.
        b.semi_minor_au[k] = std::sqrt(a * a * (1 - e * e));
        b.focus_offset_au[k] = e * a;
    }
}

double MeanAnomalyAt(int k, double t)
{
    // User slots 9..11 read user_epoch_jd[1..3].
    const double epoch = k <= 8 ? PLANET_EPOCH_JD : BodyTable.user_epoch_jd[k - 8];
    return ReduceTrunc360(MeanAnomalyDeg(BodyTable.mean_anomaly_epoch_deg[k], BodyTable.period_ratio[k], epoch, t));
}

void FillCityTable()
{
    static const double lat[14] = {0,     40.45, 38.54,  51.3,  41.53, 28.33, -33.53,
                                   45.21, 52.3,  -22.53, 48.52, 55.44, 39.55, 35.4};
    static const double lon[14] = {0,      -73.59, -77,    -0.1, 12.3,  77.11,  151.1,
                                   -75.46, 13.22,  -43.17, 2.22, 37.42, 116.26, 139.46};
    // Index 0 is unused and entry 14 is not set here; the values are stored exactly as written.
    for (int n = 1; n <= 13; ++n) {
        CityTable.lat_deg[n] = lat[n];
        CityTable.lon_deg[n] = lon[n];
    }
}

void SetReferenceConstants() { spin_ref_jd = GD2JD2(2014, 3, 21, 1, 57, 0, 1); }

void PrepareModel()
{
    // The reset must come first, because it replaces BodyTable, which the next two calls fill.
    ResetState();
    FillPlanetConstants();
    SetReferenceConstants();
}

void PrepareBodies()
{
    ResetBodies();
    FillPlanetConstants();
    SetReferenceConstants();
}

int32_t CatalogueCount()
{
    int64_t n = ElementCatalogue.count;
    // Row 0 of each storage is scratch, so usable records are size − 1: count 10 with six names
    // gives 5. Empty storage gives −1, which the final max turns into 0.
    n = std::min<int64_t>(n, static_cast<int64_t>(ElementCatalogue.name.size()) - 1);
    n = std::min<int64_t>(n, static_cast<int64_t>(ElementCatalogue.values.rows()) - 1);
    return static_cast<int32_t>(std::max<int64_t>(n, 0));
}
