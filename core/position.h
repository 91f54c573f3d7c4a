// Where body k stands at an instant: the one question every window, the
// forecast and the table ask, answered by the model in use.
//
// Frame: heliocentric, the program's axes — x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox (ecliptic
// and equinox of J2000). Units: AU. Instants: Julian Days, Universal Time.
// Bodies: 0 the Sun (always at the origin), 1..8 the planets, 9..11 the
// user slots (a slot that holds no elements stands at the origin).
//
// Models:
// - Elements (the default): each body's fixed orbital elements, the
//   mean-anomaly rule and Kepler's equation. Valid for every year a run may
//   show; near the present the planets are good to a few arcminutes, a few
//   degrees centuries away, and small bodies drift from the truth away
//   from their elements' epoch.
// - Precise (on request): see core/ephemeris.h for its years and accuracy;
//   where it has no answer the elements answer instead.
#pragma once

enum class Ephemeris { Elements, Precise };

// The model in use; Elements unless the user asks for the precise one.
Ephemeris EphemerisInUse();
void SetEphemerisInUse(Ephemeris model);

// Heliocentric position of body k at Julian Day jd (UT) by the model in use.
void BodyPositionAt(int k, double jd, double helio[3]);
