// The fixed stars of the sky view: the star table file, sidereal time, the
// altitude and azimuth of a star above a place, and the placement of stars
// on the sky chart.
//
// Star positions are J2000 right ascension and declination; precession and
// nutation since 2000 are ignored (precession turns the sky by about 0.014°
// a year, 0.36° by 2026), and so are refraction and aberration. With the
// precise ephemeris the chart takes the equator and equinox of date and the
// apparent sidereal time instead (core/skydate.h), and the bodies follow. The equatorial frame used here has x
// toward right ascension 0, y toward 90° and z toward the north celestial
// pole.
#pragma once

#include "core/rotation.h"

#include <QString>
#include <vector>

struct CatalogueStar {
    Vec3 dir;        // unit vector, equatorial frame
    double mag = 0;  // visual magnitude
};

struct StarSegment {
    Vec3 a, b;  // end points, unit vectors, equatorial frame
};

struct StarCatalogue {
    std::vector<CatalogueStar> stars;
    std::vector<StarSegment> lines;
};

// Unit vector of a right ascension and declination (degrees).
Vec3 EquatorialUnit(double ra_deg, double dec_deg);

// Reads a star table: records "S,ra,dec,mag" and "L,ra1,dec1,ra2,dec2"
// (degrees), lines starting with '#' ignored. A record that does not read
// as numbers is skipped. False when the file cannot be opened.
bool ReadStarCatalogue(const QString &path, StarCatalogue &out);

// The star table of the sky view, read once from "stars.csv" in the working
// folder; empty when that file is missing.
const StarCatalogue &SkyStars();

// Greenwich mean sidereal time in degrees, 0 <= value < 360, at Julian Day
// jd (UT).
double GreenwichSiderealDeg(double jd);

// Altitude and azimuth (degrees; azimuth from north through east,
// 0 <= value < 360) of a direction given by right ascension and declination
// above a place at latitude lat_deg (north positive) and longitude lon_deg
// (east positive) at Julian Day jd.
void HorizonCoords(double ra_deg, double dec_deg, double lat_deg, double lon_deg, double jd, double &alt_deg,
                   double &az_deg);

// The mapping of directions onto the sky chart of one tick.
//
// The chart is the zenith chart of the sky view: its centre is the zenith
// direction `zenith` of the place (heliocentric ecliptic frame, as the chart
// uses it), and the chart's own turns (ZenithTurns) lay the sky on it. The
// local north on the chart is the horizon direction toward the body's spin
// axis `pole` (same frame). A star's altitude and azimuth, from the place's
// latitude, longitude and the sidereal time, are laid out about that zenith
// and that north, so stars, compass points and bodies share one chart.
// With of_date (the precise ephemeris places the bodies) the sky is that of
// the date (core/skydate.h); otherwise that of J2000.
struct StarChart {
    double m[3][3];         // equatorial unit vector → chart coordinates
    double half_width = 0;  // chart radius in pixels (width / 2)
    double cx = 0, cy = 0;  // chart centre in pixels
    Vec3 north, east, up;   // local horizon axes, heliocentric ecliptic frame
    double turn[3][3];      // heliocentric ecliptic frame → chart coordinates

    // Pixel position of an equatorial unit vector; false (x, y untouched)
    // when it is below the horizon.
    bool Place(const Vec3 &dir, double &x, double &y) const;
    // Pixel position of the horizon point at azimuth az_deg (from north
    // through east) drawn at radius_px from the centre.
    void HorizonPoint(double az_deg, double radius_px, double &x, double &y) const;
};

StarChart MakeStarChart(const Vec3 &zenith, const Vec3 &pole, double lat_deg, double lon_deg, double jd, double width,
                        double height, bool of_date = false);

// Dot radius in pixels of a star of the given magnitude: brighter stars are
// larger; stars from about magnitude 4 on are one pixel.
double StarDotRadius(double mag);
