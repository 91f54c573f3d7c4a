#include "core/view.h"

#include "core/orbit.h"
#include "core/state.h"

#include <cmath>

OrbitTurns OrbitTurnsOf(int k)
{
    const double rad = PI / 180;
    OrbitTurns o;
    o.a = BodyTable.semi_major_au[k];
    o.b = BodyTable.semi_minor_au[k];
    o.ae = BodyTable.focus_offset_au[k];
    o.sw = std::sin(BodyTable.peri_arg_deg[k] * rad);
    o.cw = std::cos(BodyTable.peri_arg_deg[k] * rad);
    o.si = std::sin(BodyTable.inclination_deg[k] * rad);
    o.ci = std::cos(BodyTable.inclination_deg[k] * rad);
    o.sn = std::sin(BodyTable.node_deg[k] * rad);
    o.cn = std::cos(BodyTable.node_deg[k] * rad);
    return o;
}

ViewTurns ViewTurnsOf(double tilt_deg, double y_rotate_deg)
{
    const double rad = PI / 180;
    return {std::sin(tilt_deg * rad), std::cos(tilt_deg * rad), std::sin(y_rotate_deg * rad),
            std::cos(y_rotate_deg * rad)};
}

namespace {

// Stages 0..3 into s[0..3].
inline void Stages03(const OrbitTurns &o, double E_deg, double plane[3], double s[][3])
{
    const double Er = E_deg * (PI / 180);
    const double sE = std::sin(Er);
    const double cE = std::cos(Er);
    plane[0] = o.a * cE - o.ae;
    plane[1] = o.b * sE;
    plane[2] = 0;
    // Stage 0: the plane position with the perihelion along +z.
    s[0][0] = o.b * sE;
    s[0][1] = 0;
    s[0][2] = o.a * cE - o.ae;
    // Stage 1: argument of perihelion, about y.
    s[1][0] = s[0][2] * o.sw + s[0][0] * o.cw;
    s[1][1] = s[0][1];
    s[1][2] = s[0][2] * o.cw - s[0][0] * o.sw;
    // Stage 2: inclination, about z (the line of nodes).
    s[2][0] = s[1][0] * o.ci - s[1][1] * o.si;
    s[2][1] = s[1][0] * o.si + s[1][1] * o.ci;
    s[2][2] = s[1][2];
    // Stage 3: node, about y.
    s[3][0] = s[2][2] * o.sn + s[2][0] * o.cn;
    s[3][1] = s[2][1];
    s[3][2] = s[2][2] * o.cn - s[2][0] * o.sn;
}

}  // namespace

void view_transform(const ViewTurns &v, const double h[3], double out[3])
{
    // Stage 4: tilt about x.
    const double x4 = h[0];
    const double y4 = h[1] * v.ct - h[2] * v.st;
    const double z4 = h[1] * v.st + h[2] * v.ct;
    // Stage 5: rotation about the picture's vertical.
    out[0] = z4 * v.sp + x4 * v.cp;
    out[1] = y4;
    out[2] = z4 * v.cp - x4 * v.sp;
}

void BodyStages(const OrbitTurns &o, const ViewTurns &v, double E_deg, double plane[3],
                double stage[6][3])
{
    Stages03(o, E_deg, plane, stage);
    const double x4 = stage[3][0];
    const double y4 = stage[3][1] * v.ct - stage[3][2] * v.st;
    const double z4 = stage[3][1] * v.st + stage[3][2] * v.ct;
    stage[4][0] = x4;
    stage[4][1] = y4;
    stage[4][2] = z4;
    view_transform(v, stage[3], stage[5]);
}

void HelioPosition(const OrbitTurns &o, double E_deg, double helio[3])
{
    double plane[3];
    double s[4][3];
    Stages03(o, E_deg, plane, s);
    helio[0] = s[3][0];
    helio[1] = s[3][1];
    helio[2] = s[3][2];
}

bool behind_sun(double x5, double y5, double z5, double s, double sun_radius_px)
{
    return z5 * s < 0 && std::fabs(x5 * s) < sun_radius_px && std::fabs(y5 * s) < sun_radius_px;
}

int OutermostPlanet(const bool ticked[12])
{
    for (int i = 8; i >= 1; --i)
        if (ticked[i]) return i;
    return 0;
}

double AutoScale(double trace_center_px, int outermost)
{
    return (trace_center_px - 50)
           / (BodyTable.semi_major_au[outermost] + BodyTable.focus_offset_au[outermost]);
}

int ScaleBarValue(double scale)
{
    if (!(scale >= SCALE_MIN)) return static_cast<int>(SCALE_MIN);  // also NaN
    if (scale >= SCALE_MAX) return static_cast<int>(SCALE_MAX);
    return static_cast<int>(std::nearbyint(scale));
}

void PlanetStartAnomalies(double start_jd)
{
    for (int i = 1; i <= 8; ++i) BodyTable.mean_anomaly_start_deg[i] = MeanAnomalyAt(i, start_jd);
    for (int i = 1; i <= 8; ++i)
        BodyTable.ecc_anomaly_start[i] =
            M2E_set(BodyTable.mean_anomaly_start_deg[i], BodyTable.eccentricity[i]);
}

void TickAnomalies(double jd, const bool slot_ticked[12])
{
    for (int i = 1; i <= 8; ++i) BodyTable.mean_anomaly_deg[i] = MeanAnomalyAt(i, jd);
    for (int i = 9; i <= 11; ++i)
        if (slot_ticked[i]) BodyTable.mean_anomaly_deg[i] = MeanAnomalyAt(i, jd);
    for (int i = 1; i <= 8; ++i)
        BodyTable.ecc_anomaly[i] = M2E_set(BodyTable.mean_anomaly_deg[i], BodyTable.eccentricity[i]);
    for (int i = 9; i <= 11; ++i)
        if (slot_ticked[i])
            BodyTable.ecc_anomaly[i] =
                M2E_set(BodyTable.mean_anomaly_deg[i], BodyTable.eccentricity[i]);
}

double TicksPerDay(int mode, int interval_ms)
{
    static const double secondsPerDay[7] = {0, 1, 5, 60, 300, 0.1, 0.01};
    if (mode <= 0 || mode > 6) return 0;
    return secondsPerDay[mode] / (interval_ms / 1000.0);
}

int TraceIntervalMs(int mode) { return mode >= 5 && mode <= 6 ? 40 : 1000; }

void AddOneSecond(int16_t date[4], int16_t time[4])
{
    time[3] = static_cast<int16_t>(time[3] + 1);
    if (time[3] > 59) {
        time[3] = 0;
        time[2] = static_cast<int16_t>(time[2] + 1);
    }
    if (time[2] > 59) {
        time[2] = 0;
        time[1] = static_cast<int16_t>(time[1] + 1);
    }
    if (time[1] > 23) {
        time[1] = 0;
        date[3] = static_cast<int16_t>(date[3] + 1);
    }
}

int HoverBody(double x, double y, double c, double s, const bool ticked[12], const double w[12],
              const double h[12], double sun_radius_px)
{
    for (int b = 1; b <= 11; ++b) {
        if (!ticked[b]) continue;
        if (std::fabs(c + BodyTable.screen_xyz[1][b] * s - x) <= w[b]
            && std::fabs(c - BodyTable.screen_xyz[2][b] * s - y) <= h[b])
            return b;
    }
    if (std::fabs(c - x) <= sun_radius_px && std::fabs(c - y) <= sun_radius_px) return 0;
    return -1;
}
