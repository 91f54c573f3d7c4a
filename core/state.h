// The one process-wide state of the program.
//
// Every window and module reads and writes these records directly, on the
// single window thread; there are no accessors, copies or locks. Nothing here
// is saved between sessions: the entry procedure fills it afresh at each start.
//
// Index conventions follow the records' own numbering: body columns are
// indexed by BodyId 0..11 (0 the Sun, 1 Mercury .. 8 Neptune, 9..11 the user
// slots); vectors indexed "1..3" hold x, y, z in elements 1, 2, 3 (element 0
// unused); dates and times hold year/month/day and hour/minute/second in
// elements 1..3.
//
// Frame of every heliocentric vector: x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox; AU.
#pragma once

#include "core/catalogue.h"
#include "core/constants.h"
#include "core/orbit.h"

#include <QString>
#include <cmath>
#include <array>
#include <cstdint>
#include <vector>

constexpr int BODY_COUNT = 12;                   // BodyId 0..11
constexpr int FIRST_USER_SLOT = 9;               // BodyId of the first user slot
constexpr int GLOBE_CAPACITY = 20000;            // rows per globe table
constexpr int32_t CATALOGUE_CAPACITY = 1000000;  // catalogue records
constexpr int CITY_COUNT = 14;                   // 13 fixed cities and the user place

struct BodyTableT {
    double diameter_km[BODY_COUNT];
    double mass_kg[BODY_COUNT];
    double density_kg_m3[BODY_COUNT];
    double semi_major_au[BODY_COUNT];    // a, AU
    double semi_minor_au[BODY_COUNT];    // b = a·sqrt(1 − e²), AU
    double focus_offset_au[BODY_COUNT];  // a·e, AU
    double rotation_days[BODY_COUNT];    // sidereal rotation period, days
    double period_years[BODY_COUNT];     // orbital period, years
    double period_ratio[BODY_COUNT];     // period / Earth's period
    double speed_ratio[BODY_COUNT];      // mean orbital speed, Earth = 1
    double axial_tilt_deg[BODY_COUNT];
    double inclination_deg[BODY_COUNT];         // i
    double eccentricity[BODY_COUNT];            // e
    double node_deg[BODY_COUNT];                // Ω, longitude of ascending node
    double peri_arg_deg[BODY_COUNT];            // ω, argument of perihelion
    double mean_anomaly_epoch_deg[BODY_COUNT];  // M at the epoch
    double mean_anomaly_start_deg[BODY_COUNT];  // M at the run's start instant
    double mean_anomaly_deg[BODY_COUNT];        // M now
    double ecc_anomaly_start[BODY_COUNT];       // E at the start instant, degrees
    double ecc_anomaly[BODY_COUNT];             // E now, degrees
    double marker_radius_px[BODY_COUNT];
    int16_t color_index[BODY_COUNT];  // palette index 0..15

    double user_epoch_jd[4];  // [1..3]: slot BodyId − 8
    QString user_name[4];     // [1..3]: slot BodyId − 8

    // Written only by the run model (core/run.h).
    double helio_au[4][BODY_COUNT];    // [1..3][k]: heliocentric x, y, z, AU
    double screen_xyz[4][BODY_COUNT];  // [1..3][k]: after tilt and y-rotation, AU
};

struct SimClockT {
    int16_t date[4];       // [1..3] year, month, day (local time)
    int16_t time[4];       // [1..3] hour, minute, second (local time)
    double start_jd;       // Julian Day (UT) of the run's start instant
    double current_jd;     // Julian Day (UT) of the simulated instant
    int16_t pause_set;     // 1 while a pause date is pending
    double pause_jd;       // Julian Day at which the run pauses
    double ticks_per_day;  // timer ticks per simulated day; 0 = real time
};

struct ViewSettingsT {
    double tilt_deg;               // tilt of the ecliptic in the main view
    double y_rotate_deg;           // rotation about the picture's vertical, 0..345
    double scale_px_per_au;        // main view scale
    double trace_center_px;        // centre of picTrace (floored half inner width)
    double inner_center_px;        // centre of picMVEM (floored)
    double inner_scale_px_per_au;  // inner-planets scale
    double planet_center_px;       // centre of picPlanets (floored)
    double aview_center_px;        // centre of picAView (half inner width, not floored)
};

struct CityTableT {
    double lat_deg[CITY_COUNT + 1];  // [1..14], degrees north
    double lon_deg[CITY_COUNT + 1];  // [1..14], degrees east
    double sel_lat_deg;
    double sel_lon_deg;
};

// The globe model of planets.csv. Row 0 of each table holds the header
// record as read; rows 1..count hold the table rows. A face row's columns:
// 1 corner_count, 2..5 the four zero-based vertex numbers, 6 hidden,
// 7 shade_color (6 and 7 are rewritten by the rotation view every tick).
struct GlobeMeshT {
    int16_t vertex_count;
    double vertices[GLOBE_CAPACITY + 1][4];  // [row][1..3] = x, y, z, model units
    int16_t face_count;
    double faces[GLOBE_CAPACITY + 1][8];  // [row][1..7]
};

// The records of ast_com.csv (storage in core/catalogue.h), up to the
// capacity. name[0] and row 0 of the values are scratch for the header lines
// and every record's first field.
struct ElementCatalogueT {
    int32_t count = 0;
    CatalogueNames name;     // name[0..count]
    CatalogueValues values;  // values[column 1..11][record 0..count]
    int32_t cursor = 0;      // position within the loaded page, 1..5000
};

// observer_xyz: three position vectors of the chosen place, elements 1..3.
struct ObserverXyzT {
    double model[4];  // on the model globe (city dialog)
    double spun[4];   // after the body's spin and axial tilt (rotation view)
    double view[4];   // after the view tilt (rotation view)
};

extern BodyTableT BodyTable;
extern SimClockT SimClock;
extern ViewSettingsT ViewSettings;
extern CityTableT CityTable;
extern GlobeMeshT GlobeMesh;
extern ElementCatalogueT ElementCatalogue;

// Number of records actually usable: ElementCatalogue.count, limited to what
// the name and value storage holds.
int32_t CatalogueCount();
extern ObserverXyzT observer_xyz;

// Constants and reference values.
constexpr double GRAV_CONST = 6.67384e-11;   // m³ kg⁻¹ s⁻², CODATA 2010
constexpr double AU_KM = 149597871;          // km per AU (IAU 2012: 149 597 870.7)
constexpr double atmosphere_top_km = 6500;   // outer radius of the atmosphere shell, km
constexpr double spin_phase_ref = -0.79375;  // rotation phase, turns, at spin_ref_jd
extern double spin_ref_jd;                   // 2014-03-21 01:57:00 local time

// Epoch of the planets' mean anomalies in the planet table (state.cpp):
// 2010-07-23 0:00 UT.
constexpr double PLANET_EPOCH_JD = 2455400.5;

constexpr double ATMOSPHERE_LAYER_KM = 100;  // thickness of the atmosphere layer
constexpr double MAX_PATH_KM = 1135.782;     // sunlight path with the Sun on the horizon
constexpr double GLOBE_RADIUS = 100;         // radius of the globe model, model units

// The view and the user's place each time the program starts; the main
// window's bars and the city dialog's entry boxes are designed with them.
constexpr int START_TILT_DEG = 15;          // tilt of the orbit picture, degrees
constexpr int START_SCALE_PX_PER_AU = 120;  // scale of the orbit picture
constexpr double START_USER_LAT_DEG = 35;   // the user's place (city row 14), degrees
constexpr double START_USER_LON_DEG = 137;

// Run and window state shared between windows.
extern int16_t rotation_body;     // BodyId shown in the rotation view
extern double spin_angle_deg;     // current spin angle of that body
extern int16_t active_body;       // body of the active-body panel
extern int16_t active_countdown;  // ticks left before the panel closes
extern int16_t edit_slot;         // user slot being edited (9..11)
extern double closest_km;         // closest approach so far, km
extern int16_t pair_count;        // 0..2
extern int16_t pair_body[3];      // [1..2] BodyIds of the pair
extern double view_angle_deg;     // view-from-body results
extern double view_azimuth_deg;
extern int16_t splash_ticks;       // seconds counted by the splash window
extern int16_t window_home[3][5];  // [1..2][0..4]: left, top of five windows, 1/1440 inch

// Puts every record and value back to its state before the entry procedure
// ran (all zero or empty). The entry procedure and the tests call it.
void ResetState();

// Stores the constant tables (planets 0..8, marker radii and colours of all
// twelve bodies) and derives period_ratio, peri_arg_deg (from the longitude
// of perihelion), semi_minor_au and focus_offset_au for the planets.
void FillPlanetConstants();

// The mean-anomaly rule: M of body k at Julian Day t, in degrees, reduced by
// 360 times the quotient truncated toward zero (so −360 < M < 360 and M keeps
// its sign). The epoch is PLANET_EPOCH_JD for planets and the slot's own
// epoch for user slots.
double MeanAnomalyAt(int k, double t);

// The reference values computed at run time: spin_ref_jd (2014-03-21
// 01:57:00 local time).
void SetReferenceConstants();

// The model as the entry procedure builds it before reading any file: state
// reset, the planet constants with their derived columns and the reference
// values. The entry procedure, the tests and the benchmarks start from it.
void PrepareModel();

// PrepareModel for the bodies alone: the bodies, the clock, the catalogue and
// the closest-approach pair afresh, with the planet constants and the
// reference values; the globe, the cities, the view and the windows' state are
// left as they are. For work that reads nothing else (the finder's command):
// the globe's tables alone are two megabytes to clear.
void PrepareBodies();

// City table entries 1..13; entry 14 is set by the caller from the city
// dialog's boxes.
void FillCityTable();
