// Small bodies pulled by the planets: each user slot's body integrated from
// its elements under the gravity of the Sun and the eight planets.
//
// Frame of every vector: heliocentric, the program's axes (x toward
// ecliptic longitude 90°, y toward the north ecliptic pole, z toward the
// vernal equinox, J2000); AU and AU per day. Instants here are Terrestrial
// Time Julian Days (core/deltat.h turns the program's UT into TT); the
// elements' epoch is read as TT.
//
// The start: the two-body state at the elements' epoch, its position by the
// same rule as the elements model, its velocity from two-body motion with
// the Sun's GM (Gaussian constant k, mean motion k/a^1.5). The motion:
// Newton's gravity of the Sun and of Mercury … Neptune (the Earth–Moon
// barycentre for the Earth), the planets from the precise ephemeris
// (core/ephemeris.h), heliocentric equations with the planets' pull on the
// Sun. Integrator: Boost.Odeint's Dormand–Prince 5(4) with step control
// (tolerance 10⁻¹¹); every accepted step is stored, and a position between
// two stored states is the cubic Hermite curve through their positions and
// velocities.
//
// Not modelled: the non-gravitational forces of comets (the push of the
// gas they give off near the Sun), relativity, and the pull of other small
// bodies. A comet far from its elements' epoch therefore drifts from the
// real comet by its own outgassing (for 2P/Encke days per decade).
//
// The integration covers the years of the precise ephemeris (1000 to
// 3000). It is computed once per body and stored; it grows toward earlier
// or later instants when they are asked for. Stored trajectories are never
// changed once published, so any thread may read them.
#pragma once

#include "core/run.h"

#include <memory>
#include <vector>

// One small body's integrated path: states in time order.
class SmallBodyTrajectory {
public:
    struct Node {
        double t;     // TT Julian Day
        double x[6];  // position (AU), velocity (AU/day)
    };
    std::vector<Node> nodes;

    bool covers(double t) const { return !nodes.empty() && t >= nodes.front().t && t <= nodes.back().t; }
    // Position (and velocity, when given) at TT Julian Day t; false when
    // the stored path does not reach t.
    bool at(double t, double pos[3], double vel[3] = nullptr) const;
};

// The heliocentric state (AU, AU/day) of a body with elements el at their
// epoch, moving on its two-body orbit about the Sun.
void TwoBodyState(const OrbitElements &el, double pos[3], double vel[3]);

// The osculating orbit of a heliocentric state (AU, AU/day) under the Sun
// alone: semi-major axis, eccentricity, inclination, node, argument of
// perihelion (degrees, on the J2000 ecliptic as the elements model takes
// them) and the mean anomaly at epoch_jd, which is the caller's instant.
// false for a state on no closed orbit (e >= 1 or a zero vector).
bool OsculatingElements(const double pos[3], const double vel[3], double epoch_jd, OrbitElements &out);

// The stored trajectory for el, integrated or extended first so that it
// covers from_tt to to_tt (as far as the years of the precise ephemeris
// allow). May take a while; safe on any thread. nullptr when the elements'
// epoch lies outside those years or the elements hold no orbit.
std::shared_ptr<const SmallBodyTrajectory> SmallBodyTrajectoryFor(const OrbitElements &el, double from_tt,
                                                                  double to_tt);

// The same path integrated for the caller alone (from the elements' epoch
// over from_tt..to_tt, by the same integrator and planets): not stored, so
// a search over many bodies keeps none of them, and integrations on
// several threads run side by side. nullptr as above.
std::shared_ptr<const SmallBodyTrajectory> IntegratedSmallBodyPath(const OrbitElements &el, double from_tt,
                                                                   double to_tt);

// The position (and velocity) at TT Julian Day tt from the stored
// trajectory for el, without waiting: false when none covers tt yet, and
// the integration is then asked to grow there in the background.
bool SmallBodyPositionTT(const OrbitElements &el, double tt, double pos[3], double vel[3] = nullptr);

// Asks the background thread to integrate el over from_tt..to_tt; returns
// at once.
void PrepareSmallBody(const OrbitElements &el, double from_tt, double to_tt);

// Waits at most msecs until the background thread has nothing left to do
// (false if it still has).
bool WaitSmallBodiesIdle(int msecs);

// Forgets every stored trajectory (after waiting for the background
// thread): the next question integrates again.
void ForgetSmallBodies();
