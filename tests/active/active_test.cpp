// The active-body panel: the click, the figures of each tick, the picture
// choice and the countdown.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <ostream>

#include "core/orbitdata.h"
#include "core/state.h"
#include "sim/frmActive.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"

// Lets gtest print QString values as quoted UTF-8 text in failure messages instead of raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test starts from a prepared model with fixed view scales and known Earth and Mars
// positions; TearDown unloads the three forms, so no panel, timer or line carries over to the next
// test.
class ActiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        // The trace view maps 1 AU to 120 px around a centre of 250 px; the inner view maps 1 AU
        // to 60 px around 138 px.
        ViewSettings.trace_center_px = 250;
        ViewSettings.scale_px_per_au = 120;
        ViewSettings.inner_center_px = 138;
        ViewSettings.inner_scale_px_per_au = 60;
        // The Earth at 1 AU on the view's x axis, a = 1.
        BodyTable.semi_major_au[3] = 1;
        // Mars (body 4) is placed at x 0.6, y −0.8, which is exactly 1 AU from the Sun, the same
        // distance as the Earth.
        BodyTable.screen_xyz[1][3] = 1;
        BodyTable.screen_xyz[1][4] = 0.6;
        BodyTable.screen_xyz[2][4] = -0.8;
    }
    void TearDown() override
    {
        // Checks loaded() first because get() would load frmTrace just to stop its timers.
        if (frmTrace::loaded()) {
            frmTrace::get()->tmrActive->stop();
            frmTrace::get()->tmrTrace->stop();
        }
        frmActive::unload();
        frmMVEM::unload();
        frmTrace::unload();
        FlushEvents();
    }
    static void Ticks(int n)
    {
        // Calls the timer handler directly, so n ticks take no real time.
        for (int i = 0; i < n; ++i) frmTrace::get()->tmrActive_Timer();
    }
    static bool LinesShown()
    {
        // Both lines must be visible for this to pass; in a mixed state, both LinesShown and
        // LinesHidden return false.
        return !frmTrace::get()->linActive->isHidden() && !frmMVEM::get()->linActive->isHidden();
    }
    static bool LinesHidden()
    {
        return frmTrace::get()->linActive->isHidden() && frmMVEM::get()->linActive->isHidden();
    }
};

TEST_F(ActiveTest, EarthAtOneAu)
{
    frmTrace *t = frmTrace::get();
    // Click index i selects body i + 1, here the Earth, and the countdown starts at 300.
    t->lblPlanets_Click(2);
    EXPECT_EQ(active_body, 3);
    EXPECT_EQ(active_countdown, 300);
    EXPECT_TRUE(t->tmrActive->isActive());
    EXPECT_TRUE(LinesShown());
    frmActive *panel = frmActive::get();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("地球"));

    t->tmrActive_Timer();
    EXPECT_EQ(active_countdown, 299);
    EXPECT_EQ(panel->lblActive1->text(), QStringLiteral("動径： 1.000 AU"));
    // 1 AU is printed in km with thousands separators and right-aligned under the AU figure.
    EXPECT_EQ(panel->lblActive3->text(), QStringLiteral("       149,597,871 km"));
    EXPECT_EQ(panel->lblActive2->text(), QStringLiteral("速度： 29.8 km/s"));
    // Lines from the Sun at the centre to the body, y upward on the picture.
    EXPECT_EQ(t->linActive->x1(), 250);
    EXPECT_EQ(t->linActive->y1(), 250);
    // 250 + 1 AU · 120 px = 370, and y stays at 250 because the Earth's y is 0.
    EXPECT_EQ(t->linActive->x2(), 370);
    EXPECT_EQ(t->linActive->y2(), 250);

    t->lblPlanets_Click(3);  // Mars at (0.6, −0.8, 0): 1 AU from the Sun
    t->tmrActive_Timer();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("火星"));
    const LineCtl *inner = frmMVEM::get()->linActive;
    EXPECT_DOUBLE_EQ(inner->x2(), 138 + 0.6 * 60);
    // Screen y grows downward, so y = −0.8 AU maps to 138 + 0.8·60 = 186 px, and x = 0.6 AU maps
    // to 138 + 36 = 174 px.
    EXPECT_DOUBLE_EQ(inner->y2(), 138 + 0.8 * 60);
    EXPECT_EQ(panel->lblActive1->text(), QStringLiteral("動径： 1.000 AU"));
}

TEST(ActivePicture, FileChoice)
{
    // Bodies up to 8 use their own number. A slot body uses 9.jpg only for the exact name "134340
    // Pluto", so case and a trailing space matter; any other name, including an empty one, gives
    // Q.jpg.
    struct Case {
        int body;
        const char *name;
        const char *file;
    };
    const Case cases[] = {
        {3, "", "images/3.jpg"},
        {8, "", "images/8.jpg"},
        {9, "134340 Pluto", "images/9.jpg"},
        {10, "134340 Pluto", "images/9.jpg"},
        {11, "134340 pluto", "images/Q.jpg"},
        {9, "Pluto", "images/Q.jpg"},
        {9, "134340 Pluto ", "images/Q.jpg"},
        {9, "", "images/Q.jpg"},
    };
    for (const Case &c : cases) EXPECT_EQ(BodyPictureFile(c.body, QString::fromUtf8(c.name)), c.file) << c.name;
}

TEST_F(ActiveTest, PictureAndUserCaption)
{
    TempWorkDir dir;
    QDir(dir.path()).mkdir("images");
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(dir.file("images/9.jpg"), "JPG"));
    // user_name[1] belongs to body 9, and user_name[2] to body 10.
    BodyTable.user_name[1] = QStringLiteral("134340 Pluto");
    BodyTable.user_name[2] = QStringLiteral("A long user name that is shown whole");

    frmTrace *t = frmTrace::get();
    t->lblPlanets_Click(8);
    frmActive *panel = frmActive::get();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("134340 Pluto"));
    const QColor corner = panel->picActive->image().pixelColor(5, 5);
    // JPEG is lossy, so the red is checked with thresholds rather than as an exact colour.
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 60);

    // Q.jpg is missing: the old picture goes, the panel still works.
    t->lblPlanets_Click(9);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("A long user name that is shown whole"));
    EXPECT_NE(panel->picActive->image().pixelColor(5, 5), corner);
    t->tmrActive_Timer();
    EXPECT_FALSE(panel->lblActive1->text().isEmpty());
}

TEST_F(ActiveTest, CountdownClosesAfter300TicksEvenAfterTheRunEnds)
{
    frmTrace *t = frmTrace::get();
    // Starting and then stopping tmrTrace stands for a run that ends, while the panel's own timer
    // keeps counting down.
    t->tmrTrace->start();
    t->lblPlanets_Click(2);
    t->tmrTrace->stop();  // the run ends; the panel counts on
    // 299 ticks leave the countdown at 1; the 300th tick closes the panel, stops its timer and
    // hides both lines.
    Ticks(299);
    EXPECT_TRUE(frmActive::loaded());
    EXPECT_TRUE(t->tmrActive->isActive());
    EXPECT_TRUE(LinesShown());
    Ticks(1);
    FlushEvents();
    EXPECT_FALSE(frmActive::loaded());
    EXPECT_FALSE(t->tmrActive->isActive());
    EXPECT_TRUE(LinesHidden());
}

TEST_F(ActiveTest, SecondClickRestartsTheCount)
{
    frmTrace *t = frmTrace::get();
    t->lblPlanets_Click(2);
    Ticks(200);
    // A new click after 200 ticks resets the count to 300, so the panel lives 500 ticks in all.
    t->lblPlanets_Click(3);
    EXPECT_EQ(active_countdown, 300);
    Ticks(299);
    EXPECT_TRUE(frmActive::loaded());
    EXPECT_TRUE(t->tmrActive->isActive());
    Ticks(1);
    EXPECT_FALSE(frmActive::loaded());
    EXPECT_TRUE(LinesHidden());
}

}  // namespace
