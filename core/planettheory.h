// The planets by ERFA's theories, on Terrestrial Time: what the precise
// ephemeris shows (core/ephemeris.h) and what pulls the small bodies it
// integrates (core/smallbodies.h).
//
// Frame of every vector: heliocentric, the program's axes — x toward
// ecliptic longitude 90°, y toward the north ecliptic pole, z toward the
// vernal equinox (mean ecliptic and equinox of J2000). Units: AU and AU per
// day. ERFA gives its vectors on the mean equator and equinox of J2000; a
// turn about the equinox by the J2000 obliquity brings them onto the
// ecliptic.
#pragma once

#include "core/constants.h"

// The first and last Terrestrial Time Julian Days the planets are given
// for: J2000 ∓ 365,250 days (0999-12-24 to 3000-01-08).
constexpr double PRECISE_FIRST_TT = J2000_JD - 365250.0;
constexpr double PRECISE_LAST_TT = J2000_JD + 365250.0;

// Planet k (1..8) at Terrestrial Time Julian Day jd_tt: heliocentric
// position (AU) and, when vel is given, velocity (AU/day). false for k
// outside 1..8 or an instant outside the years above.
bool PrecisePlanetTT(int k, double jd_tt, double pos[3], double vel[3] = nullptr);

// The same theory for planet k (1..8) at any instant, without the check of
// the years: what a table fitted over a stretch that reaches just past
// either end of the years evaluates there.
void PlanetTheoryTT(int k, double jd_tt, double pos[3], double vel[3]);

// The same for the Earth–Moon barycentre in place of the Earth (k = 3):
// what pulls a small body passing the Earth. Any year; outside 1000–3000
// the theory degrades slowly.
void PerturberTT(int k, double jd_tt, double pos[3], double vel[3]);

// A vector on the mean equator and equinox of J2000 (ERFA's frame) turned
// into the program's axes on the J2000 ecliptic.
void EquatorialToProgram(const double eq[3], double out[3]);
