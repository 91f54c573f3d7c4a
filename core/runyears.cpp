/*
 * Computes the run range's first and last instants once each and tests or clamps an instant
 * against them.
 */
#include "core/runyears.h"

#include "core/calendar.h"

#include <algorithm>

double RunRangeFirstJd()
{
    // Computed on the first call only.
    static const double first = GD2JD2(START_YEAR_MIN, 1, 1, 0, 0, 0, 1);
    return first;
}

double RunRangeLastJd()
{
    static const double last = GD2JD2(START_YEAR_MAX, 12, 31, 23, 59, 59, 1);
    return last;
}

bool InstantInRunRange(double jd) { return jd >= RunRangeFirstJd() && jd <= RunRangeLastJd(); }

double ClampToRunRange(double jd) { return std::clamp(jd, RunRangeFirstJd(), RunRangeLastJd()); }
