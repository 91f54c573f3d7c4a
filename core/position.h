// Where body k stands at an instant: the one question every window, the
// forecast and the table ask, answered by the model the caller names.
//
// Frame: heliocentric, the program's axes — x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox (ecliptic
// and equinox of J2000). Units: AU. Instants: Julian Days, Universal Time.
// Bodies: 0 the Sun (always at the origin), 1..8 the planets, 9..11 the
// user slots (a slot that holds no elements stands at the origin).
//
// Models:
// - Elements (the default): each body's fixed orbital elements, the
//   mean-anomaly rule, Kepler's equation and the orbit's turns (PositionAt,
//   core/orbit.h; the outlines and the run's positions use the same turns).
//   It answers for every instant a run may show (years 1 to 5000). The
//   planets' elements are mean elements of 2010-07-23 without rates: from
//   1950 to 2050 the directions seen from the Sun are off by at most 0.01°
//   (the Earth) to 1.25° (Mercury) and the distances by at most 0.0001 AU
//   (Venus, the Earth) to 0.063 AU (Neptune); the errors grow with the
//   distance in time from 2010. A user slot is as good as its elements,
//   best near their epoch.
// - Precise (on request): see core/ephemeris.h for its years and accuracy;
//   where it has no answer the elements answer instead.
//
// The models and each body's elements (ElementsOf) are declared in
// core/bodyelements.h, below the precise ephemeris that also reads them.
// The model is a value the caller holds (the run keeps its own,
// RunModel::ephemeris; a finder search carries its own): nothing here reads
// a switch of its own.
#pragma once

#include "core/bodyelements.h"

// Heliocentric position of body k at Julian Day jd (UT) by the model given.
void BodyPositionAt(Ephemeris model, int k, double jd, double helio[3]);
