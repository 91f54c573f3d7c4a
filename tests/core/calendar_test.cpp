// Julian Day conversions, the clock reading and date-time splitting.
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/calendar.h"
#include "core/clock.h"
#include "core/state.h"

namespace {

struct Instant {
    int16_t year, month, day, hour, minute, second;
};

struct JdCase {
    Instant at;
    int16_t flag;
    double jd;
};

TEST(GD2JD2, WorkedValues)
{
    // Worked example for the 2014 row: local 1:57 with flag 1 is 2014-03-20 16:57 UT, so the
    // Julian Day is 2456736.5 + 16.95/24 = 2456736.5 + 0.70625 = 2456737.20625.
    const JdCase cases[] = {
        {{2010, 7, 23, 0, 0, 0}, 0, 2455400.5},  {{2010, 7, 23, 9, 0, 0}, 1, 2455400.5},  // local time, 9 h ahead
        {{2000, 1, 1, 12, 0, 0}, 0, 2451545.0},  {{2014, 3, 21, 1, 57, 0}, 1, 2456737.20625},
        {{1582, 10, 15, 0, 0, 0}, 0, 2299160.5},                                          // Gregorian throughout:
        {{1582, 10, 4, 0, 0, 0}, 0, 2299149.5},                                           // no Julian-calendar switch
        {{2024, 2, 29, 0, 0, 0}, 0, 2460369.5},  {{2024, 1, 31, 0, 0, 0}, 0, 2460340.5},  // January as month 13
        {{2010, 7, 23, 0, 0, 0}, 2, 2455400.5},                                           // any flag but 1 means UT
        {{2010, 7, 23, 0, 0, 0}, -1, 2455400.5},
    };
    for (const JdCase &c : cases) {
        const Instant &t = c.at;
        // A tolerance of 1e-9 day is under a tenth of a millisecond, so each expected value must
        // hold far below one second.
        EXPECT_NEAR(GD2JD2(t.year, t.month, t.day, t.hour, t.minute, t.second, c.flag), c.jd, 1e-9)
            << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second
            << " flag " << c.flag;
    }
}

// Every field starts at -1 so that a field JD2GD2 does not write shows up as a mismatch rather
// than passing as zero.
Instant ToDate(double jd, int16_t flag)
{
    Instant t{-1, -1, -1, -1, -1, -1};
    JD2GD2(jd, flag, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return t;
}

// Compares field by field so that a failure names the exact part that differs, tagged with the
// case's text.
void ExpectInstant(const Instant &got, const Instant &want, const char *what)
{
    EXPECT_EQ(got.year, want.year) << what;
    EXPECT_EQ(got.month, want.month) << what;
    EXPECT_EQ(got.day, want.day) << what;
    EXPECT_EQ(got.hour, want.hour) << what;
    EXPECT_EQ(got.minute, want.minute) << what;
    EXPECT_EQ(got.second, want.second) << what;
}

TEST(JD2GD2, WorkedValues)
{
    ExpectInstant(ToDate(2455400.5, 0), {2010, 7, 23, 0, 0, 0}, "epoch UT");
    ExpectInstant(ToDate(2455400.5, 1), {2010, 7, 23, 9, 0, 0}, "epoch local");
    ExpectInstant(ToDate(2455400.5, 2), {2010, 7, 23, 0, 0, 0}, "flag 2 is UT");
    ExpectInstant(ToDate(2460369.5, 0), {2024, 2, 29, 0, 0, 0}, "leap day");
    ExpectInstant(ToDate(2299160.5, 0), {1582, 10, 15, 0, 0, 0}, "1582-10-15");
    // 2451544.5 is 2000-01-01 0:00 UT, which local time shows as 9:00 on the same date.
    ExpectInstant(ToDate(2451544.5, 1), {2000, 1, 1, 9, 0, 0}, "new year local");
    // A quarter day earlier is 1999-12-31 18:00 UT; adding 9 hours crosses midnight into 1 January
    // at 3:00.
    ExpectInstant(ToDate(2451544.25, 1), {2000, 1, 1, 3, 0, 0}, "local crosses midnight");
}

TEST(JD2GD2, ASecondRoundedTo60IsCarriedOn)
{
    // One second as a fraction of a day, used to place instants between whole seconds.
    constexpr double kSecond = 1.0 / 86400;
    struct Case {
        const char *what;
        double jd;
        int16_t flag;
        Instant want;
    };
    // Seconds round to the nearest whole second, and a resulting 60 carries into the minute, hour,
    // day, month and year in turn, with February's length and leap years respected.
    const Case cases[] = {
        // 59.7 s past noon rounds to the next minute.
        {"12:00:59.7", 2451545.0 + 59.7 * kSecond, 0, {2000, 1, 1, 12, 1, 0}},
        // A whole minute the arithmetic puts a hair below stays that minute.
        {"8:27:00 round trip", GD2JD2(1899, 9, 22, 8, 27, 0, 0), 0, {1899, 9, 22, 8, 27, 0}},
        // Carried on into the hour, the day, the month and the year.
        {"8:59:59.6", GD2JD2(2010, 7, 23, 8, 59, 59, 0) + 0.6 * kSecond, 0, {2010, 7, 23, 9, 0, 0}},
        {"local 23:59:59.6", GD2JD2(2003, 8, 8, 23, 59, 59, 1) + 0.6 * kSecond, 1, {2003, 8, 9, 0, 0, 0}},
        {"end of February", GD2JD2(2024, 2, 28, 23, 59, 59, 0) + 0.9 * kSecond, 0, {2024, 2, 29, 0, 0, 0}},
        {"end of a leap February", GD2JD2(2024, 2, 29, 23, 59, 59, 0) + 0.9 * kSecond, 0, {2024, 3, 1, 0, 0, 0}},
        {"new year", GD2JD2(2003, 12, 31, 23, 59, 59, 1) + 0.8 * kSecond, 1, {2004, 1, 1, 0, 0, 0}},
        // Just below the half second nothing is carried.
        {"23:59:59.4", GD2JD2(2003, 12, 31, 23, 59, 59, 0) + 0.4 * kSecond, 0, {2003, 12, 31, 23, 59, 59}},
    };
    for (const Case &c : cases) ExpectInstant(ToDate(c.jd, c.flag), c.want, c.what);
}

TEST(DateText, PlainIntegersWithoutZeroFill)
{
    // Element 0 of both arrays is not read: the text functions take the year, month and day, or
    // the hour, minute and second, from elements 1 to 3.
    const int16_t date[4] = {0, 987, 1, 2};
    const int16_t time[4] = {0, 9, 0, 5};
    EXPECT_EQ(DateText(2021, 9, 14), QStringLiteral("2021/9/14"));
    EXPECT_EQ(DateText(date), QStringLiteral("987/1/2"));
    EXPECT_EQ(DateTimeText(date, time), QStringLiteral("987/1/2 9:0:5"));
}

TEST(JD2GD2, RoundTripKeepsDateAndTime)
{
    // Over four centuries the instant comes back unchanged.
    for (double jd0 = GD2JD2(1800, 1, 1, 0, 0, 0, 0); jd0 < 2488070; jd0 += 97.3) {
        // Each date comes from JD2GD2 itself, and the 97.3-day step is not whole, so successive
        // samples land on shifting days of the month.
        const Instant d = ToDate(jd0, 0);
        // Times at midnight, on a whole minute, on an odd second and at the day's last second,
        // where rounding would carry into the next day.
        for (const Instant &hm : {Instant{0, 0, 0, 0, 0, 0}, Instant{0, 0, 0, 8, 27, 0}, Instant{0, 0, 0, 13, 5, 31},
                                  Instant{0, 0, 0, 23, 59, 59}}) {
            // Both flags, so the 9-hour local shift must also survive the round trip, including
            // where the local and UT dates differ.
            for (int16_t flag : {0, 1}) {
                const double jd = GD2JD2(d.year, d.month, d.day, hm.hour, hm.minute, hm.second, flag);
                const Instant back = ToDate(jd, flag);
                ASSERT_EQ(back.year, d.year);
                ASSERT_EQ(back.month, d.month);
                ASSERT_EQ(back.day, d.day);
                ASSERT_EQ(back.hour, hm.hour);
                ASSERT_EQ(back.minute, hm.minute) << d.year << "-" << d.month << "-" << d.day;
                ASSERT_EQ(back.second, hm.second) << d.year << "-" << d.month << "-" << d.day;
            }
        }
    }
}

class DTSetTest : public ::testing::Test {
protected:
    // Each test starts from ResetState and ends with an empty clock source. The last test of this
    // fixture shows that an empty source restores the system clock, so a fixed clock does not
    // outlive its test.
    void SetUp() override { ResetState(); }
    void TearDown() override { SetClockSource({}); }
};

TEST_F(DTSetTest, ReadsLocalDateAndTimeFromTheClock)
{
    const struct {
        QDateTime clock;
        int16_t date[3], time[3];
    } cases[] = {
        {QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)), {2021, 9, 14}, {11, 51, 5}},
        {QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0)), {1999, 12, 31}, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clock.toString(Qt::ISODate).toStdString());
        const QDateTime clock = c.clock;
        // The lambda captures the QDateTime by value, so the source keeps its own copy.
        SetClockSource([clock] { return clock; });
        // DT_set reads the time through the installed source and stores it in SimClock's date and
        // time arrays from index 1.
        DT_set();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SimClock.date[i + 1], c.date[i]) << "date part " << i + 1;
            EXPECT_EQ(SimClock.time[i + 1], c.time[i]) << "time part " << i + 1;
        }
    }
}

TEST_F(DTSetTest, EmptySourceRestoresTheSystemClock)
{
    SetClockSource([] { return QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)); });
    SetClockSource({});
    const QDateTime now = ClockNow();
    ASSERT_TRUE(now.isValid());
    // Five seconds allows for the gap between the two reads of the real clock.
    EXPECT_LE(std::llabs(now.secsTo(QDateTime::currentDateTime())), 5);
}

// One DT_split call: the text, how many numbers to read, the expected error flag, and the expected
// parts.
struct SplitCase {
    const char *text;
    int16_t count;
    int16_t error;
    std::vector<int16_t> parts;  // parts[1..]; -99 marks an element left alone
};

TEST(DT_split, Cases)
{
    // A bad number stops the split with earlier parts already stored (2021 stays), while a count
    // of 2 or 7 fails before anything is written.
    const SplitCase cases[] = {
        {"2021/09/14 11:51:05", 6, 0, {2021, 9, 14, 11, 51, 5}},
        {"2021/09/14 11:51:05", 3, 0, {2021, 9, 14, -99, -99, -99}},
        {"2021/09/14 11:51:05 xyz", 6, 0, {2021, 9, 14, 11, 51, 5}},  // rest not looked at
        {"2021//9 3", 3, 0, {2021, 9, 3, -99}},                       // doubled separator
        {"2021-9-3", 3, 0, {2021, 9, 3, -99}},
        {"  2021/9/3  ", 3, 0, {2021, 9, 3, -99}},
        {"1.5/2.5/3", 3, 0, {2, 2, 3, -99}},         // halves to even
        {"2021/9", 3, 1, {2021, 9, -99, -99}},       // too few numbers
        {"2021/ab/3", 3, 1, {2021, -99, -99, -99}},  // not a number
        {"2021/9a/3", 3, 1, {2021, -99, -99, -99}},
        {"70000/1/1", 3, 1, {-99, -99, -99, -99}},                        // beyond 16 bits
        {"2021/9/3", 2, 1, {-99, -99, -99}},                              // count out of range:
        {"2021/9/3 1:2:3 4", 7, 1, {-99, -99, -99, -99, -99, -99, -99}},  // text unread
        {"", 3, 1, {-99, -99, -99}},
        {"///", 3, 1, {-99, -99, -99}},
    };
    for (const SplitCase &c : cases) {
        int16_t parts[8];
        // -99 marks every slot untouched, so the test can tell a written part from one left alone.
        std::fill(std::begin(parts), std::end(parts), int16_t(-99));
        // -1 is neither result, so a pass proves DT_split set the error itself.
        int16_t error = -1;
        // 7 tells DT_split how many slots from index 1 it may fill; the next test shows a room
        // smaller than the count makes it fail.
        DT_split(c.count, QString::fromUtf8(c.text), parts, 7, error);
        EXPECT_EQ(error, c.error) << c.text << " count " << c.count;
        for (size_t k = 0; k < c.parts.size(); ++k) EXPECT_EQ(parts[k + 1], c.parts[k]) << c.text << " part " << k + 1;
    }
}

TEST(DT_split, PartsArrayTooShortFails)
{
    int16_t parts[4] = {-99, -99, -99, -99};
    int16_t error = 0;
    // A count of 4 with room for only 3 fails before any part is written, so parts[1] keeps -99.
    DT_split(4, QStringLiteral("2021/9/3 1"), parts, 3, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(parts[1], -99);
}

}  // namespace
