// The bodies of the body table as orbits: each body's orbital elements,
// and the models that can place them (core/position.h places a body by the
// model its caller names).
#pragma once

#include "core/orbit.h"

// The model that places the bodies: the elements (each body's fixed
// orbital elements) or the precise ephemeris (core/ephemeris.h).
enum class Ephemeris { Elements, Precise };

// The elements of BodyTable body k (1..11): a planet's epoch is
// PLANET_EPOCH_JD, a user slot's its own. k = 0 (the Sun) gives a = 0.
OrbitElements ElementsOf(int k);
