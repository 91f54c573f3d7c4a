// The precise ephemeris, used when the user asks for it (core/position.h
// switches between it and the orbital elements).
//
// Frame of every vector: heliocentric, the program's axes — x toward
// ecliptic longitude 90°, y toward the north ecliptic pole, z toward the
// vernal equinox (mean ecliptic and equinox of J2000). Units: AU and AU per
// day. The program's instants are Universal Time; the ephemerides run on
// Terrestrial Time, reached through ΔT (core/deltat.h).
//
// Planets (1..8, core/planettheory.h): ERFA's eraPlan94 (Simon et al. 1994 mean elements with
// periodic terms) for Mercury, Venus and Mars to Neptune; the Earth's
// centre from eraEpv00 (heliocentric, the Earth itself rather than the
// Earth–Moon barycentre). ERFA gives them on the mean equator and equinox
// of J2000; a turn about the equinox by the J2000 obliquity (84381.406″)
// brings them onto the J2000 ecliptic. Valid from 0999-12-24 to 3000-01-08 (one
// Julian millennium either side of J2000, TT); against an independent ephemeris
// the directions seen from the Sun agree within about 2′ over those years
// (Saturn and Uranus the largest, Mercury within a few arcseconds of
// plan94's own theory), and the distances within a few parts in 10⁴.
// Outside those years there is no answer and the elements answer instead.
//
// Small bodies (user slots 9..11): integrated from their elements under
// the Sun and the eight planets (core/smallbodies.h). A slot whose
// trajectory is not yet computed for the instant asked has no answer here.
#pragma once

#include "core/bodyelements.h"
#include "core/planettheory.h"

#include <QString>

// Whether the precise ephemeris covers the instant jd (Julian Day, UT).
bool PreciseCovers(double jd_ut);
// The first and the last instant (Julian Day, UT) it covers: Terrestrial
// Time J2000 ∓ 365,250 days, 0999-12-24 and 3000-01-08 (ΔT apart from the
// TT instants). Beyond them the elements answer: the positions jump there.
double PreciseFirstJd();
double PreciseLastJd();

// Heliocentric position (AU) of body k at Julian Day jd (UT) by the precise
// ephemeris; false when it has no answer for that body and instant, and
// the caller uses the elements.
bool PrecisePositionAt(int k, double jd, double helio[3]);

// What the date line adds after the instant jd (UT) to say which model
// places the bodies: nothing for the elements, "精密計算" for the precise
// ephemeris, and a note when the instant lies outside its years.
QString EphemerisNote(Ephemeris model, double jd_ut, const bool shown[12] = nullptr);

// Run start with the precise ephemeris: the shown user slots (shown[9..11])
// are integrated in the background from their elements over the forecast's
// 100 years from start_jd (UT). Returns at once.
void PrepareRunSmallBodies(const bool shown[12], double start_jd);

// The outline of body k (1..11) at Julian Day jd (UT) by the precise
// ephemeris: its osculating orbit about the Sun at that instant (the
// ellipse it would follow from there under the Sun alone; for the Earth,
// that of the Earth–Moon barycentre), as the turns and eccentricity the
// outline is drawn with, and the mean anomaly (degrees) at jd. false when
// model is the elements or the precise ephemeris has no answer;
// the outline then comes from the elements.
bool PreciseOutline(Ephemeris model, int k, double jd, OrbitTurns &turns, double &e, double &mean_deg);

// Whether every shown user slot (shown[9..11]) that holds elements has its
// integrated path stored for jd (UT), so that the precise ephemeris answers
// for it without the elements. Does not wait.
bool PreciseSlotsReady(const bool shown[12], double jd);
