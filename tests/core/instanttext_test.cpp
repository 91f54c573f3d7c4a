// Reading an instant typed by hand or given with --at: the ends of every
// part's range, both forms, and the instant it names (Japan time) whatever
// zone the machine is set to.
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/cmdline.h"
#include "core/instanttext.h"

namespace {

TEST(InstantTextAnyZone, TheEndsOfEveryPart)
{
    struct Case {
        const char *text;
        InstantRead read;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    };
    const Case cases[] = {
        {"0001/01/01 00:00:00", InstantRead::Ok, 1, 1, 1, 0, 0, 0},
        {"5000/12/31 23:59:59", InstantRead::Ok, 5000, 12, 31, 23, 59, 59},
        {"1-1-1 0:0:0", InstantRead::Ok, 1, 1, 1, 0, 0, 0},
        {"2024-02-29T12:00:00", InstantRead::Ok, 2024, 2, 29, 12, 0, 0},
        {" 2026/03/08  02:30:00 ", InstantRead::Ok, 2026, 3, 8, 2, 30, 0},  // a New York gap: no matter
        {"0000/12/31 23:59:59", InstantRead::Impossible},
        {"5001/01/01 00:00:00", InstantRead::Impossible},
        {"2023/00/10 00:00:00", InstantRead::Impossible},
        {"2023/13/10 00:00:00", InstantRead::Impossible},
        {"2023/02/29 00:00:00", InstantRead::Impossible},
        {"2023/04/31 00:00:00", InstantRead::Impossible},
        {"2023/01/00 00:00:00", InstantRead::Impossible},
        {"2023/01/31 24:00:00", InstantRead::Impossible},
        {"2023/01/31 23:60:00", InstantRead::Impossible},
        {"2023/01/31 23:59:60", InstantRead::Impossible},
        {"2023/01-31 00:00:00", InstantRead::Unreadable},  // one separator throughout
        {"12345/01/01 00:00:00", InstantRead::Unreadable},
        {"2023/001/01 00:00:00", InstantRead::Unreadable},
        {"2023/01/01 00:00", InstantRead::Unreadable},
        {"2023/01/01", InstantRead::Unreadable},
        {"", InstantRead::Unreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        InstantParts p;
        p.year = -7;
        EXPECT_EQ(ReadInstantText(QString::fromUtf8(c.text), p), c.read);
        if (c.read != InstantRead::Ok) {
            EXPECT_EQ(p.year, -7);  // left alone
            continue;
        }
        const int got[6] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
        const int want[6] = {c.y, c.mo, c.d, c.h, c.mi, c.s};
        for (int n = 0; n < 6; ++n) EXPECT_EQ(got[n], want[n]) << "part " << n;
    }
}

// --at names an instant in Japan time: the same Julian Day in every zone,
// also for instants a zone with daylight saving skips or repeats.
TEST(InstantTextAnyZone, AtNamesTheSameInstantInEveryZone)
{
    struct Case {
        const char *text;
        double jd;  // Universal Time
    };
    const Case cases[] = {
        {"2026-03-08 02:30:00", GD2JD2(2026, 3, 7, 17, 30, 0, 0)},
        {"2026-11-01 01:30:00", GD2JD2(2026, 10, 31, 16, 30, 0, 0)},
        {"2003-08-01 09:00:00", 2452852.5},
        {"0001-01-01 00:00:00", GD2JD2(0, 12, 31, 15, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const CommandLineResult r =
            ParseCommandLine({QStringLiteral("plavorix"), QStringLiteral("--at"), QString::fromUtf8(c.text)});
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.err.toStdString();
        ASSERT_TRUE(r.start.given);
        const double jd = GD2JD2(r.start.date[1], r.start.date[2], r.start.date[3], r.start.time[1], r.start.time[2],
                                 r.start.time[3], 1);
        EXPECT_NEAR(jd, c.jd, 1e-9);
    }
}

}  // namespace
