// One search of the close-approach finder as the window and the command
// line both ask it, and its answer as rows: one date rule, one body
// builder, one default threshold, one CSV layout and rounding.
#pragma once

#include "core/approach.h"
#include "core/forecast.h"
#include "core/position.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The threshold a catalogue search takes when none is given, AU.
constexpr double APPROACH_DEFAULT_WITHIN_AU = 0.05;

// A day of the run's years written year, month and day with sep between
// them ("2026-01-01", "2026/01/01"): its 0:00 Japan time as a Julian Day.
// false for any other text or a day that does not exist.
bool ReadApproachDay(const QString &text, QChar sep, double &jd);

// The body a pick names, as the searches take it: a planet with its
// elements, or a catalogue record with the elements the element editor
// would store (false when it would refuse them). Reads the catalogue: call
// it on the thread that owns it.
bool ApproachBodyOf(const ApproachPick &pick, ApproachBody &out);

// Every catalogue body's elements and name, copied for a search that runs
// on other threads (index r − 1 for record r; a = 0 for a record the editor
// would refuse).
struct ApproachCatalogue {
    std::vector<OrbitElements> el;
    std::vector<QString> name;
};
// The copy of records 1..count from a catalogue's numbers and names: on
// any thread when they are the caller's own copies, else on the thread that
// owns the catalogue. done(n) hears now and then that the first n records'
// elements are done; nullptr when stop said to stop before the end.
class CatalogueNames;
std::shared_ptr<ApproachCatalogue> ApproachCatalogueOf(const CatalogueValues &values, const CatalogueNames &names,
                                                       int32_t count, const SearchStop &stop = {},
                                                       const std::function<void(int32_t)> &done = {});

// One search.
struct ApproachQuery {
    ApproachPick a, b;                                   // the picks, as the rows name them (b unused when all)
    ApproachBody bodyA;                                  // ApproachBodyOf(a)
    ApproachBody bodyB;                                  // ApproachBodyOf(b) for a pair
    bool all = false;                                    // body B is every catalogue body
    double from_jd = 0;                                  // the span: after from_jd ...
    double to_jd = 0;                                    // ... up to to_jd (the end of the last day)
    double within_au = 0;                                // only approaches not farther than this; 0: every minimum
    Ephemeris model = Ephemeris::Elements;               // chosen when the search is asked, kept by value
    std::shared_ptr<const ApproachCatalogue> catalogue;  // every catalogue body, for all
};

// One approach as the lists show it.
struct ApproachRow {
    ApproachPick a, b;
    double jd = 0;
    double distance_au = 0;
    Ephemeris model = Ephemeris::Elements;
    // Years from the element epoch of the small body of the pair to the
    // approach (of the farther one when both are small bodies); NaN for
    // two planets.
    double years_from_epoch = std::nan("");
};

// How a search ended.
enum class ApproachQueryEnd { Done, Cancelled, Unsearchable };

// What a running search tells its caller; every member may be empty.
struct ApproachQueryWatch {
    SearchStop stop;                                             // asked now and then
    std::function<void(const std::vector<ApproachRow> &)> rows;  // as found, one call at a time
    std::function<void(int permille)> progress;                  // share done, 0..1000
};

// Runs the search on the caller's thread (a catalogue search spreads over
// the shared pool). Reads nothing but the query: it may run on any thread.
ApproachQueryEnd RunApproachQuery(const ApproachQuery &query, const ApproachQueryWatch &watch);

// The model's name in the lists: "二体" (the elements) or "精密".
QString ApproachModelText(Ephemeris model);

// The CSV both the window and the command line write: the header and a
// row's fields. Times of the nearest minute, "YYYY-MM-DD hh:mm", in Japan
// time (utc: Universal Time); distances in AU to six decimals and in km to
// the kilometre, without grouping; the years from the epoch to one decimal
// (empty for two planets).
QStringList ApproachCsvHeader(bool utc = false);
QStringList ApproachCsvFields(const ApproachRow &row, bool utc = false);
