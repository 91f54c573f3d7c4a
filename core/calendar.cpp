#include "core/calendar.h"

#include <cmath>
#include <limits>

#include "core/clock.h"
#include "core/numfmt.h"
#include "core/state.h"

namespace {

// Int of the date rules: the greatest integer not above x.
inline double Int(double x) { return std::floor(x); }

// x rounded to the nearest integer, halves to even, as a 16-bit integer.
// The conversions compute for any input, so a value outside the 16-bit range
// is held at the nearest end instead of wrapping.
int16_t Nearest(double x)
{
    int16_t out = 0;
    if (round_to_int16(x, out)) return out;
    if (std::isnan(x)) return 0;
    return x < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

// Cuts text into three parts at any of the separators, from the first
// character on; each part is read with leading_number and rounded to a 16-bit
// integer. A missing part or one that does not fit reads as 0.
void SplitThree(const QString &text, QStringView separators, int16_t *out)
{
    qsizetype pos = 0;
    for (int n = 1; n <= 3; ++n) {
        qsizetype end = pos;
        while (end < text.size() && !separators.contains(text.at(end))) ++end;
        int16_t v = 0;
        if (!round_to_int16(leading_number(text.mid(pos, end - pos)), v)) v = 0;
        out[n] = v;
        pos = end < text.size() ? end + 1 : end;
    }
}

}  // namespace

double GD2JD2(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second,
              int16_t local_flag)
{
    // January and February count as months 13 and 14 of the previous year.
    int y = year;
    int m = month;
    if (month <= 2) {
        y = year - 1;
        m = month + 12;
    }
    const double A = Int(y / 100.0);
    // Summed strictly left to right: the order decides the last bit, which
    // the round trip through JD2GD2 shows.
    double jd = Int(y * 365.25);
    jd = jd - A;
    jd = jd + Int(A / 4);
    jd = jd + Int(30.6001 * (m + 1));
    jd = jd + day;
    jd = jd + hour / 24.0;
    jd = jd + minute / 1440.0;
    jd = jd + second / 86400.0;
    jd = jd + 1720996.5;
    if (local_flag == 1) jd = jd - 0.375;
    return jd;
}

void JD2GD2(double jd, int16_t local_flag, int16_t &year, int16_t &month, int16_t &day, int16_t &hour, int16_t &minute,
            int16_t &second)
{
    const double J = local_flag == 1 ? jd + 0.875 : jd + 0.5;
    const double Z = Int(J);
    const double F = J - Z;
    // Hours and minutes truncated, seconds rounded.
    double h = Int(F * 24);
    double mi = Int((F * 24 - h) * 60);
    double s = Int(((F * 24 - h) * 60 - mi) * 60 + 0.5);
    // A second rounded up to 60 is the next minute, carried on into the
    // hour and the day; a clock never reads 60.
    double dayNumber = Z;
    if (s >= 60) {
        s -= 60;
        ++mi;
    }
    if (mi >= 60) {
        mi -= 60;
        ++h;
    }
    if (h >= 24) {
        h -= 24;
        dayNumber += 1;
    }
    const double alpha = Int((dayNumber - 1867216.25) / 36524.25);
    const double A = Int(dayNumber + 1 + alpha - Int(alpha / 4));
    const double B = A + 1524;
    const double C = Int((B - 122.1) / 365.25);
    const double D = Int(365.25 * C);
    const double E = Int((B - D) / 30.6001);
    day = Nearest(Int(B - D - Int(30.6001 * E)));
    month = E < 13.5 ? Nearest(E - 1) : Nearest(E - 13);
    year = month > 2.5 ? Nearest(C - 4716) : Nearest(C - 4715);
    hour = Nearest(h);
    minute = Nearest(mi);
    second = Nearest(s);
}

QString DateText(int16_t year, int16_t month, int16_t day)
{
    return integer_text(year) + u'/' + integer_text(month) + u'/' + integer_text(day);
}

QString DateText(const int16_t date[4]) { return DateText(date[1], date[2], date[3]); }

QString DateTimeText(const int16_t date[4], const int16_t time[4])
{
    return DateText(date) + u' ' + integer_text(time[1]) + u':' + integer_text(time[2]) + u':' + integer_text(time[3]);
}

void DT_set()
{
    const QDateTime now = ClockNow();
    // The clock's local date and time as text, split the way the program
    // always has: parts end at a separator or at the end of the text.
    SplitThree(now.toString(QStringLiteral("yyyy/MM/dd")), u"/-", SimClock.date);
    SplitThree(now.toString(QStringLiteral("HH:mm:ss")), u":", SimClock.time);
}

void SplitDateTime(const QDateTime &at, int16_t date[4], int16_t time[4])
{
    date[1] = static_cast<int16_t>(at.date().year());
    date[2] = static_cast<int16_t>(at.date().month());
    date[3] = static_cast<int16_t>(at.date().day());
    time[1] = static_cast<int16_t>(at.time().hour());
    time[2] = static_cast<int16_t>(at.time().minute());
    time[3] = static_cast<int16_t>(at.time().second());
}

double ClockJD()
{
    int16_t date[4], time[4];
    SplitDateTime(ClockNow(), date, time);
    return GD2JD2(date[1], date[2], date[3], time[1], time[2], time[3], 1);
}

void DT_split(int16_t count, const QString &text, int16_t *parts, int parts_highest, int16_t &error)
{
    if (count < 3 || count > 6 || text.isEmpty() || parts == nullptr || parts_highest < count) {
        error = 1;
        return;
    }
    error = 0;
    // One space appended ends the last number.
    const QString padded = text + QLatin1Char(' ');
    int k = 1;
    qsizetype partStart = 0;
    qsizetype partLength = 0;
    for (qsizetype i = 0; i < padded.size(); ++i) {
        const QChar c = padded.at(i);
        const bool separator = c == u'/' || c == u'-' || c == u' ' || c == u':';
        if (!separator) {
            if (partLength == 0) partStart = i;
            ++partLength;
            continue;
        }
        if (partLength == 0) continue;  // a separator after a separator
        const QString part = padded.mid(partStart, partLength);
        int16_t value = 0;
        if (!is_number(part) || !round_to_int16(leading_number(part), value)) {
            error = 1;
            return;
        }
        parts[k] = value;
        ++k;
        if (k == count + 1) break;
        partLength = 0;
    }
    error = (k == count + 1) ? 0 : 1;
}
