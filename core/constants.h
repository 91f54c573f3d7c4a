// The numbers every computation shares, each written once.
#pragma once

#include <cmath>

constexpr double PI = M_PI;                 // π (the C library's, = 4·atan(1))
constexpr double TWO_PI = 2 * M_PI;         // a full turn, radians
constexpr double YEAR_DAYS = 365.256363;    // sidereal year, days (mean-motion rule)
constexpr double MINUTE_DAYS = 1.0 / 1440;  // a minute, days: the closest approaches are located to a quarter of it

// J2000.0: the epoch of the ecliptic and equinox every vector is given on,
// as a Julian Day (Terrestrial Time for the ephemerides).
constexpr double J2000_JD = 2451545.0;

// The obliquity of the ecliptic at J2000, 84381.406″ (the IAU 2006 value),
// radians: the turn between ERFA's J2000 equator and the program's ecliptic.
constexpr double J2000_OBLIQUITY_RAD = 84381.406 / 3600.0 * M_PI / 180.0;
