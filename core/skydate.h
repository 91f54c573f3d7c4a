// The sky of date for the sky view with the precise ephemeris: stars and
// bodies are carried from J2000 to the true equator and equinox of the
// instant (IAU 2006/2000A precession–nutation, ERFA's eraPnm06a) and turned
// to the place's horizon by the same Greenwich apparent sidereal time
// (eraGst06, the IAU 2006/2000A rule, from the same matrix). Universal Time
// stands in for UT1 (under a second apart since 1972; the elements of
// earlier centuries have no better one), Terrestrial Time comes through ΔT.
//
// Equatorial frame: x toward right ascension 0, y toward 90°, z toward the
// north celestial pole. Heliocentric vectors: the program's axes (x toward
// ecliptic longitude 90°, y toward the north ecliptic pole, z toward the
// vernal equinox, J2000), AU. Angles in degrees.
#pragma once

#include "core/rotation.h"
#include "core/sky.h"

struct StarChart;

// The turn of the instant jd (UT): rows[r] · (J2000 equatorial vector) is
// the vector on the true equator and equinox of date, and gast_deg the
// Greenwich apparent sidereal time (0 <= value < 360).
struct SkyOfDate {
    double rows[3][3];
    double gast_deg = 0;
};
SkyOfDate SkyOfDateAt(double jd);

// A heliocentric program-frame vector turned to the J2000 equatorial frame.
Vec3 ProgramToEquatorial(const Vec3 &v);

// Where a body at heliocentric target_au stands on the chart, seen from the
// Earth's centre at earth_au (the program's frame, AU): its direction turned
// onto the chart as the stars are (the chart of the precise ephemeris).
// Parallax of the place on the Earth's surface is left out (under 9″ for
// the planets, the Sun included).
SkyPosition ChartPositionOfBody(const StarChart &chart, const Vec3 &earth_au, const Vec3 &target_au);
