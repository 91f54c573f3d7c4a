// The main view's geometry: where a body stands for an eccentric anomaly
// (stages 0..3, heliocentric), how the view turns it (stages 4..5), where
// that lands on a picture, and the small decisions of a run's start and
// tick that need no window.
//
// Frames and units:
// - heliocentric (stages 0..3): AU; x toward ecliptic longitude 90°, y toward
//   the north ecliptic pole, z toward the vernal equinox;
// - view frame (stages 4..5): AU; x to the right of the picture, y up the
//   picture, z toward the viewer;
// - pixels: a picture with centre c and scale s (px per AU) shows the view
//   point (x, y) at (c + x·s, c − y·s), y downward.
// Angles are degrees, converted with the program's PI / 180.
#pragma once

#include "core/orbit.h"

#include <cstdint>

// The turns of BodyTable body k (1..11), from its elements as the position
// of core/position.h takes them (OrbitTurnsFor).
OrbitTurns OrbitTurnsOf(int k);

// Sines and cosines of the view's tilt τ and y-rotation ψ.
struct ViewTurns {
    double st, ct;  // tilt about x
    double sp, cp;  // rotation about the picture's vertical
};

// tilt_deg, y_rotate_deg: degrees.
ViewTurns ViewTurnsOf(double tilt_deg, double y_rotate_deg);

// Every stage of a body's position for eccentric anomaly E (degrees):
// stages 0..3 and plane as OrbitStages gives them (heliocentric, AU);
// stage[4] after the tilt about x; stage[5] after the y-rotation (view
// frame, AU). Each stage is {x, y, z}.
void BodyStages(const OrbitTurns &o, const ViewTurns &v, double E_deg, double plane[3], double stage[6][3]);

// Stages 4..5: heliocentric {x, y, z} (AU) to the view frame {x, y, z} (AU).
void view_transform(const ViewTurns &v, const double helio[3], double view[3]);

// A view-frame point (AU) is hidden by the Sun on a picture of scale s
// (px per AU) when it lies behind the Sun (z·s < 0) inside the square of
// ±sun_radius_px around the Sun's centre.
bool behind_sun(double x5, double y5, double z5, double s, double sun_radius_px);

// Pixel coordinates of a view-frame point on a picture of centre c (px) and
// scale s (px per AU).
inline double PixelX(double c, double x5, double s) { return c + x5 * s; }
inline double PixelY(double c, double y5, double s) { return c - y5 * s; }

// The sample offsets of an orbit outline, degrees of mean anomaly: 0, then
// growing by 0.3 by repeated addition while at most 360. The sum after the
// 1200th sample lies a rounding residue above 360, so f is called exactly
// 1200 times (0 .. 359.7) and the point at 360 is never repeated.
template <class F>
inline void ForEachOutlineOffset(F f)
{
    for (double offset = 0; offset <= 360; offset += 0.3) f(offset);
}

// ---- Run start --------------------------------------------------------

// The outermost ticked planet (8 down to 1) of ticked[1..8]; 0 when none.
// User slots are never considered.
int OutermostPlanet(const bool ticked[12]);

// The automatic scale (px per AU): the picture's half width less a 50-pixel
// margin over the aphelion distance a + a·e of the outermost planet.
double AutoScale(double trace_center_px, int outermost);

// The scale bar's value for a scale: rounded to the nearest integer, halves
// to even, within the bar's range 1..450.
int ScaleBarValue(double scale_px_per_au);

// Largest and smallest scale the scale bar offers, px per AU.
constexpr double SCALE_MAX = 450;
constexpr double SCALE_MIN = 1;

// The planets' start anomalies for a run starting at start_jd (Julian Day):
// mean_anomaly_start_deg[1..8] by the mean-anomaly rule, then
// ecc_anomaly_start[1..8] by Kepler's equation (which lifts a negative mean
// anomaly into 0..360 in place). Degrees.
void PlanetStartAnomalies(double start_jd);

// The tick's anomalies at Julian Day jd: mean and eccentric anomaly of every
// planet 1..8 and of the user slots 9..11 flagged in slot_ticked. Degrees.
void TickAnomalies(double jd, const bool slot_ticked[12]);

// Ticks per simulated day of speed mode 0..6 ("real", 1 s, 5 s, 1 min,
// 5 min per day, then 10 and 100 days per second) with the simulation
// timer's interval in ms; 0 for real time.
double TicksPerDay(int mode, int interval_ms);

// The simulation timer's interval for speed mode 0..6: 1000 ms for the
// first five; 40 ms (25 frames a second) for the two fastest, so that they
// move smoothly.
int TraceIntervalMs(int mode);

// Adds one second to a local date and time (elements 1..3) in place:
// seconds above 59 carry into the minute, minutes into the hour, hours into
// the day; the day is not carried into the month (the Julian Day
// conversion counts a day past the month's end into the next month).
void AddOneSecond(int16_t date[4], int16_t time[4]);

// ---- Hover hints --------------------------------------------------------

// The body under the mouse at picture pixel (x, y): the first ticked body
// 1..11 whose marker box (its full width w[b] and height h[b] each way from
// its centre) holds the point, from BodyTable.screen_xyz, with picture
// centre c and scale s; else 0 when the point lies within ±sun_radius_px of
// the Sun; else −1.
int HoverBody(double x, double y, double c, double s, const bool ticked[12], const double w[12], const double h[12],
              double sun_radius_px);
