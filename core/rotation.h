// The computations of the rotation view: the spin and orbital angles, the
// Sun's direction, the spin and view matrices, the lighting and visibility
// of the globe model's faces, the sunlight path through the atmosphere, the
// chosen place on the model globe, and the raster drawing of the globe.
//
// Frames:
// - model frame: spin axis on +y (north), longitude 0 on +z, longitude +90°
//   on +x; the globe's radius is GLOBE_RADIUS (100 model units);
// - heliocentric frame (after the spin matrix): x toward ecliptic longitude
//   90°, y toward the north ecliptic pole, z toward the vernal equinox;
// - view frame (after the view matrix): x right, y up, the viewer on +z.
// Angles are degrees; every degree/radian conversion uses PI.
#pragma once

#include "core/state.h"

#include <cstdint>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Mat3 {
    double m[3][3];
};

// m · v, v taken as a column vector.
Vec3 Apply(const Mat3 &m, const Vec3 &v);
double Dot(const Vec3 &a, const Vec3 &b);
// v / |v|, or the zero vector when |v| = 0.
Vec3 UnitOrZero(const Vec3 &v);

// Spin angle in degrees, 0 <= value < 360, of a body with the given sidereal
// rotation period (days) at Julian Day jd: the phase
// phase_ref_turns + (jd − ref_jd) / rotation_days in turns, its fraction kept
// by truncation toward zero, times 360, plus 360 when negative. A period of 0
// (or any non-finite phase) gives 0.
double SpinAngleDeg(double jd, double rotation_days, double phase_ref_turns, double ref_jd);

// Unit vector from a body at heliocentric position body_au (AU) toward the
// Sun; the zero vector when the body is at the Sun.
Vec3 SunDirection(const Vec3 &body_au);

// Orbital angle in degrees, 0 <= value < 360, from a heliocentric ecliptic
// longitude in degrees (−180 < lon <= 180): lon − 90 brought into range.
double OrbitAngleFromLongitude(double lon_deg);
// The same from the heliocentric position (AU) through LAT_LON_3D.
double OrbitAngleDeg(const Vec3 &body_au);

// The spin about y by spin_deg followed by a turn about z by −tilt_deg:
// model frame → heliocentric frame.
Mat3 SpinMatrix(double spin_deg, double tilt_deg);
// A turn about x by tilt_deg: heliocentric frame → view frame.
Mat3 ViewMatrix(double tilt_deg);

// Normal of a face with corners A, B, C: (A − B) × (A − C), normalised; a
// zero normal stays zero.
Vec3 FaceNormal(const Vec3 &A, const Vec3 &B, const Vec3 &C);

// Angle in degrees between two unit (or zero) vectors: Acos of their dot
// product; 90 when either is zero.
double AngleBetweenDeg(const Vec3 &a, const Vec3 &b);

// Palette index of a face lit at sun angle theta_deg: 12 for 0..30, 14 for
// 30..60, 11 for 60..75, 9 for 75..90, else 1 (night). The bands are tested
// in this order, so a boundary takes the lower band (30 → 12).
int ShadeColorForAngle(double theta_deg);

// Angle in degrees between the place's direction (any length, heliocentric
// frame) and the Sun's direction; 90 for a zero place vector.
double SolarZenithDeg(const Vec3 &place, const Vec3 &sun_dir);

// A place (view frame) is on the visible side when the angle between it and
// +z lies within 0..90; a zero vector counts as visible.
bool PlaceVisible(const Vec3 &view);

// Length in km of the sunlight path through the atmosphere layer at a place
// whose solar zenith angle is zenith_deg: with R = top_km − ATMOSPHERE_LAYER_KM,
// sqrt(top² − (R·sin z)²) − R·cos z. False (path untouched) when the Sun is
// outside 0..90 degrees, that is below the place's horizon.
bool AtmospherePathKm(double zenith_deg, double top_km, double &path_km);
// Part of the bar that a path fills: path_km / MAX_PATH_KM.
double PathBarFraction(double path_km);

// A place at latitude lat_deg (north positive) and longitude lon_deg (east
// positive) on the model globe, model frame:
// 100·(cos φ·sin λ, sin φ, cos φ·cos λ).
Vec3 CityPlaceModel(double lat_deg, double lon_deg);

// ---- The globe model -------------------------------------------------------

// Zero-based vertex numbers of face row `row` (1..face_count) and its corner
// count n (3 or 4). False when the corner count is not 3 or 4 or one of the
// first n vertex numbers is not a whole number within 0..vertex_count − 1:
// such a face is skipped everywhere.
bool FaceCornerIndexes(const GlobeMeshT &mesh, int row, int idx[4], int &n);

// Rows 1..count of the two tables, kept within 0..GLOBE_CAPACITY.
int MeshVertexCount(const GlobeMeshT &mesh);
int MeshFaceCount(const GlobeMeshT &mesh);

// out[v − 1] = m · vertex row v, for v = 1..vertex_count.
void TransformVertices(const GlobeMeshT &mesh, const Mat3 &m, std::vector<Vec3> &out);
// Same, from already transformed vertices.
void TransformVertices(const std::vector<Vec3> &in, const Mat3 &m, std::vector<Vec3> &out);

// Writes the shade_color column (7) of every face from the spun vertices
// (heliocentric frame) and the Sun's direction.
void LightFaces(GlobeMeshT &mesh, const std::vector<Vec3> &spun, const Vec3 &sun_dir);
// Writes the hidden column (6) of every face from the viewed vertices: 0 when
// its normal's angle with +z lies within 0..90 (or the normal is zero), else
// 1. A face that cannot be read (see FaceCornerIndexes) is hidden.
void HideFaces(GlobeMeshT &mesh, const std::vector<Vec3> &view);

// A 32-bit pixel buffer (0xAARRGGBB), stride in pixels.
struct RasterTarget {
    uint32_t *bits;
    int width;
    int height;
    int stride_px;
};

// Straight line including both end points, in pixel coordinates (x right,
// y down), rounded to the nearest pixel and clipped to the buffer.
void RasterLine(RasterTarget &target, double x1, double y1, double x2, double y2, uint32_t color);

// Draws every visible face (hidden = 0) of the globe, in row order, from the
// viewed vertices: with shade on, the fan fill of lines 0.1 model units apart
// in the face's shade_color; always the outline in palette 15. A view point
// (X, Y) is drawn at (centre + X·scale, centre − Y·scale). palette holds the
// sixteen palette colours. With solid set, each triangle of the fan is
// filled outright instead (every pixel whose centre lies in it): the same
// area without the pin holes that lines from one corner leave between them,
// which grow in number with the picture's resolution.
void DrawGlobeFaces(const GlobeMeshT &mesh, const std::vector<Vec3> &view, double centre, double scale, bool shade,
                    const uint32_t palette[16], RasterTarget &target, bool solid = false);
