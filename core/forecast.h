// Closest-approach forecast: when two bodies of the model (or one body and
// the Sun) next come closest, and their closest approach within a span of
// years, computed by the model the caller names (core/position.h): the elements, or
// on request the precise ephemeris.
//
// Instants are Julian Days (Universal Time); distances are in AU. Positions
// are heliocentric in the program's frame (x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox) and follow
// exactly the rule the simulation moves the bodies by: the mean-anomaly rule
// over the body table's columns, Kepler's equation by M2E_set, and OrbitSet;
// or, with the precise ephemeris, the planets' theory and the small bodies'
// integrated trajectories (core/ephemeris.h, core/smallbodies.h).
#pragma once

#include "core/position.h"
#include "core/runyears.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SmallBodyTrajectory;

// Asked now and then by a long search (between samples): true stops it,
// and what it answers is then incomplete (SearchLimit::Cancelled). An empty
// function never stops.
using SearchStop = std::function<bool()>;

// One closest approach: the instant (Julian Day, UT, refined to better than
// a minute) and the distance there, AU.
struct Approach {
    double jd = 0;
    double distance_au = 0;
};

// Why a pair could not be searched to the end.
enum class SearchLimit {
    None,
    TooFast,       // a step shorter than a second (an orbit of minutes, a grazing perihelion)
    TooLong,       // more than APPROACH_SAMPLE_LIMIT samples
    OutOfNumbers,  // the positions are no longer finite numbers
    Cancelled,     // its SearchStop said to stop
};

// Every closest approach (local minimum of the distance) strictly after
// from_jd and not after to_jd, in time order.
// A pair whose sampling would need steps shorter than a second or more than
// APPROACH_SAMPLE_LIMIT samples (a body turning round the Sun in minutes,
// elements no real body has) is not searched to the end: complete, when given, is then set to false,
// limit, when given, says which of those it met, and the list holds only what was found before.
constexpr long APPROACH_SAMPLE_LIMIT = 2000000;
std::vector<Approach> ApproachesBetween(const OrbitElements &a, const OrbitElements &b, double from_jd, double to_jd,
                                        bool *complete = nullptr, SearchLimit *limit = nullptr);

struct ApproachForecast {
    bool has_next = false;                  // a next approach was found within the search horizon
    Approach next;                          // the first approach after the start instant
    bool has_closest = false;               // some approach falls within the span
    Approach closest;                       // the smallest approach within the span
    double span_years = 0;                  // the span searched for the closest, years of YEAR_DAYS days
    bool complete = true;                   // false: the pair could not be searched (see ApproachesBetween)
    SearchLimit limit = SearchLimit::None;  // why, when not complete
};

// The next approach after start_jd and the closest within span_years
// (years of YEAR_DAYS days). When no approach falls within the span, the
// search for the next one goes on up to one and a half relative cycles of
// the pair (at most 1000 years), so slow pairs still get a next date.
// Neither search goes past the last instant a run may show
// (RunRangeLastJd): no approach named lies outside the run's range.
ApproachForecast ForecastApproaches(const OrbitElements &a, const OrbitElements &b, double start_jd,
                                    double span_years = 100, const SearchStop &stop = {});

// The same by the precise ephemeris for bodies body_a and body_b (0 the
// Sun, 1..8 the planets, 9..11 user slots with the elements a and b, from
// which their trajectories are integrated). Planets and small bodies where
// the precise ephemeris has no answer move by their elements. May take a
// second when a small body's trajectory must first be integrated.
ApproachForecast PreciseForecast(int body_a, const OrbitElements &a, int body_b, const OrbitElements &b,
                                 double start_jd, double span_years = 100, const SearchStop &stop = {});

// One body of a search by the precise ephemeris: k 0 the Sun, 1..8 a
// planet, FIRST_USER_SLOT or above a small body, which follows path where
// it reaches (else its elements; a path given is not grown).
struct PreciseSearchBody {
    int k = 0;
    OrbitElements el;
    std::shared_ptr<const SmallBodyTrajectory> path;
};

// Every closest approach of the pair by the precise ephemeris strictly
// after from_jd and not after to_jd, in time order, found by the
// forecast's own sampling and refinement (what PreciseForecast searches
// with). reached, when given, hears the instant sampled now and then.
std::vector<Approach> PreciseApproachesBetween(const PreciseSearchBody &a, const PreciseSearchBody &b, double from_jd,
                                               double to_jd, bool *complete = nullptr, SearchLimit *limit = nullptr,
                                               const SearchStop &stop = {},
                                               const std::function<void(double jd)> &reached = {});

// Heliocentric position (AU) of a body of such a search at jd (UT).
void PreciseSearchPosition(const PreciseSearchBody &body, double jd, double xyz[3]);

// The forecast for the closest-approach pair as run start fixes it:
// pair_count 2 for pair_body[1] and pair_body[2], 1 for pair_body[1] and the
// Sun. false for any other pair_count (the forecast untouched). A pair that
// could not be searched gives true with out.complete false: its text says
// why. model: the model that places the bodies.
bool ForecastForPair(int pair_count, const int16_t pair_body[3], double start_jd, ApproachForecast &out,
                     Ephemeris model = Ephemeris::Elements);

// The closest-approach pair as run start fixes it, its elements copied out
// of the body table: what a forecast needs, and nothing the GUI thread may
// change while the forecast is worked out on another thread.
struct ForecastRequest {
    int pair_count = 0;  // 2: body a and body b; 1: body a and the Sun; else no pair
    OrbitElements a;
    OrbitElements b;  // the Sun (a = 0) when pair_count is 1
    int body_a = 0;   // the bodies' numbers (0 the Sun)
    int body_b = 0;
    Ephemeris model = Ephemeris::Elements;  // the model that places the bodies
    double start_jd = 0;
};

// The request for pair_count and pair_body[1], pair_body[2] as
// ForecastForPair takes them, placed by model. Reads the body table.
ForecastRequest ForecastRequestFor(int pair_count, const int16_t pair_body[3], double start_jd,
                                   Ephemeris model = Ephemeris::Elements);

// ForecastForPair on a request: reads nothing but the request, so it may
// run on any thread.
// stop, when given, may end the search early (the answer is then
// incomplete and not meant to be shown).
bool ForecastFor(const ForecastRequest &request, ApproachForecast &out, const SearchStop &stop = {});

// What lblForecast shows for a request: ForecastText of its forecast, or
// nothing for no pair; a pair that could not be searched says why. Reads nothing
// but the request.
QString ForecastLabelText(const ForecastRequest &request, const SearchStop &stop = {});

// The text of lblForecast: two lines, the next approach and the closest
// within the span, each as local date (year/month/day as plain integers)
// and distance in the closest-approach labels' style
// ("0.373 AU ( 55,758,006 km)"). For a pair that could not be searched,
// "予測できません（" and the reason "）".
QString ForecastText(const ApproachForecast &f);

// The closest approach of the pair between the instants lo and hi, given
// an instant x between them at which the pair stands nearer than at both
// (a minimum seen in samples): refined as the forecast refines its own, by
// the pair's model (with the precise ephemeris, bodies body_a and body_b
// placed by it; it does not wait for an integration). Reads nothing but
// the pair (start_jd unused).
Approach RefineApproach(const ForecastRequest &pair, double lo, double hi, double x);

// The local date of an approach as the forecast names it: year/month/day
// (plain integers) of the minute nearest jd.
QString ApproachDateText(double jd);
