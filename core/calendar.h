// Calendar and clock: Julian Days (Universal Time) to and from calendar
// date and time, the computer's clock, and splitting date-time texts.
//
// The calendar is Gregorian for every date. Local time is taken to be 9 hours
// ahead of Universal Time whatever the computer's time zone: with
// local_flag = 1 the conversions apply that offset; any other value means UT.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// Julian Day of the given instant (Meeus's rule with Int the floor).
// With local_flag = 1 the instant is local time and the result is 0.375 day
// smaller.
double GD2JD2(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second,
              int16_t local_flag);

// Calendar date and time of a Julian Day. Hours and minutes are truncated,
// seconds rounded to the nearest; a second rounded up to 60 is carried into
// the minute (and on into the hour, the day, the month and the year), so
// the second is always 0..59.
void JD2GD2(double jd, int16_t local_flag, int16_t &year, int16_t &month, int16_t &day, int16_t &hour, int16_t &minute,
            int16_t &second);

// The program's date text "year/month/day" (2021/9/14): plain integers,
// no zero fill.
QString DateText(int16_t year, int16_t month, int16_t day);
// The same for date[1..3] as SimClock keeps it.
QString DateText(const int16_t date[4]);
// "year/month/day hour:minute:second" (2021/9/14 11:51:5), no zero fill;
// date[1..3] and time[1..3] as SimClock keeps them.
QString DateTimeText(const int16_t date[4], const int16_t time[4]);

// Sets SimClock.date and SimClock.time from the clock (see core/clock.h).
void DT_set();

// The local date and time of at (seconds whole) into date[1..3] and
// time[1..3], as SimClock keeps them.
void SplitDateTime(const QDateTime &at, int16_t date[4], int16_t time[4]);

// The clock's present moment (see core/clock.h) as a Julian Day, UT.
double ClockJD();

// Splits text at "/", "-", " " and ":" into count (3..6) numbers stored in
// parts[1..count]; parts_highest is the highest valid index of parts.
// error = 0 when exactly count numbers were found, 1 otherwise (also for a
// part that is not a number or does not fit a 16-bit integer).
void DT_split(int16_t count, const QString &text, int16_t *parts, int parts_highest, int16_t &error);
