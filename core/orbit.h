// Orbit geometry shared by the simulation and the views.
//
// Angles are degrees, except the result of Acos (radians). Vectors are in the
// program's frame: x toward ecliptic longitude 90°, y toward the north
// ecliptic pole, z toward the vernal equinox; distances in AU.
#pragma once

// Kepler's equation E − e·sin E = M by Newton's step, exactly 30 iterations
// from E = 90 (0 <= M <= 180) or 270. M in degrees, by reference: a negative
// M gets 360 added in the caller's variable. 0 <= e < 1. Returns E, degrees.
double M2E_set(double &M, double e);

// Heliocentric position (AU, program frame) of a body with inclination i,
// node Ω and argument of perihelion ω (degrees), eccentricity e, semi-major
// axis a (AU), at eccentric anomaly E (degrees): stage 0 in the orbit plane
// with perihelion on +z, then turns by ω about y, i about z, Ω about y.
void OrbitSet(double i, double node, double peri_arg, double e, double a, double E, double &x,
              double &y, double &z);

// Latitude (−90..90, above the x–z plane toward +y) and longitude
// (−180 < lon <= 180, from +z toward +x) of a vector, degrees.
void LAT_LON_3D(double x, double y, double z, double &lat, double &lon);

// Arc cosine in radians, 0..π; values above 1 give 0, below −1 give π.
double Acos(const double &x);
