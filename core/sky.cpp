/*
 * Turns the direction from a place to a target into a zenith angle, then into an azimuth by the
 * zenith's yaw and pitch, then into chart pixels.
 */
#include "core/sky.h"

#include "core/orbit.h"

#include <cmath>

void ZenithTurns(const Vec3 &n, double &yaw_deg, double &pitch_deg)
{
    if (n.x == 0 && n.z == 0) {
        yaw_deg = 0;
    } else {
        // For n = (−1, 0, 0), atan2 gives −90, so a = 270, brought to −90.
        double a = 180 - std::atan2(n.x, n.z) * 180 / PI;
        if (a > 180) a -= 360;
        if (a <= -180) a += 360;
        yaw_deg = a;
    }
    pitch_deg = -std::atan2(n.y, std::sqrt(n.x * n.x + n.z * n.z)) * 180 / PI;
}

SkyPosition SkyChartPosition(const Vec3 &n, const Vec3 &place_au, const Vec3 &target_au, double width, double height)
{
    SkyPosition out;
    const Vec3 d{target_au.x - place_au.x, target_au.y - place_au.y, target_au.z - place_au.z};
    const double len = std::sqrt(Dot(d, d));
    // Non-finite distances also fall out here.
    if (len == 0 || !std::isfinite(len)) return out;
    const Vec3 e{d.x / len, d.y / len, d.z / len};

    const double c = Dot(n, e);
    out.zenith_deg = Acos(c) * 180 / PI;
    // Below the horizon, or for a NaN angle, this returns with zenith_deg set but visible false.
    if (!(out.zenith_deg >= 0 && out.zenith_deg <= 90)) return out;

    double a_deg = 0, b_deg = 0;
    ZenithTurns(n, a_deg, b_deg);
    const double a = a_deg * PI / 180, b = b_deg * PI / 180;
    // Yaw about y, then pitch about x; only the turned x and y feed the azimuth.
    const double x1 = e.z * std::sin(a) + e.x * std::cos(a);
    const double y1 = e.y;
    const double z1 = e.z * std::cos(a) - e.x * std::sin(a);
    const double y2 = y1 * std::cos(b) - z1 * std::sin(b);

    double A = 0;
    if (!(x1 == 0 && y2 == 0)) {
        A = std::atan2(y2, x1) * 180 / PI;
        if (A < 0) A += 360;
        // A tiny negative angle plus 360 rounds to 360 itself.
        if (A >= 360) A = 0;
    }
    out.azimuth_deg = A;

    // Zenith 30° and width 400 give r = 100; at A = 90 the point stands 100 px above the centre.
    const double r = (width / 2) * std::sin(out.zenith_deg * PI / 180);
    out.x = width / 2 + r * std::cos(A * PI / 180);
    out.y = height / 2 - r * std::sin(A * PI / 180);
    out.visible = true;
    return out;
}
