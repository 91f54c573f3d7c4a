// ΔT = TT − UT: how far Terrestrial Time, the time the ephemerides run on,
// is ahead of Universal Time, the time of the program's instants.
//
// Model: the polynomial expressions of Espenak and Meeus (NASA's "Five
// Millennium Canon of Solar Eclipses", 2006), piecewise in the decimal
// year, with their long-term parabola −20 + 32·u² (u in centuries from
// 1820) before −500 and after 2150. They give 1,574 s in 1000, 64 s in
// 2000 and 4,436 s in 3000; their uncertainty grows away from the present
// (some minutes at 1000 and 3000), which moves Mercury by under an
// arcminute.
#pragma once

// ΔT in seconds at Julian Day jd (UT).
double DeltaTSeconds(double jd_ut);

// The Terrestrial Time Julian Day of the Universal Time Julian Day jd_ut.
double TerrestrialJd(double jd_ut);
