// Orbit geometry shared by the simulation and the views.
//
// Angles are degrees, except the result of Acos (radians). Vectors are in the
// program's frame: x toward ecliptic longitude 90°, y toward the north
// ecliptic pole, z toward the vernal equinox; distances in AU.
#pragma once

#include "core/constants.h"

// Reduces an angle by 360 times its quotient by 360 truncated toward zero
// (so −360 < result < 360, keeping the sign).
double ReduceTrunc360(double deg);

// The mean-anomaly rule: the mean anomaly (degrees, not reduced) at Julian
// Day jd of a body whose mean anomaly is M0_deg at epoch_jd and whose period
// is period_ratio times the Earth's (YEAR_DAYS days).
inline double MeanAnomalyDeg(double M0_deg, double period_ratio, double epoch_jd, double jd)
{
    return M0_deg + 360.0 / (YEAR_DAYS * period_ratio) * (jd - epoch_jd);
}

// The mean motion of that rule, radians per day.
inline double MeanMotionRad(double period_ratio) { return TWO_PI / (YEAR_DAYS * period_ratio); }

// Kepler's equation E − e·sin E = M by Newton's step, exactly 30 iterations
// from E = 90 (0 <= M <= 180) or 270. M in degrees, by reference: a negative
// M gets 360 added in the caller's variable. 0 <= e < 1. Returns E, degrees.
double M2E_set(double &M, double e);

// Sines and cosines of one orbit's turns, with its ellipse sizes, so that
// many places on the same orbit cost no further trigonometry.
struct OrbitTurns {
    double a, b, ae;  // semi-major axis a, semi-minor axis a·√(1 − e²), focus offset a·e; AU
    double sw, cw;    // argument of perihelion ω
    double si, ci;    // inclination ι
    double sn, cn;    // longitude of the ascending node Ω
};

// The turns of an orbit with inclination i, node Ω and argument of
// perihelion ω (degrees), eccentricity e and semi-major axis a (AU).
OrbitTurns OrbitTurnsFor(double i, double node, double peri_arg, double e, double a);

// The one computation of a place on an orbit: for eccentric anomaly E
// (degrees), plane = (a cos E − ae, b sin E, 0) in the orbit plane, then
// stage[0] with the perihelion along +z; stage[1] after ω about y;
// stage[2] after ι about z (the line of nodes); stage[3] after Ω about y,
// the heliocentric position. Each stage is {x, y, z} in AU.
void OrbitStages(const OrbitTurns &o, double E_deg, double plane[3], double stage[4][3]);

// Stage 3 of OrbitStages alone: the heliocentric position {x, y, z}, AU.
void OrbitPosition(const OrbitTurns &o, double E_deg, double helio[3]);

// Heliocentric position (AU, program frame) of a body with inclination i,
// node Ω and argument of perihelion ω (degrees), eccentricity e, semi-major
// axis a (AU), at eccentric anomaly E (degrees): OrbitPosition of those
// elements' turns.
void OrbitSet(double i, double node, double peri_arg, double e, double a, double E, double &x, double &y, double &z);

// Latitude (−90..90, above the x–z plane toward +y) and longitude
// (−180 < lon <= 180, from +z toward +x) of a vector, degrees.
void LAT_LON_3D(double x, double y, double z, double &lat, double &lon);

// Arc cosine in radians, 0..π; values above 1 give 0, below −1 give π.
double Acos(const double &x);

// The orbital elements that place a body on its orbit at any instant.
struct OrbitElements {
    double a_au = 0;              // semi-major axis, AU
    double e = 0;                 // eccentricity, 0 <= e < 1
    double i_deg = 0;             // inclination
    double node_deg = 0;          // Ω, longitude of the ascending node
    double peri_arg_deg = 0;      // ω, argument of perihelion
    double mean_anomaly_deg = 0;  // M at epoch_jd
    double epoch_jd = 0;          // Julian Day of that mean anomaly
    double period_ratio = 0;      // orbital period / Earth's period
};

// Heliocentric position (AU, program frame) of a body with elements el at
// Julian Day jd: the mean-anomaly rule, Kepler's equation, then the orbit's
// turns (OrbitPosition below); a = 0 (the Sun) stays at the origin.
// Returns the eccentric anomaly used, degrees (0 for the Sun). No state is
// read or written. core/position.h says which bodies and years it serves.
double PositionAt(const OrbitElements &el, double jd, double helio[3]);

// The turns of el's orbit (OrbitTurnsFor of its i, Ω, ω, e and a).
OrbitTurns OrbitTurnsFor(const OrbitElements &el);

// PositionAt with el's turns made once beforehand (OrbitTurnsFor(el)): the
// same place to the last bit, without turning the orbit again at every
// instant, for searches that ask one orbit for many instants.
double PositionAt(const OrbitElements &el, const OrbitTurns &turns, double jd, double helio[3]);
