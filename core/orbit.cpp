#include "core/orbit.h"

#include <cmath>

double ReduceTrunc360(double deg) { return deg - 360.0 * std::trunc(deg / 360.0); }

double M2E_set(double &M, double e)
{
    // A negative mean anomaly is brought into range once, in the caller's variable.
    if (M < 0) M = M + 360;
    double E = (M >= 0 && M <= 180) ? 90 : 270;
    const double Mr = M * PI / 180;
    // Newton's step for E − e·sin E = M, 30 times: 30 steps from 90° or 270°
    // converge for e < 1. Each step depends on E alone, so once a step gives
    // back its own input every later step would too: the result of the 30
    // steps is then known, bit for bit, and the rest are skipped.
    for (int n = 0; n < 30; ++n) {
        const double Er = E * PI / 180;
        const double next = (Er - (Mr - Er + e * std::sin(Er)) / (e * std::cos(Er) - 1)) * 180 / PI;
        if (next == E) break;
        E = next;
    }
    return E;
}

OrbitTurns OrbitTurnsFor(double i, double node, double peri_arg, double e, double a)
{
    // Degrees to radians as value · π / 180, in that order: every place the
    // program computes on an orbit rounds alike.
    const double w = peri_arg * PI / 180;
    const double inc = i * PI / 180;
    const double om = node * PI / 180;
    OrbitTurns o;
    o.a = a;
    o.b = a * std::sqrt(1 - e * e);
    o.ae = e * a;
    o.sw = std::sin(w);
    o.cw = std::cos(w);
    o.si = std::sin(inc);
    o.ci = std::cos(inc);
    o.sn = std::sin(om);
    o.cn = std::cos(om);
    return o;
}

void OrbitStages(const OrbitTurns &o, double E_deg, double plane[3], double s[4][3])
{
    const double Er = E_deg * PI / 180;
    const double sE = std::sin(Er);
    const double cE = std::cos(Er);
    plane[0] = o.a * cE - o.ae;
    plane[1] = o.b * sE;
    plane[2] = 0;
    // Stage 0: in the orbit plane, perihelion along +z, focus at the origin.
    s[0][0] = o.b * sE;
    s[0][1] = 0;
    s[0][2] = o.a * cE - o.ae;
    // Stage 1: about y by the argument of perihelion.
    s[1][0] = s[0][2] * o.sw + s[0][0] * o.cw;
    s[1][1] = s[0][1];
    s[1][2] = s[0][2] * o.cw - s[0][0] * o.sw;
    // Stage 2: about z by the inclination (tilts the plane up toward +y).
    s[2][0] = s[1][0] * o.ci - s[1][1] * o.si;
    s[2][1] = s[1][0] * o.si + s[1][1] * o.ci;
    s[2][2] = s[1][2];
    // Stage 3: about y by the longitude of the ascending node.
    s[3][0] = s[2][2] * o.sn + s[2][0] * o.cn;
    s[3][1] = s[2][1];
    s[3][2] = s[2][2] * o.cn - s[2][0] * o.sn;
}

void OrbitPosition(const OrbitTurns &o, double E_deg, double helio[3])
{
    double plane[3];
    double s[4][3];
    OrbitStages(o, E_deg, plane, s);
    helio[0] = s[3][0];
    helio[1] = s[3][1];
    helio[2] = s[3][2];
}

void OrbitSet(double i, double node, double peri_arg, double e, double a, double E, double &x, double &y, double &z)
{
    double h[3];
    OrbitPosition(OrbitTurnsFor(i, node, peri_arg, e, a), E, h);
    x = h[0];
    y = h[1];
    z = h[2];
}

void LAT_LON_3D(double x, double y, double z, double &lat, double &lon)
{
    const double rho = std::sqrt(x * x + z * z);
    if (rho != 0)
        lat = std::atan(y / rho) * 180 / PI;
    else
        lat = y > 0 ? 90 : (y < 0 ? -90 : 0);

    if (z != 0) {
        const double t = std::fabs(std::atan(x / z)) * 180 / PI;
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

OrbitTurns OrbitTurnsFor(const OrbitElements &el)
{
    return OrbitTurnsFor(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au);
}

double PositionAt(const OrbitElements &el, const OrbitTurns &turns, double jd, double helio[3])
{
    if (el.a_au == 0) {  // the Sun
        helio[0] = helio[1] = helio[2] = 0;
        return 0;
    }
    double M = ReduceTrunc360(MeanAnomalyDeg(el.mean_anomaly_deg, el.period_ratio, el.epoch_jd, jd));
    const double E = M2E_set(M, el.e);
    OrbitPosition(turns, E, helio);
    return E;
}

double PositionAt(const OrbitElements &el, double jd, double helio[3])
{
    if (el.a_au == 0) return PositionAt(el, OrbitTurns{}, jd, helio);
    return PositionAt(el, OrbitTurnsFor(el), jd, helio);
}
