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
// or later instants when they are asked for, and keeps no more than a
// window of years around them (SmallBodyLimits::keep_days), so a run that
// goes on for millennia holds steady memory. Stored trajectories are never
// changed once published, so any thread may read them.
//
// Bounds: an orbit that cannot be integrated sensibly — one that comes
// within SMALL_BODY_NEAREST_SUN_AU of the Sun's centre, that goes round in
// less than a day, or that is not (or stops being) bound to the Sun — and an
// integration that reaches one of the limits (steps tried, time, states
// stored) give no path: the body moves on its elements until the run ends,
// and SmallBodyRefused says why. Every integration checks at each step
// whether it was cancelled (CancelSmallBodies: the run ended, another
// started, or the program ends) and then stops at once, keeping nothing.
#pragma once

#include "core/orbit.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

// Three radii of the Sun (AU): a perihelion closer than this is a sungrazer
// whose path the model (point masses, no tides, no outgassing, no
// relativity) cannot follow, and whose steps would shrink without end.
constexpr double SMALL_BODY_NEAREST_SUN_AU = 3 * 0.00465047;

struct SmallBodyLimits {
    long max_steps = 20000000;        // steps tried by one integration request
    double max_seconds = 60;          // time taken by one integration request
    size_t max_nodes = 1000000;       // states stored for one body (56 bytes each)
    double keep_days = 250 * 365.25;  // span of a stored path
};
// The limits every integration from now on keeps (for the tests).
void SetSmallBodyLimits(const SmallBodyLimits &limits);
SmallBodyLimits SmallBodyLimitsInUse();

// Why a body has no precise path in this run.
enum class SmallBodyRefusal { None, NearSun, ShortPeriod, Hyperbolic, Diverged, Steps, Time, Memory };
// The reason in the words of the date line's note.
QString SmallBodyRefusalText(SmallBodyRefusal why);
// Whether the elements el were refused (and why) in this run.
SmallBodyRefusal SmallBodyRefused(const OrbitElements &el);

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
// allow; a span longer than keep_days is cut to its last keep_days). May
// take a while; safe on any thread. nullptr when the elements' epoch lies
// outside those years, the elements hold no orbit, the body is refused or
// the integration was cancelled.
std::shared_ptr<const SmallBodyTrajectory> SmallBodyTrajectoryFor(const OrbitElements &el, double from_tt,
                                                                  double to_tt);

// Whether the elements alone let el be integrated from its epoch: a closed
// orbit the integrator accepts, its epoch within the years of the precise
// ephemeris. Where they do not, IntegratedSmallBodyPath gives no path and
// the body moves on its elements.
bool SmallBodyIntegrable(const OrbitElements &el);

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

// Asks for el to be integrated over from_tt..to_tt in the background (one
// integration at a time, on the shared pool); returns at once.
void PrepareSmallBody(const OrbitElements &el, double from_tt, double to_tt);

// Waits at most msecs until the background integrations have nothing left
// to do (false if they still have).
bool WaitSmallBodiesIdle(int msecs);

// Cancels every integration: the one under way stops at its next step and
// publishes nothing, those asked for and not yet begun are dropped, and the
// refusals of the run are forgotten. Returns at once.
void CancelSmallBodies();

// Bytes held by the stored paths and the planets' table.
size_t SmallBodyStoredBytes();

// Forgets every stored trajectory (after waiting for the background
// integrations): the next question integrates again.
void ForgetSmallBodies();
