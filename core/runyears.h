// The years a run may show and a start instant may have, as the date dialog
// offers them (a date-time editor has no year 0, so the range starts at 1).
#pragma once

constexpr int START_YEAR_MIN = 1;
constexpr int START_YEAR_MAX = 5000;

// The instants a run may show: from 0:00 local time of 1 January of year
// START_YEAR_MIN to the last second of year START_YEAR_MAX.
bool InstantInRunRange(double jd);
// The first and the last of those instants (Julian Days, UT).
double RunRangeFirstJd();
double RunRangeLastJd();
// jd, or the end of the run range it lies beyond.
double ClampToRunRange(double jd);
