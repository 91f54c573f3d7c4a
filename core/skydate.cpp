/*
 * Builds the date's precession–nutation matrix and sidereal time, turns program-frame vectors to
 * J2000 equatorial, and places a body on a star chart, reading its zenith angle and azimuth back
 * from its pixel position.
 */
#include "core/skydate.h"

#include "core/constants.h"
#include "core/deltat.h"
#include "core/stars.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

SkyOfDate SkyOfDateAt(double jd)
{
    SkyOfDate s;
    const double tt = TerrestrialJd(jd);
    // Two-part dates, J2000 plus an offset, keep precision for ERFA.
    eraPnm06a(J2000_JD, tt - J2000_JD, s.rows);
    double g = eraGst06(J2000_JD, jd - J2000_JD, J2000_JD, tt - J2000_JD, s.rows) * 180 / M_PI;
    // fmod keeps the sign; a tiny negative plus 360 can round to 360, which becomes 0.
    g = std::fmod(g, 360.0);
    if (g < 0) g += 360;
    s.gast_deg = g >= 360 ? 0 : g;
    return s;
}

Vec3 ProgramToEquatorial(const Vec3 &v)
{
    // Program (x, y, z) = ecliptic (Y, Z, X); then back about X by the obliquity.
    const double X = v.z, Y = v.x, Z = v.y;
    const double c = std::cos(J2000_OBLIQUITY_RAD), s = std::sin(J2000_OBLIQUITY_RAD);
    // Turned about X by the obliquity ε, the ecliptic pole (program y = 1) becomes (0, −sin ε, cos
    // ε).
    return Vec3{X, c * Y - s * Z, s * Y + c * Z};
}

SkyPosition ChartPositionOfBody(const StarChart &chart, const Vec3 &earth_au, const Vec3 &target_au)
{
    SkyPosition p;
    const Vec3 d{target_au.x - earth_au.x, target_au.y - earth_au.y, target_au.z - earth_au.z};
    const double r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(r > 0)) return p;
    const Vec3 eq = ProgramToEquatorial(Vec3{d.x / r, d.y / r, d.z / r});
    double x = 0, y = 0;
    if (!chart.Place(eq, x, y)) return p;
    p.visible = true;
    p.x = x;
    p.y = y;
    // Zenith angle and azimuth on the chart, as the elements' chart gives them.
    const double dx = x - chart.cx, dy = chart.cy - y;
    // Capped at 1 so that asin stays defined for a point just past the rim.
    const double rr = std::min(1.0, std::sqrt(dx * dx + dy * dy) / chart.half_width);
    p.zenith_deg = std::asin(rr) * 180 / M_PI;
    double az = std::atan2(dy, dx) * 180 / M_PI;
    if (az < 0) az += 360;
    p.azimuth_deg = az >= 360 ? 0 : az;
    return p;
}
