// The precise ephemeris from the main window: a click on 精密計算, then
// "start"; the run places the bodies by the precise model and says so.
#include "simfixture.h"

#include "core/ephemeris.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "testutil.h"

#include <QApplication>
#include <QTest>

namespace {

// The model in use goes back to the elements whatever the test did.
struct ElementsAfterwards {
    ~ElementsAfterwards() { RunModel::get().setEphemeris(Ephemeris::Elements); }
};

TEST_F(SimTest, TickedPreciseBoxRunsThePreciseModelAndSaysSo)
{
    ElementsAfterwards restore;
    t = frmTrace::get();
    EXPECT_FALSE(t->chkEphemeris->isChecked());
    Choose({3, 4}, {3, 4});
    Click(t->chkEphemeris);
    ASSERT_TRUE(t->chkEphemeris->isChecked());
    Click(t->cmdStart);
    ASSERT_TRUE(t->running());
    EXPECT_EQ(RunModel::get().ephemeris(), Ephemeris::Precise);
    EXPECT_TRUE(t->lblDT->text().endsWith(QStringLiteral("精密計算"))) << t->lblDT->text().toStdString();
    // Mars stands where the precise ephemeris puts it, not on its elements.
    double mars[3];
    ASSERT_TRUE(PrecisePositionAt(4, SimClock.start_jd, mars));
    for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(BodyTable.helio_au[r + 1][4], mars[r]);
    ASSERT_TRUE(WaitForForecast(t));

    // Unticked, the next run is the elements' again and the line says nothing more.
    Click(t->cmdStop);
    Click(t->chkEphemeris);
    Click(t->cmdStart);
    EXPECT_EQ(RunModel::get().ephemeris(), Ephemeris::Elements);
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2021/9/4 7:5:0"));
    double kepler[3];
    PositionAt(ElementsOf(4), SimClock.start_jd, kepler);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(BodyTable.helio_au[r + 1][4], kepler[r], 1e-12);
    ASSERT_TRUE(WaitForForecast(t));
}

}  // namespace
