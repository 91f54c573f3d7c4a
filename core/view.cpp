/*
 * Implements the view geometry on top of the shared BodyTable, whose row 0 is the Sun, 1..8 the
 * planets and 9..11 the user slots. Turns are computed once per body or view (OrbitTurnsOf,
 * ViewTurnsOf) and then passed to BodyStages or view_transform for each sample.
 * PlanetStartAnomalies and TickAnomalies write anomalies into BodyTable. HoverBody reads rows 1
 * and 2 of BodyTable.screen_xyz.
 */
#include "core/view.h"

#include "core/orbit.h"
#include "core/state.h"

#include <cmath>

OrbitTurns OrbitTurnsOf(int k)
{
    return OrbitTurnsFor(BodyTable.inclination_deg[k], BodyTable.node_deg[k], BodyTable.peri_arg_deg[k],
                         BodyTable.eccentricity[k], BodyTable.semi_major_au[k]);
}

ViewTurns ViewTurnsOf(double tilt_deg, double y_rotate_deg)
{
    const double rad = PI / 180;
    return {std::sin(tilt_deg * rad), std::cos(tilt_deg * rad), std::sin(y_rotate_deg * rad),
            std::cos(y_rotate_deg * rad)};
}

void view_transform(const ViewTurns &v, const double h[3], double out[3])
{
    // Stage 4: tilt about x.
    const double x4 = h[0];
    // Rotation by τ about x, in which x stays fixed: with τ = 90°, the point (0, 1, 0) goes to (0,
    // 0, 1), toward the viewer.
    const double y4 = h[1] * v.ct - h[2] * v.st;
    const double z4 = h[1] * v.st + h[2] * v.ct;
    // Stage 5: rotation about the picture's vertical.
    out[0] = z4 * v.sp + x4 * v.cp;
    out[1] = y4;
    out[2] = z4 * v.cp - x4 * v.sp;
}

void BodyStages(const OrbitTurns &o, const ViewTurns &v, double E_deg, double plane[3], double stage[6][3])
{
    OrbitStages(o, E_deg, plane, stage);
    // Repeats the tilt of view_transform so that stage 4 is kept. Stage 5 is then computed again
    // from stage 3, not from stage 4.
    const double x4 = stage[3][0];
    const double y4 = stage[3][1] * v.ct - stage[3][2] * v.st;
    const double z4 = stage[3][1] * v.st + stage[3][2] * v.ct;
    stage[4][0] = x4;
    stage[4][1] = y4;
    stage[4][2] = z4;
    view_transform(v, stage[3], stage[5]);
}

bool behind_sun(double x5, double y5, double z5, double s, double sun_radius_px)
{
    // Example: with s = 100 and a 10 px Sun, a point at x5 = 0.05 AU, y5 = 0, z5 = −1 lies 5 px
    // from the centre and behind it, so it is hidden.
    return z5 * s < 0 && std::fabs(x5 * s) < sun_radius_px && std::fabs(y5 * s) < sun_radius_px;
}

int OutermostPlanet(const bool ticked[12])
{
    // Counting down finds the outermost planet first; index 0 and slots 9..11 are never read.
    for (int i = 8; i >= 1; --i)
        if (ticked[i]) return i;
    return 0;
}

double AutoScale(double trace_center_px, int outermost)
{
    // Example: a centre of 300 px, a = 10 and an offset of 0.5 give (300 − 50) / 10.5 ≈ 23.8 px
    // per AU.
    return (trace_center_px - 50) / (BodyTable.semi_major_au[outermost] + BodyTable.focus_offset_au[outermost]);
}

int ScaleBarValue(double scale)
{
    if (!(scale >= SCALE_MIN)) return static_cast<int>(SCALE_MIN);  // also NaN
    if (scale >= SCALE_MAX) return static_cast<int>(SCALE_MAX);
    // For example, 23.8 gives 24 and 2.5 gives 2.
    return static_cast<int>(std::nearbyint(scale));
}

void PlanetStartAnomalies(double start_jd)
{
    for (int i = 1; i <= 8; ++i) BodyTable.mean_anomaly_start_deg[i] = MeanAnomalyAt(i, start_jd);
    for (int i = 1; i <= 8; ++i)
        BodyTable.ecc_anomaly_start[i] = M2E_set(BodyTable.mean_anomaly_start_deg[i], BodyTable.eccentricity[i]);
}

void TickAnomalies(double jd, const bool slot_ticked[12])
{
    for (int i = 1; i <= 8; ++i) BodyTable.mean_anomaly_deg[i] = MeanAnomalyAt(i, jd);
    // Unticked slots keep their previous mean and eccentric anomalies.
    for (int i = 9; i <= 11; ++i)
        if (slot_ticked[i]) BodyTable.mean_anomaly_deg[i] = MeanAnomalyAt(i, jd);
    for (int i = 1; i <= 8; ++i)
        BodyTable.ecc_anomaly[i] = M2E_set(BodyTable.mean_anomaly_deg[i], BodyTable.eccentricity[i]);
    for (int i = 9; i <= 11; ++i)
        if (slot_ticked[i])
            BodyTable.ecc_anomaly[i] = M2E_set(BodyTable.mean_anomaly_deg[i], BodyTable.eccentricity[i]);
}

double TicksPerDay(int mode, int interval_ms)
{
    // Example: mode 3 at 1000 ms gives 60 ticks per day; mode 5 at 40 ms gives 0.1 / 0.04 = 2.5.
    static const double secondsPerDay[7] = {0, 1, 5, 60, 300, 0.1, 0.01};
    if (mode <= 0 || mode > 6) return 0;
    return secondsPerDay[mode] / (interval_ms / 1000.0);
}

// Any other value, including modes outside 0..6, gets 1000.
int TraceIntervalMs(int mode) { return mode >= 5 && mode <= 6 ? 40 : 1000; }

void AddOneSecond(int16_t date[4], int16_t time[4])
{
    time[3] = static_cast<int16_t>(time[3] + 1);
    // The carries run seconds, then minutes, then hours, so 23:59:59 becomes 00:00:00 with date[3]
    // raised by one. Element 0 of each array is never touched.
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

int HoverBody(double x, double y, double c, double s, const bool ticked[12], const double w[12], const double h[12],
              double sun_radius_px)
{
    // When markers overlap, the lowest-numbered body wins, and any body wins over the Sun.
    for (int b = 1; b <= 11; ++b) {
        if (!ticked[b]) continue;
        if (std::fabs(c + BodyTable.screen_xyz[1][b] * s - x) <= w[b] &&
            std::fabs(c - BodyTable.screen_xyz[2][b] * s - y) <= h[b])
            return b;
    }
    // The Sun is a square of ±sun_radius_px around the picture centre.
    if (std::fabs(c - x) <= sun_radius_px && std::fabs(c - y) <= sun_radius_px) return 0;
    return -1;
}
