#include "core/orbit.h"

#include "core/state.h"

#include <cmath>

namespace {

constexpr double kPi = PI;

}  // namespace

double M2E_set(double &M, double e)
{
    // A negative mean anomaly is brought into range once, in the caller's variable.
    if (M < 0) M = M + 360;
    double E = (M >= 0 && M <= 180) ? 90 : 270;
    const double Mr = M * kPi / 180;
    // Newton's step for E − e·sin E = M, 30 times: 30 steps from 90° or 270°
    // converge for e < 1. Each step depends on E alone, so once a step gives
    // back its own input every later step would too: the result of the 30
    // steps is then known, bit for bit, and the rest are skipped.
    for (int n = 0; n < 30; ++n) {
        const double Er = E * kPi / 180;
        const double next = (Er - (Mr - Er + e * std::sin(Er)) / (e * std::cos(Er) - 1)) * 180 / kPi;
        if (next == E) break;
        E = next;
    }
    return E;
}

void OrbitSet(double i, double node, double peri_arg, double e, double a, double E, double &x,
              double &y, double &z)
{
    const double Er = E * kPi / 180;
    const double w = peri_arg * kPi / 180;
    const double inc = i * kPi / 180;
    const double om = node * kPi / 180;

    // W[stage][x, y, z]: the vector after each plain rotation.
    double W[4][3];
    // Stage 0: in the orbit plane, perihelion along +z, focus at the origin.
    const double b = a * std::sqrt(1 - e * e);
    W[0][0] = b * std::sin(Er);
    W[0][1] = 0;
    W[0][2] = a * std::cos(Er) - e * a;
    // Stage 1: about y by the argument of perihelion.
    W[1][0] = W[0][2] * std::sin(w) + W[0][0] * std::cos(w);
    W[1][1] = W[0][1];
    W[1][2] = W[0][2] * std::cos(w) - W[0][0] * std::sin(w);
    // Stage 2: about z by the inclination (tilts the plane up toward +y).
    W[2][0] = W[1][0] * std::cos(inc) - W[1][1] * std::sin(inc);
    W[2][1] = W[1][0] * std::sin(inc) + W[1][1] * std::cos(inc);
    W[2][2] = W[1][2];
    // Stage 3: about y by the longitude of the ascending node.
    W[3][0] = W[2][2] * std::sin(om) + W[2][0] * std::cos(om);
    W[3][1] = W[2][1];
    W[3][2] = W[2][2] * std::cos(om) - W[2][0] * std::sin(om);

    x = W[3][0];
    y = W[3][1];
    z = W[3][2];
}

void LAT_LON_3D(double x, double y, double z, double &lat, double &lon)
{
    const double rho = std::sqrt(x * x + z * z);
    if (rho != 0)
        lat = std::atan(y / rho) * 180 / kPi;
    else
        lat = y > 0 ? 90 : (y < 0 ? -90 : 0);

    if (z != 0) {
        const double t = std::fabs(std::atan(x / z)) * 180 / kPi;
        if (x >= 0)
            lon = z > 0 ? t : 180 - t;
        else
            lon = z > 0 ? -t : t - 180;
    } else {
        lon = x > 0 ? 90 : (x < 0 ? -90 : 0);
    }
}

double Acos(const double &x)
{
    constexpr double pi = PI;
    if (x == 0) return pi / 2;
    if (x >= 1) return 0;
    if (x <= -1) return pi;
    if (x > 0) return std::atan(std::sqrt(1 - x * x) / x);
    return std::atan(std::sqrt(1 - x * x) / x) + pi;
}
