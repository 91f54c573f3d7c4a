#include "core/planettheory.h"

#include "core/constants.h"

#include <erfa.h>

#include <cmath>

namespace {

const double kCosObl = std::cos(J2000_OBLIQUITY_RAD);
const double kSinObl = std::sin(J2000_OBLIQUITY_RAD);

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
        eraEpv00(J2000_JD, jd_tt - J2000_JD, pv, pvb);
    } else if (eraPlan94(J2000_JD, jd_tt - J2000_JD, k, pv) != 0) {
        return false;
    }
    StoreProgram(pv, pos, vel);
    return true;
}

void PlanetTheoryTT(int k, double jd_tt, double pos[3], double vel[3])
{
    double pv[2][3];
    if (k == 3) {
        double pvb[2][3];
        eraEpv00(J2000_JD, jd_tt - J2000_JD, pv, pvb);
    } else {
        // Past the years the theory still answers (with a warning status).
        eraPlan94(J2000_JD, jd_tt - J2000_JD, k, pv);
    }
    StoreProgram(pv, pos, vel);
}

void PerturberTT(int k, double jd_tt, double pos[3], double vel[3])
{
    double pv[2][3];
    eraPlan94(J2000_JD, jd_tt - J2000_JD, k, pv);
    StoreProgram(pv, pos, vel);
}
