// The precise ephemeris, used when the user asks for it.
#pragma once

// Heliocentric position (program frame, AU; see core/position.h) of body k
// at Julian Day jd (UT) by the precise ephemeris; false when it has no
// answer for that body and instant, and the caller uses the elements.
bool PrecisePositionAt(int k, double jd, double helio[3]);
