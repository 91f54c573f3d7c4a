/*
 * Reads the star table into equatorial unit vectors, computes Greenwich mean sidereal time, and
 * turns equatorial directions into altitude and azimuth or into chart pixels. HorizonRows builds
 * the turn from equatorial axes to local (north, east, up) for a sidereal time and latitude.
 * HorizonCoords applies that turn to one direction. MakeStarChart chains it with horizon axes
 * taken from the zenith and pole vectors and with the chart's own turn, giving one matrix m, so
 * Place needs only m, the centre and the half width. SkyStars reads stars.csv on its first call
 * only.
 */
#include "core/stars.h"

#include "core/orbit.h"
#include "core/sky.h"
#include "core/skydate.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

Vec3 Cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool ReadNumbers(const QList<QByteArray> &fields, double *out, int count)
{
    // fields[0] is the record tag, so count numbers need exactly count + 1 fields; an extra or
    // missing column rejects the whole record.
    if (fields.size() != count + 1) return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // A failed parse, infinity or NaN rejects the record, so stored directions and magnitudes
        // are always finite.
        out[i] = fields[i + 1].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(out[i])) return false;
    }
    return true;
}

// Bounds are inclusive; right ascension is not range-checked because cosine and sine accept any
// angle.
bool Declination(double dec) { return dec >= -90 && dec <= 90; }

}  // namespace

Vec3 EquatorialUnit(double ra_deg, double dec_deg)
{
    const double ra = ra_deg * kDeg, dec = dec_deg * kDeg;
    // Example: ra 90, dec 0 gives (0, 1, 0); dec 90 gives (0, 0, 1) for any ra.
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

bool ReadStarCatalogue(const QString &path, StarCatalogue &out)
{
    // Cleared first so a file that cannot be opened leaves out empty rather than holding an
    // earlier table.
    out = StarCatalogue{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> fields = line.split(',');
        double v[4];
        // Records with an unknown tag, bad numbers or a declination outside ±90 are skipped
        // silently; true is still returned when nothing was read.
        if (fields[0] == "S" && ReadNumbers(fields, v, 3) && Declination(v[1])) {
            out.stars.push_back({EquatorialUnit(v[0], v[1]), v[2]});
        } else if (fields[0] == "L" && ReadNumbers(fields, v, 4) && Declination(v[1]) && Declination(v[3])) {
            out.lines.push_back({EquatorialUnit(v[0], v[1]), EquatorialUnit(v[2], v[3])});
        }
    }
    return true;
}

const StarCatalogue &SkyStars()
{
    // Initialised once, on first use; ReadStarCatalogue's result is ignored, so a missing file
    // gives an empty table. The relative name resolves against the working folder.
    static const StarCatalogue catalogue = [] {
        StarCatalogue c;
        ReadStarCatalogue(QStringLiteral("stars.csv"), c);
        return c;
    }();
    return catalogue;
}

double GreenwichSiderealDeg(double jd)
{
    const double d = jd - J2000_JD;
    const double t = d / 36525;
    // d is days and t Julian centuries since J2000_JD; at jd = J2000_JD this gives 280.46061837.
    // std::fmod keeps the sign, so negative results are shifted up.
    double g = std::fmod(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000, 360.0);
    if (g < 0) g += 360;
    // Adding 360 to a tiny negative g can round to exactly 360; mapping it to 0 keeps the result
    // below 360.
    return g >= 360 ? 0 : g;
}

namespace {

// Rows of the turn from the equatorial frame to the local horizon axes
// (north, east, up) at local sidereal time lst_deg and latitude lat_deg.
void HorizonRows(double lst_deg, double lat_deg, double q[3][3])
{
    const double L = lst_deg * kDeg, f = lat_deg * kDeg;
    const double cL = std::cos(L), sL = std::sin(L), cf = std::cos(f), sf = std::sin(f);
    // Rows are north, east, up; at latitude 90 the up row is (0, 0, 1), so the celestial pole is
    // at the zenith. north × east here equals −up.
    const double rows[3][3] = {{-sf * cL, -sf * sL, cf}, {-sL, cL, 0}, {cf * cL, cf * sL, sf}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &q[0][0]);
}

}  // namespace

void HorizonCoords(double ra_deg, double dec_deg, double lat_deg, double lon_deg, double jd, double &alt_deg,
                   double &az_deg)
{
    double q[3][3];
    // Local sidereal time is GMST plus east longitude, left unreduced because only its cosine and
    // sine are used.
    HorizonRows(GreenwichSiderealDeg(jd) + lon_deg, lat_deg, q);
    const Vec3 s = EquatorialUnit(ra_deg, dec_deg);
    const double n = q[0][0] * s.x + q[0][1] * s.y + q[0][2] * s.z;
    const double e = q[1][0] * s.x + q[1][1] * s.y + q[1][2] * s.z;
    const double u = q[2][0] * s.x + q[2][1] * s.y + q[2][2] * s.z;
    // The clamp keeps asin defined when rounding pushes u just past ±1.
    alt_deg = std::asin(std::clamp(u, -1.0, 1.0)) / kDeg;
    // atan2(e, n) counts from north through east: e = 1, n = 0 gives 90.
    double az = std::atan2(e, n) / kDeg;
    if (az < 0) az += 360;
    az_deg = az >= 360 ? 0 : az;
}

StarChart MakeStarChart(const Vec3 &zenith, const Vec3 &pole, double lat_deg, double lon_deg, double jd, double width,
                        double height, bool of_date)
{
    StarChart c;
    // half_width is both the chart radius and the pixel scale, so a chart-plane component of 1
    // lands on the edge.
    c.half_width = width / 2;
    c.cx = width / 2;
    c.cy = height / 2;

    // The chart's own turns, as a matrix.
    double a_deg = 0, b_deg = 0;
    ZenithTurns(zenith, a_deg, b_deg);
    const double a = a_deg * kDeg, b = b_deg * kDeg;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // This is a turn by a about the y axis followed by a turn by b about the x axis.
    const double turn[3][3] = {{ca, 0, sa}, {sa * sb, cb, -ca * sb}, {-sa * cb, sb, ca * cb}};
    std::copy(&turn[0][0], &turn[0][0] + 9, &c.turn[0][0]);

    // Local horizon axes: east is the pole crossed with the zenith. At a
    // pole of the body any horizon direction serves as north.
    c.up = UnitOrZero(zenith);
    // A zero zenith vector falls back to the y axis, so the cross products below are never all
    // zero.
    if (c.up.x == 0 && c.up.y == 0 && c.up.z == 0) c.up = Vec3{0, 1, 0};
    Vec3 east = Cross(pole, c.up);
    // When the pole is nearly parallel to up, the squared length falls below 1e-18; crossing with
    // the y axis, then the x axis, still yields a horizontal east.
    if (Dot(east, east) < 1e-18) east = Cross(Vec3{0, 1, 0}, c.up);
    if (Dot(east, east) < 1e-18) east = Cross(Vec3{1, 0, 0}, c.up);
    c.east = UnitOrZero(east);
    // up × east gives a north with north × east = −up, the same handedness as HorizonRows. The
    // product h · q is therefore a proper rotation.
    c.north = Cross(c.up, c.east);

    // Equatorial → (north, east, up) → heliocentric ecliptic → chart.
    double q[3][3];
    HorizonRows(GreenwichSiderealDeg(jd) + lon_deg, lat_deg, q);
    if (of_date) {
        // The precise ephemeris: J2000 → equator and equinox of date, then
        // the horizon by the apparent sidereal time of that equinox.
        const SkyOfDate date = SkyOfDateAt(jd);
        double hz[3][3];
        HorizonRows(date.gast_deg + lon_deg, lat_deg, hz);
        // q becomes hz · date.rows, so J2000 vectors pass through date.rows first and then through
        // the horizon at apparent sidereal time.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                q[r][col] = hz[r][0] * date.rows[0][col] + hz[r][1] * date.rows[1][col] + hz[r][2] * date.rows[2][col];
    }
    const Vec3 axes[3] = {c.north, c.east, c.up};
    // north, east and up are the columns of h.
    double h[3][3];  // heliocentric = h · (n, e, u)
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const Vec3 &v = axes[k];
            h[r][k] = r == 0 ? v.x : r == 1 ? v.y : v.z;
        }
    }
    // m = turn · h · q, taking an equatorial vector through the horizon components and the
    // heliocentric ecliptic frame onto the chart.
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                double hq = 0;
                for (int j = 0; j < 3; ++j) hq += h[k][j] * q[j][col];
                sum += turn[r][k] * hq;
            }
            c.m[r][col] = sum;
        }
    }
    return c;
}

bool StarChart::Place(const Vec3 &d, double &x, double &y) const
{
    // The chart's turns carry the zenith to (0, 0, −1).
    const double z = m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z;
    // Only z ≤ 0 is the sky above the horizon, since the zenith maps to z = −1; points exactly on
    // the horizon are kept.
    if (z > 0) return false;
    x = cx + half_width * (m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z);
    // Subtracted because pixel rows grow downward.
    y = cy - half_width * (m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z);
    return true;
}

void StarChart::HorizonPoint(double az_deg, double radius_px, double &x, double &y) const
{
    const double ca = std::cos(az_deg * kDeg), sa = std::sin(az_deg * kDeg);
    const Vec3 d{north.x * ca + east.x * sa, north.y * ca + east.y * sa, north.z * ca + east.z * sa};
    const double u = turn[0][0] * d.x + turn[0][1] * d.y + turn[0][2] * d.z;
    const double v = turn[1][0] * d.x + turn[1][1] * d.y + turn[1][2] * d.z;
    // Only the direction of (u, v) is kept, so the point lies on a circle of radius_px whatever
    // the chart's tilt; a zero length leaves it at the centre.
    const double len = std::hypot(u, v);
    x = cx + (len > 0 ? radius_px * u / len : 0);
    y = cy - (len > 0 ? radius_px * v / len : 0);
}

// Example: magnitude 0 gives 2.6, magnitude 2 gives 1.7, magnitude −2 gives 3.5, and magnitude 5
// is clamped up to 0.5.
double StarDotRadius(double mag) { return std::clamp(2.6 - 0.45 * mag, 0.5, 3.5); }
