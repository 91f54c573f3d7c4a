/*
 * Computes the rotation view's angles and matrices, then lights, hides and draws a globe mesh. The
 * spin matrix carries model vertices to heliocentric axes, where LightFaces compares face normals
 * with the Sun's direction. The view matrix then carries them to view axes, where HideFaces tests
 * each normal against +z. Both write columns of the mesh's face rows (7 the shade index, 6 the
 * hidden flag), and DrawGlobeFaces only reads those columns, so they must be refreshed before each
 * drawing. Every face read passes through FaceCornerIndexes, and drawing goes through clipped
 * Bresenham lines or filled triangles into a 32-bit pixel buffer.
 */
#include "core/rotation.h"

#include "core/orbit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double Rad(double deg) { return deg * PI / 180; }
double Deg(double rad) { return rad * 180 / PI; }

}  // namespace

Vec3 Apply(const Mat3 &m, const Vec3 &v)
{
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 UnitOrZero(const Vec3 &v)
{
    const double len = std::sqrt(Dot(v, v));
    // A NaN or infinite length also gives the zero vector, whether it comes from such a component
    // or from squares that overflow, so the result never holds a quotient by a non-finite length.
    if (len == 0 || !std::isfinite(len)) return {};
    return {v.x / len, v.y / len, v.z / len};
}

double SpinAngleDeg(double jd, double rotation_days, double phase_ref_turns, double ref_jd)
{
    // A zero period returns before the division; a negative period makes the phase run backward,
    // and the steps below still bring it into 0..360.
    if (rotation_days == 0) return 0;
    const double f = phase_ref_turns + (jd - ref_jd) / rotation_days;
    // A NaN input, or a quotient that overflows, leaves f non-finite, and trunc could not give a
    // fraction from it.
    if (!std::isfinite(f)) return 0;
    // Example: phase_ref_turns 0.25, a period of 1 day, and jd 1.5 days before ref_jd give f =
    // −1.25; trunc gives −1, the fraction −0.25 makes −90°, and the addition below gives 270°.
    double deg = (f - std::trunc(f)) * 360;
    if (deg < 0) deg += 360;
    // A fraction a hair below zero comes back as exactly 360 after the
    // addition; the angle stays within 0 <= value < 360.
    if (deg >= 360) deg = 0;
    return deg;
}

Vec3 SunDirection(const Vec3 &body_au)
{
    const Vec3 u = UnitOrZero(body_au);
    // A zero vector stays zero when negated, so a body at the Sun gets no Sun direction.
    return {-u.x, -u.y, -u.z};
}

// Examples: longitude 90 gives 0, 180 gives 90, 45 gives 315 and −90 gives 180.
double OrbitAngleFromLongitude(double lon_deg) { return lon_deg >= 90 ? lon_deg - 90 : lon_deg + 270; }

double OrbitAngleDeg(const Vec3 &body_au)
{
    double lat = 0, lon = 0;
    // Only the longitude is used; the latitude that LAT_LON_3D fills is dropped.
    LAT_LON_3D(body_au.x, body_au.y, body_au.z, lat, lon);
    return OrbitAngleFromLongitude(lon);
}

Mat3 SpinMatrix(double spin_deg, double tilt_deg)
{
    const double s = Rad(spin_deg), e = Rad(tilt_deg);
    const double cs = std::cos(s), ss = std::sin(s), ce = std::cos(e), se = std::sin(e);
    // The rows are the product Rz(−tilt)·Ry(spin): the spin about the model's axis acts first,
    // then the tilt leans that axis. Spin 90° with tilt 0 carries longitude 0 (+z) onto +x; tilt
    // 90° lays the north axis (+y) onto +x.
    return {{{cs * ce, se, ss * ce}, {-cs * se, ce, -ss * se}, {-ss, 0, cs}}};
}

Mat3 ViewMatrix(double tilt_deg)
{
    const double t = Rad(tilt_deg);
    const double c = std::cos(t), s = std::sin(t);
    // A positive tilt turns +y toward the viewer on +z; at 90° the north axis points straight at
    // the viewer.
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Vec3 FaceNormal(const Vec3 &A, const Vec3 &B, const Vec3 &C)
{
    const Vec3 u{A.x - B.x, A.y - B.y, A.z - B.z};
    const Vec3 w{A.x - C.x, A.y - C.y, A.z - C.z};
    // (A − B) × (A − C) equals (B − A) × (C − A), so the normal points to the side from which A,
    // B, C run counterclockwise; collinear or coincident corners give the zero vector.
    const Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    return UnitOrZero(n);
}

double AngleBetweenDeg(const Vec3 &a, const Vec3 &b)
{
    const double c = Dot(a, b);
    // Nothing is normalised here, so callers pass unit vectors; SolarZenithDeg normalises its
    // place for that reason.
    return Deg(Acos(c));
}

int ShadeColorForAngle(double theta_deg)
{
    if (theta_deg >= 0 && theta_deg <= 30) return 12;
    if (theta_deg >= 30 && theta_deg <= 60) return 14;
    if (theta_deg >= 60 && theta_deg <= 75) return 11;
    if (theta_deg >= 75 && theta_deg <= 90) return 9;
    // Angles above 90 or below 0 fall to 1, and so does NaN, which fails every comparison.
    return 1;
}

// The place is normalised here, so any radius works, such as a spun CityPlaceModel point; sun_dir
// must already be a unit vector.
double SolarZenithDeg(const Vec3 &place, const Vec3 &sun_dir) { return AngleBetweenDeg(UnitOrZero(place), sun_dir); }

bool PlaceVisible(const Vec3 &view)
{
    const double len = std::sqrt(Dot(view, view));
    if (len == 0) return true;
    const double c = view.z / len;
    const double angle = Deg(Acos(c));
    // view.z / len is the cosine of the angle to +z. An angle of 90° or less means the place faces
    // the viewer, so a place on the limb (z = 0) counts as visible.
    return angle >= 0 && angle <= 90;
}

bool AtmospherePathKm(double zenith_deg, double top_km, double &path_km)
{
    // The negated test also refuses a NaN zenith.
    if (!(zenith_deg >= 0 && zenith_deg <= 90)) return false;
    const double z = Rad(zenith_deg);
    const double R = top_km - ATMOSPHERE_LAYER_KM;
    const double rs = R * std::sin(z);
    // This is the positive root of d² + 2R·d·cos z + R² − top² = 0: the distance from a point at
    // radius R, along a ray at zenith angle z, to the sphere of radius top_km. With R = 6,371 and
    // top_km = 6,471 it is 100 km at zenith 0 and about 1,133 km at 90°.
    path_km = std::sqrt(top_km * top_km - rs * rs) - R * std::cos(z);
    return true;
}

// The result is not clamped: a path longer than MAX_PATH_KM gives a fraction above 1.
double PathBarFraction(double path_km) { return path_km / MAX_PATH_KM; }

Vec3 CityPlaceModel(double lat_deg, double lon_deg)
{
    // Latitude 0 with longitude 90 gives (GLOBE_RADIUS, 0, 0) on +x; latitude 90 gives (0,
    // GLOBE_RADIUS, 0) on the spin axis.
    const double p = Rad(lat_deg), l = Rad(lon_deg);
    return {GLOBE_RADIUS * std::cos(p) * std::sin(l), GLOBE_RADIUS * std::sin(p),
            GLOBE_RADIUS * std::cos(p) * std::cos(l)};
}

// ---- The globe model ---------------------------------------------------------

int MeshVertexCount(const GlobeMeshT &mesh) { return std::clamp<int>(mesh.vertex_count, 0, GLOBE_CAPACITY); }

// A negative count reads as 0 and one above GLOBE_CAPACITY as GLOBE_CAPACITY, which bounds every
// loop over the rows.
int MeshFaceCount(const GlobeMeshT &mesh) { return std::clamp<int>(mesh.face_count, 0, GLOBE_CAPACITY); }

bool FaceCornerIndexes(const GlobeMeshT &mesh, int row, int idx[4], int &n)
{
    // Face rows are doubles: column 1 holds the corner count, columns 2 to 5 the vertex numbers, 6
    // the hidden flag and 7 the shade index.
    const double *f = mesh.faces[row];
    if (f[1] == 3)
        n = 3;
    else if (f[1] == 4)
        n = 4;
    else
        return false;
    // This is the same clamped count that sizes the output of TransformVertices for this mesh, so
    // an index that passes fits such a list. When the function returns false, idx may be partly
    // written.
    const int nv = MeshVertexCount(mesh);
    for (int k = 0; k < n; ++k) {
        const double v = f[2 + k];
        // Vertex numbers are whole numbers counted from 0; anything else
        // would reach outside the vertex table.
        if (!(v >= 0 && v < nv) || v != std::floor(v)) return false;
        idx[k] = static_cast<int>(v);
    }
    return true;
}

void TransformVertices(const GlobeMeshT &mesh, const Mat3 &m, std::vector<Vec3> &out)
{
    const int nv = MeshVertexCount(mesh);
    out.resize(nv);
    // Vertex rows count from 1 and hold x, y, z in columns 1 to 3, while out counts from 0, so the
    // zero-based face vertex number k names row k + 1, stored at out[k].
    for (int v = 1; v <= nv; ++v) {
        const double *r = mesh.vertices[v];
        out[v - 1] = Apply(m, Vec3{r[1], r[2], r[3]});
    }
}

void TransformVertices(const std::vector<Vec3> &in, const Mat3 &m, std::vector<Vec3> &out)
{
    out.resize(in.size());
    // This lets the spun vertices be carried on to view axes without spinning them again.
    for (size_t v = 0; v < in.size(); ++v) out[v] = Apply(m, in[v]);
}

void LightFaces(GlobeMeshT &mesh, const std::vector<Vec3> &spun, const Vec3 &sun_dir)
{
    const int nf = MeshFaceCount(mesh);
    for (int f = 1; f <= nf; ++f) {
        int idx[4], n = 0;
        // The normal stays zero when the face cannot be read or a corner lies outside spun; the
        // angle is then 90° and the face gets index 9, the 75..90 band.
        Vec3 normal;
        // Only the first three corners are checked and used, so a quad's fourth corner plays no
        // part in its shade.
        if (FaceCornerIndexes(mesh, f, idx, n) && static_cast<size_t>(idx[0]) < spun.size() &&
            static_cast<size_t>(idx[1]) < spun.size() && static_cast<size_t>(idx[2]) < spun.size())
            normal = FaceNormal(spun[idx[0]], spun[idx[1]], spun[idx[2]]);
        // An angle of 0 means the face looks straight at the Sun.
        mesh.faces[f][7] = ShadeColorForAngle(AngleBetweenDeg(normal, sun_dir));
    }
}

void HideFaces(GlobeMeshT &mesh, const std::vector<Vec3> &view)
{
    const int nf = MeshFaceCount(mesh);
    for (int f = 1; f <= nf; ++f) {
        int idx[4], n = 0;
        if (!FaceCornerIndexes(mesh, f, idx, n)) {
            // An unreadable face is hidden so that DrawGlobeFaces never indexes its corners.
            mesh.faces[f][6] = 1;
            continue;
        }
        bool inside = true;
        for (int k = 0; k < n; ++k) inside = inside && static_cast<size_t>(idx[k]) < view.size();
        if (!inside) {
            mesh.faces[f][6] = 1;
            continue;
        }
        const Vec3 normal = FaceNormal(view[idx[0]], view[idx[1]], view[idx[2]]);
        // The normal is unit, so its z is the cosine of its angle with +z. A zero normal gives 90°
        // and its face stays shown, as do faces seen edge-on.
        const double angle = Deg(Acos(normal.z));
        mesh.faces[f][6] = (angle >= 0 && angle <= 90) ? 0 : 1;
    }
}

// ---- Raster drawing ------------------------------------------------------------

namespace {

// Cohen–Sutherland clipping of the segment to [0, xmax] × [0, ymax]; an end
// point outside is moved onto the crossed edge, with that edge's coordinate
// set exactly (so far-away end points keep their direction). False when
// nothing of the segment is left.
int OutCode(double x, double y, double xmax, double ymax)
{
    // Bit 1 means left of x = 0, 2 right of xmax, 4 above y = 0 and 8 below ymax; a corner region
    // sets two bits.
    return (x < 0 ? 1 : 0) | (x > xmax ? 2 : 0) | (y < 0 ? 4 : 0) | (y > ymax ? 8 : 0);
}

bool ClipSegment(double &x1, double &y1, double &x2, double &y2, double xmax, double ymax)
{
    int c1 = OutCode(x1, y1, xmax, ymax), c2 = OutCode(x2, y2, xmax, ymax);
    // The round limit bounds the loop even if rounding keeps a code from clearing; a segment still
    // outside after the last round is refused.
    for (int round = 0; round < 8; ++round) {
        if ((c1 | c2) == 0) return true;
        if (c1 & c2) return false;
        // The first end is moved first, for as long as it lies outside.
        const int c = c1 ? c1 : c2;
        double x, y;
        // A bit tested here is not shared by the other end, since shared bits returned above, so
        // the divisor x2 − x1 or y2 − y1 is never zero. Example with xmax 9: from (−10, 5) to (10,
        // 5), the first end moves to (0, 5), then the second to (9, 5).
        if (c & 1) {
            x = 0;
            y = y1 + (y2 - y1) * ((0 - x1) / (x2 - x1));
        } else if (c & 2) {
            x = xmax;
            y = y1 + (y2 - y1) * ((xmax - x1) / (x2 - x1));
        } else if (c & 4) {
            y = 0;
            x = x1 + (x2 - x1) * ((0 - y1) / (y2 - y1));
        } else {
            y = ymax;
            x = x1 + (x2 - x1) * ((ymax - y1) / (y2 - y1));
        }
        // Far-off or overflowing ends can make the crossing non-finite; the segment is then
        // refused.
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = OutCode(x1, y1, xmax, ymax);
        } else {
            x2 = x;
            y2 = y;
            c2 = OutCode(x2, y2, xmax, ymax);
        }
    }
    return (c1 | c2) == 0;
}

// floor(v + 0.5) rounds halves upward for negatives too: −0.5 gives 0 and −0.6 gives −1, where a
// cast would truncate toward zero.
inline int RoundPx(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void RasterLine(RasterTarget &t, double x1, double y1, double x2, double y2, uint32_t color)
{
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return;
    if (t.width <= 0 || t.height <= 0) return;
    const double xmax = t.width - 1, ymax = t.height - 1;
    // A segment wholly inside keeps its exact ends and skips the clipping arithmetic.
    const bool inside =
        x1 >= 0 && x1 <= xmax && y1 >= 0 && y1 <= ymax && x2 >= 0 && x2 <= xmax && y2 >= 0 && y2 <= ymax;
    if (!inside && !ClipSegment(x1, y1, x2, y2, xmax, ymax)) return;
    // Clipped ends lie within [0, xmax] × [0, ymax]; the clamp is a last bound that keeps the
    // pointer inside the buffer.
    int ax = std::clamp(RoundPx(x1), 0, t.width - 1), ay = std::clamp(RoundPx(y1), 0, t.height - 1);
    const int bx = std::clamp(RoundPx(x2), 0, t.width - 1), by = std::clamp(RoundPx(y2), 0, t.height - 1);
    // Bresenham, both end points included.
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    // A row step goes by stride_px, which may exceed width.
    const int step_y = sy * t.stride_px;
    // The row is widened to ptrdiff_t before the product, so row times stride cannot overflow int
    // on a tall buffer.
    uint32_t *p = t.bits + static_cast<ptrdiff_t>(ay) * t.stride_px + ax;
    // Example from (0, 0) to (3, 1): dx is 3, dy is −1 and err starts at 2; the pixels set are (0,
    // 0), (1, 0), (2, 1) and (3, 1).
    int err = dx + dy;
    for (;;) {
        *p = color;
        if (ax == bx && ay == by) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
            p += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
            p += step_y;
        }
    }
}

namespace {

// Edges longer than this (model units) come only from a broken model; the
// fan counter would crawl (or stall in single precision) along them.
constexpr float kMaxFanSpan = 10000.0f;

// One triangle of the fan: lines from A to points Q spaced 0.1 model units
// along the edge B–C. The counter, its step and its end are single
// precision and the counter advances by repeated addition.
void FanTriangle(const Vec3 &A, const Vec3 &B, const Vec3 &C, double centre, double scale, uint32_t color,
                 RasterTarget &target)
{
    const double dx = C.x - B.x, dy = C.y - B.y;
    // Pixel y runs down, so model y is subtracted from centre. A's pixel is the same for every
    // line of the fan.
    const double ax = centre + A.x * scale, ay = centre - A.y * scale;
    // The counter runs along the edge's longer axis in steps of 0.1, and the other coordinate
    // follows from the slope. Example: B at (0, 0) and C at (0.25, 0.1) give points Q at x = 0,
    // 0.1 and 0.2, with y = 0, 0.04 and 0.08.
    if (std::fabs(dx) >= std::fabs(dy) && dx != 0) {
        const float end = static_cast<float>(dx);
        // The negated test also refuses a NaN or infinite span.
        if (!(std::fabs(end) <= kMaxFanSpan)) return;
        const float step = dx < 0 ? -0.1f : 0.1f;
        const double slope = dy / dx;
        // The loop test follows the step's sign, counting up to end or down to it.
        for (float s = 0; step > 0 ? s <= end : s >= end; s += step) {
            const double qx = B.x + s, qy = B.y + s * slope;
            RasterLine(target, ax, ay, centre + qx * scale, centre - qy * scale, color);
        }
    } else if (std::fabs(dx) < std::fabs(dy)) {
        const float end = static_cast<float>(dy);
        if (!(std::fabs(end) <= kMaxFanSpan)) return;
        const float step = dy < 0 ? -0.1f : 0.1f;
        const double slope = dx / dy;
        for (float s = 0; step > 0 ? s <= end : s >= end; s += step) {
            const double qx = B.x + s * slope, qy = B.y + s;
            RasterLine(target, ax, ay, centre + qx * scale, centre - qy * scale, color);
        }
    }
    // dx = dy = 0: the triangle gets no lines.
}

// Every pixel whose centre lies in the triangle A, B, C (edges included),
// clipped to the buffer. A degenerate triangle fills nothing; its edges
// come from the outlines.
void SolidTriangle(const Vec3 &A, const Vec3 &B, const Vec3 &C, double centre, double scale, uint32_t color,
                   RasterTarget &target)
{
    double x[3] = {centre + A.x * scale, centre + B.x * scale, centre + C.x * scale};
    double y[3] = {centre - A.y * scale, centre - B.y * scale, centre - C.y * scale};
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return;
    // This is twice the signed area; zero means the corners are collinear.
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) return;
    // After the swap the cross product is positive, so each edge function below is non-negative on
    // the triangle's inner side and the three tests share one sign.
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    const double minx = std::min({x[0], x[1], x[2]}), maxx = std::max({x[0], x[1], x[2]});
    const double miny = std::min({y[0], y[1], y[2]}), maxy = std::max({y[0], y[1], y[2]});
    if (maxx < 0 || maxy < 0 || minx > target.width - 1 || miny > target.height - 1) return;
    // Pixel centres sit at whole coordinates, so ceil and floor keep the box to the centres it can
    // hold.
    const int x0 = std::max(0, static_cast<int>(std::ceil(minx))),
              x1 = std::min(target.width - 1, static_cast<int>(std::floor(maxx)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(miny))),
              y1 = std::min(target.height - 1, static_cast<int>(std::floor(maxy)));
    // A pixel centre on an edge shared by two triangles belongs to both:
    // rounding must not drop it from either.
    constexpr double kSlack = -1e-9;
    auto edge = [&](int i, double px, double py) {
        const int j = (i + 1) % 3;
        const double len = std::hypot(x[j] - x[i], y[j] - y[i]);
        // Dividing by the edge's length turns the value into a signed distance in pixels, so
        // kSlack is the same tolerance on every edge. A non-zero area rules out a zero length.
        return ((x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i])) / len;
    };
    for (int py = y0; py <= y1; ++py) {
        // Rows are stride_px apart, which may exceed width.
        uint32_t *row = target.bits + static_cast<ptrdiff_t>(py) * target.stride_px;
        for (int px = x0; px <= x1; ++px)
            if (edge(0, px, py) >= kSlack && edge(1, px, py) >= kSlack && edge(2, px, py) >= kSlack) row[px] = color;
    }
}

}  // namespace

void DrawGlobeFaces(const GlobeMeshT &mesh, const std::vector<Vec3> &view, double centre, double scale, bool shade,
                    const uint32_t palette[16], RasterTarget &target, bool solid)
{
    const int nf = MeshFaceCount(mesh);
    // palette must hold sixteen entries; the outline always takes the last.
    const uint32_t outline = palette[15];
    for (int f = 1; f <= nf; ++f) {
        // This reads the flag that HideFaces last wrote, so HideFaces must have run on the same
        // view.
        if (mesh.faces[f][6] == 1) continue;
        int idx[4], n = 0;
        if (!FaceCornerIndexes(mesh, f, idx, n)) continue;
        bool inside = true;
        for (int k = 0; k < n; ++k) inside = inside && static_cast<size_t>(idx[k]) < view.size();
        if (!inside) continue;
        if (shade) {
            const double shade_color = mesh.faces[f][7];
            // A shade outside 0..15, or NaN, falls back to 15; a fractional one is truncated.
            const int ci = shade_color >= 0 && shade_color <= 15 ? static_cast<int>(shade_color) : 15;
            const uint32_t color = palette[ci];
            // The fan splits from corner 0: a triangle stays one piece, and a quad becomes the
            // triangles 0-1-2 and 0-2-3.
            for (int i = 1; i <= n - 2; ++i)
                (solid ? SolidTriangle : FanTriangle)(view[idx[0]], view[idx[i]], view[idx[i + 1]], centre, scale,
                                                      color, target);
        }
        // The outline comes after the fill so that it lies over it; (i + 1) % n closes the last
        // edge back to corner 0.
        for (int i = 0; i < n; ++i) {
            const Vec3 &p = view[idx[i]];
            const Vec3 &q = view[idx[(i + 1) % n]];
            RasterLine(target, centre + p.x * scale, centre - p.y * scale, centre + q.x * scale, centre - q.y * scale,
                       outline);
        }
    }
}
