// The sky chart of the sky view: where a target stands above a place on
// Earth, on a circular chart with the zenith at the centre and the horizon
// on the rim.
//
// Vectors are in the heliocentric frame (x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox); positions
// in AU; angles in degrees.
#pragma once

#include "core/rotation.h"

// The turns that carry a zenith direction n (unit vector) to (0, 0, −1) with
// the north ecliptic pole toward the top of the chart: the yaw
// a = 180 − atan2(n_x, n_z) brought into (−180, 180] (0 when n_x = n_z = 0)
// and the pitch b = −atan2(n_y, sqrt(n_x² + n_z²)).
void ZenithTurns(const Vec3 &n, double &yaw_deg, double &pitch_deg);

struct SkyPosition {
    bool visible = false;    // above the horizon: zenith angle within 0..90
    double zenith_deg = 0;   // angle between the zenith and the target
    double azimuth_deg = 0;  // 0 <= value < 360, counter-clockwise from the right
    double x = 0, y = 0;     // chart position, pixels (y down)
};

// Position on the chart of a target at heliocentric position target_au seen
// from a place at place_au whose zenith direction is the unit vector n, for
// a chart of inner size width × height pixels: r = (width/2)·sin z,
// X = width/2 + r·cos A, Y = height/2 − r·sin A. A target at the place
// itself (zero distance) has no direction and is not visible.
SkyPosition SkyChartPosition(const Vec3 &n, const Vec3 &place_au, const Vec3 &target_au, double width, double height);
