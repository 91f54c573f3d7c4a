/*
 * Turns a Universal Time Julian Day into ΔT in seconds by converting it to a decimal year and
 * evaluating the polynomial for the span that year falls in. The spans are tested in rising order,
 * so each test only needs its upper bound. TerrestrialJd adds that result, as days, to the same
 * Julian Day.
 */
#include "core/deltat.h"

#include "core/constants.h"

double DeltaTSeconds(double jd_ut)
{
    // The expressions take the decimal year; a Julian year from J2000 is
    // close enough for a quantity that changes by seconds a year.
    const double y = 2000.0 + (jd_ut - J2000_JD) / 365.25;
    // Beyond both ends the parabola alone is used; for y = 3000, u = 11.8 and −20 + 32·139.24
    // gives about 4436 s.
    if (y < -500 || y >= 2150) {
        const double u = (y - 1820) / 100;
        return -20 + 32 * u * u;
    }
    // This span and the next use u in centuries, from year 0 here and from 1000 below.
    if (y < 500) {
        const double u = y / 100;
        return 10583.6 +
            u * (-1014.41 + u * (33.78311 + u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
    }
    if (y < 1600) {
        const double u = (y - 1000) / 100;
        return 1574.2 +
            u * (-556.01 + u * (71.23472 + u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
    }
    if (y < 1700) {
        const double t = y - 1600;
        return 120 + t * (-0.9808 + t * (-0.01532 + t / 7129));
    }
    if (y < 1800) {
        const double t = y - 1700;
        return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000)));
    }
    if (y < 1860) {
        const double t = y - 1800;
        return 13.72 +
            t *
            (-0.332447 +
             t *
                 (0.0068612 +
                  t * (0.0041116 + t * (-0.00037436 + t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
    }
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174))));
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    // The spans from here on are centred away from their start: t runs from 1950 here although the
    // span begins at 1941.
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547));
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + t * (1.067 + t * (-1.0 / 260 - t / 718));
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    // For y = 2020, t = 20 and 62.92 + 20·(0.32217 + 20·0.005589) gives about 71.6 s.
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + t * (0.32217 + t * 0.005589);
    }
    // The term 0.5628·(2150 − y) vanishes at 2150, so this span meets the outer parabola there,
    // where both give about 328.5 s.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

// ΔT is divided by 86400 to turn seconds into days; 64 s adds about 0.00074 days.
double TerrestrialJd(double jd_ut) { return jd_ut + DeltaTSeconds(jd_ut) / 86400.0; }
