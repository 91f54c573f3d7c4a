// Close-approach finder: every closest approach of two bodies over a span,
// and which bodies of a list (the catalogue) pass within a distance of one
// body (a planet) over a span.
//
// Instants are Julian Days (Universal Time); distances are in AU. Positions
// are heliocentric in the program's frame (x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox).
//
// A pair is searched by the forecast's method (core/forecast.h): samples at a
// step bounded by the pair's fastest relative motion, each local minimum of
// the distance refined. A list is searched in two stages: first a geometric
// test on the two orbits alone (their minimum distance, with a margin), which
// drops every body whose orbit never comes within the distance of the
// other's; then the pair search on the bodies left, only over the stretches
// of time in which the two can be that close.
#pragma once

#include "core/forecast.h"
#include "core/position.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SmallBodyTrajectory;

// A body the finder searches: its name as the windows show it and its
// elements. planet is its BodyId 1..8 for a planet, 0 for any other body.
// path: where the precise model takes the body's positions from when it is
// given (a small body's integrated path, or a planet tabulated over the
// span); without it the precise model asks the planets' theory, and a small
// body follows its elements.
struct ApproachBody {
    QString name;
    OrbitElements el;
    int planet = 0;
    std::shared_ptr<const SmallBodyTrajectory> path = nullptr;
};

// Where the finder takes positions from. The elements model answers every
// body exactly on its Keplerian orbit; another model may stand off that
// orbit by up to offOrbitAu() (the orbit test widens its margin by it).
class ApproachSource {
public:
    virtual ~ApproachSource() = default;
    // Heliocentric position of body at jd, AU.
    virtual void position(const ApproachBody &body, double jd, double out[3]) const = 0;
    // True when position() is PositionAt of the body's elements: the
    // forecast's own search then serves the pair as it is.
    virtual bool keplerian() const = 0;
    // Largest distance, AU, between a position of this source and the
    // body's Keplerian orbit.
    virtual double offOrbitAu() const = 0;
    // True for the precise model: a pair is then searched by the forecast's
    // precise search (PreciseApproachesBetween) on the bodies' paths.
    virtual bool precise() const { return false; }
};

// The elements model (PositionAt): the source every search uses by default.
const ApproachSource &ElementsSource();
// The precise model: the planets from the precise ephemeris (the elements
// outside its years), a small body on its integrated path (ApproachBody's
// path). It reads no setting of the program: a search asks for it by value.
const ApproachSource &PreciseSource();
// The source of a model.
const ApproachSource &SourceFor(Ephemeris model);

// One approach found.
struct ApproachFound {
    int32_t body_a = 0;  // the caller's numbers for the two bodies
    int32_t body_b = 0;
    double jd = 0;  // instant of the least distance, refined to under a minute
    double distance_au = 0;
};

// Every local minimum of the distance of a and b strictly after from_jd and
// not after to_jd, in time order; within_au > 0 keeps only those not
// farther than within_au. Long spans are searched in pieces, so any span of
// the run's years can be searched and cancel (when given and set) is heard
// between pieces. complete, when given, is false when the pair could not be
// searched to the end (see ApproachesBetween) or was cancelled. reached,
// when given, hears now and then the instant the search has come to.
std::vector<ApproachFound> PairApproaches(const ApproachBody &a, const ApproachBody &b, double from_jd, double to_jd,
                                          double within_au = 0, const ApproachSource &source = ElementsSource(),
                                          const SearchStop &stop = {}, bool *complete = nullptr,
                                          const std::function<void(double jd)> &reached = {});

// ---- The orbits alone --------------------------------------------------------
// Whether the two Keplerian orbits come within limit_au of each other
// anywhere (their minimum orbit intersection distance is not above
// limit_au). Decided exactly up to rounding: a coarse grid over both
// eccentric anomalies gives each cell a lower bound of the distance (a point
// on an orbit moves at most a·ΔE when its eccentric anomaly moves by ΔE),
// and cells that may hold a closer point are split until one point within
// the limit is found or no cell is left. False is never answered for orbits
// that do come within the limit.
bool OrbitsComeWithin(const OrbitElements &a, const OrbitElements &b, double limit_au);
// The minimum distance of the two orbits, AU, to within tol_au (for the
// tests and the README's figures; the finder only needs the decision).
double OrbitMinimumDistance(const OrbitElements &a, const OrbitElements &b, double tol_au = 1e-6);

// ---- A list against one body -----------------------------------------------
struct ListSearchOptions {
    double from_jd = 0;
    double to_jd = 0;
    double within_au = 0.05;
    // Threads working on the list (the caller's and helpers on the shared
    // pool, core/tasks.h); 0: one per core.
    int threads = 0;
    // Added to within_au (and the source's offOrbitAu) for the orbit test,
    // so rounding never drops a body the full search would keep.
    double margin_au = 1e-3;
    // false: every body of the list gets the pair search (for the tests).
    bool orbit_test = true;
    const ApproachSource *source = nullptr;  // nullptr: ElementsSource()
};

// Progress of a list search: bodies looked at so far, of the list's total;
// and how many passed the orbit test.
struct ListSearchProgress {
    std::atomic<int64_t> done{0};
    std::atomic<int64_t> passed{0};
    std::atomic<int64_t> total{0};
    // Called after each body is done, from the thread that did it (so it
    // must be safe on any thread); may be empty.
    std::function<void()> changed;
};

// Gives the list's body n (0-based): its elements, false when it has none
// usable (it is then skipped). Called from the worker threads; it must read
// nothing that changes meanwhile.
using ListElements = std::function<bool(int64_t n, OrbitElements &out)>;
// Hears every body's approaches (body_a = -1 for the one body, body_b = n)
// as soon as that body is done, from a worker thread, one call at a time.
using ListReport = std::function<void(const std::vector<ApproachFound> &found)>;

// Searches bodies 0..count−1 of a list against `one` on worker threads.
// Returns when every body is done or stop says so (asked before each body
// and between pieces of a body's span). Returns false when stopped.
//
// With the precise source each body the orbit test keeps is integrated
// under the planets over the span (a path of its own, not stored) and
// searched on that path; the orbit test then widens its margin by how far
// an orbit can drift over the span (ListSearchDriftAu) and keeps every body
// that passes near a planet during the span (PassesNearAPlanet) while its
// distances from the Sun lie within 1 AU of `one`'s, whatever its orbit's
// distance from `one`'s orbit.
bool SearchListAgainst(const ApproachBody &one, int64_t count, const ListElements &elements,
                       const ListSearchOptions &options, const ListReport &report, const SearchStop &stop = {},
                       ListSearchProgress *progress = nullptr);

// How far (AU) a small body's orbit may move under the planets' pull
// between its elements' epoch and the farthest instant of from_jd..to_jd,
// short of a close encounter with a planet: 0.05 AU a century, at least
// 0.05 AU.
double ListSearchDriftAu(const OrbitElements &el, double from_jd, double to_jd);
// Whether the body, moving on its elements, passes within twice a planet's
// Hill radius (at least 0.2 AU) of the planet between from_jd and to_jd:
// an encounter that may turn its orbit.
bool PassesNearAPlanet(const OrbitElements &el, double from_jd, double to_jd);

// ---- Bodies by name ------------------------------------------------------------
// A planet by its name as the main window shows it (水星 … 海王星) or in
// English (Mercury … Neptune, any case): its BodyId 1..8, else 0.
int PlanetByName(const QString &name);
// The elements of catalogue record r (1..count) as the element editor's OK
// would store them into a user slot; false when the editor would refuse
// the record.
bool CatalogueRecordElements(int32_t r, OrbitElements &out);
// The same as the editor's accepted set (for storing into a slot).
struct ElementSet;
bool CatalogueRecordSet(int32_t r, ElementSet &out);
// The record whose name is exactly name (the first such), 0 when none.
int32_t CatalogueRecordNamed(const QString &name);
// Every catalogue record's elements, in record order (index r − 1); a
// record the editor would refuse has a = 0 (the list search skips it).
std::vector<OrbitElements> CatalogueElementsTable();
// The same from a catalogue's numbers, records 1..count, on any thread (the
// values are the caller's own copy); done(n) hears now and then that the
// first n records are done; stops early, leaving the rest zero, when stop
// says so.
class CatalogueValues;
std::vector<OrbitElements> CatalogueElementsTable(const CatalogueValues &values, int32_t count,
                                                  const SearchStop &stop = {},
                                                  const std::function<void(int32_t)> &done = {});
// What CatalogueRecordSet and CatalogueRecordElements give for a record
// whose numbers are values[1..11] (columns as CatalogueValues has them),
// worked out from the numbers themselves rather than through the editor's
// texts, with the same refusals and the same values to the last bit.
bool CatalogueNumbersSet(const std::array<double, 12> &values, ElementSet &out);
bool CatalogueNumbersElements(const std::array<double, 12> &values, OrbitElements &out);

// A body a row of the finder's list names: a planet (BodyId 1..8) or a
// catalogue record, with its name.
struct ApproachPick {
    bool sun = false;  // the Sun (planet and record 0)
    int planet = 0;
    int32_t record = 0;
    QString name;
};

// The instant of an approach as the finder's lists show it: Japan time of
// the nearest minute, "YYYY-MM-DD hh:mm".
QString ApproachMinuteText(double jd);
// Distances in the program's styles: "0.373" AU ("##0.000") and
// "55,758,006" km.
QString ApproachAuText(double distance_au);
QString ApproachKmText(double distance_au);
