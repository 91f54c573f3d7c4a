#include "core/planettheory.h"

#include <erfa.h>

#include <cmath>

namespace {

const double kJ2000 = 2451545.0;  // J2000.0, TT Julian Day

// The J2000 obliquity of the ecliptic, 84381.406″ (the IAU 2006 value).
const double kObliquity = 84381.406 / 3600.0 * M_PI / 180.0;
const double kCosObl = std::cos(kObliquity);
const double kSinObl = std::sin(kObliquity);

void StoreProgram(const double pv[2][3], double pos[3], double vel[3])
{
    EquatorialToProgram(pv[0], pos);
    if (vel) EquatorialToProgram(pv[1], vel);
}

}  // namespace

void EquatorialToProgram(const double eq[3], double out[3])
{
    // Equatorial X (equinox), Y, Z (north celestial pole) to ecliptic
    // X, Y, Z (north ecliptic pole): a turn by the obliquity about X.
    const double xe = eq[0];
    const double ye = kCosObl * eq[1] + kSinObl * eq[2];
    const double ze = -kSinObl * eq[1] + kCosObl * eq[2];
    // The program's axes: x toward longitude 90°, y to the pole, z to the equinox.
    out[0] = ye;
    out[1] = ze;
    out[2] = xe;
}

bool PrecisePlanetTT(int k, double jd_tt, double pos[3], double vel[3])
{
    if (k < 1 || k > 8 || !(jd_tt >= PRECISE_FIRST_TT && jd_tt <= PRECISE_LAST_TT)) return false;
    double pv[2][3];
    if (k == 3) {
        double pvb[2][3];
        eraEpv00(kJ2000, jd_tt - kJ2000, pv, pvb);
    } else if (eraPlan94(kJ2000, jd_tt - kJ2000, k, pv) != 0) {
        return false;
    }
    StoreProgram(pv, pos, vel);
    return true;
}

void PerturberTT(int k, double jd_tt, double pos[3], double vel[3])
{
    double pv[2][3];
    eraPlan94(kJ2000, jd_tt - kJ2000, k, pv);
    StoreProgram(pv, pos, vel);
}
