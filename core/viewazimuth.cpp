#include "core/viewazimuth.h"

#include "core/orbit.h"
#include "core/state.h"

#include <cmath>

namespace {

double Deg(double rad) { return rad * 180 / PI; }

}  // namespace

void viewazimuthset(const double viewer[3], const double target[3], const double motion[3], double &view_angle_deg,
                    double &view_azimuth_deg)
{
    // Line of sight, unit vector (zero when the two bodies coincide).
    double e[3] = {target[0] - viewer[0], target[1] - viewer[1], target[2] - viewer[2]};
    const double dl = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    for (double &c : e) c = dl == 0 ? 0 : c / dl;
    // Direction of motion, unit vector (zero when the observer stands still).
    double v[3] = {motion[0], motion[1], motion[2]};
    const double vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double &c : v) c = vl == 0 ? 0 : c / vl;

    const double dot = v[0] * e[0] + v[1] * e[1] + v[2] * e[2];
    view_angle_deg = Deg(Acos(dot));
    if (!(view_angle_deg >= 0 && view_angle_deg <= 90)) return;  // behind: azimuth kept

    // Yaw from the motion's x and z: 180 − atan2(v_x, v_z) in (−180, 180].
    const double vx = v[0], vy = v[1], vz = v[2];
    const double rho = std::sqrt(vx * vx + vz * vz);
    double a;
    if (vx >= 0 && vz >= 0) {
        if (rho == 0) {
            a = 0;
        } else {
            const double c = vx / rho;
            a = Deg(Acos(c)) + 90;
        }
    } else if (vx >= 0) {
        const double c = std::fabs(vz) / rho;
        a = Deg(Acos(c));
    } else if (vz >= 0) {
        const double c = std::fabs(vx) / rho;
        a = -(Deg(Acos(c)) + 90);
    } else {
        const double c = std::fabs(vz) / rho;
        a = -Deg(Acos(c));
    }
    const double ar = a * PI / 180;

    // Pitch from the motion turned by the yaw: −atan2(v_y, sqrt(v_x² + v_z²)).
    const double yp = vy, zp = vz * std::cos(ar) - vx * std::sin(ar);
    const double r = std::sqrt(yp * yp + zp * zp);
    double b;
    if (yp >= 0 && zp >= 0) {
        if (r == 0) {
            b = 0;
        } else {
            const double c = yp / r;
            b = -(Deg(Acos(c)) + 90);
        }
    } else if (yp >= 0) {
        const double c = std::fabs(zp) / r;
        b = -Deg(Acos(c));
    } else if (zp >= 0) {
        const double c = std::fabs(yp) / r;
        b = Deg(Acos(c)) + 90;
    } else {
        const double c = std::fabs(zp) / r;
        b = Deg(Acos(c));
    }
    const double br = b * PI / 180;

    // Turn the line of sight: the motion goes to (0, 0, −1), north to the top.
    const double x1 = e[2] * std::sin(ar) + e[0] * std::cos(ar);
    const double y1 = e[1];
    const double z1 = e[2] * std::cos(ar) - e[0] * std::sin(ar);
    const double y2 = y1 * std::cos(br) - z1 * std::sin(br);

    double sigma = std::sqrt(x1 * x1 + y2 * y2);
    if (sigma < 1e-12) sigma = 0;
    if (sigma == 0) {
        view_azimuth_deg = 0;
        return;
    }
    const double c = x1 / sigma;
    double az = Deg(Acos(c));
    if (y2 < 0) az = 360 - az;
    // y2 a hair below zero with x1/σ rounding to 1 gives 360 itself, which
    // is the same direction as 0.
    if (az >= 360) az = 0;
    view_azimuth_deg = az;
}
