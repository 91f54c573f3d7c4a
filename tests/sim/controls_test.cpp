// The main window's view controls, hover hints, layout switch and the
// inner-planets window switch.
#include "simfixture.h"

#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/palette.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

namespace {
const QString kIdleHint = QStringLiteral("公転運動と軌道：マウスクリックで黄道が15度づつ回転(y軸)");

int Grey(PictureBox *p) { return CountPixels(p->image(), PaletteColor(8)); }
}  // namespace

TEST_F(SimTest, PictureClicksTurnInFifteenDegreeSteps)
{
    for (int n = 1; n <= 23; ++n) t->picTrace_Click();
    EXPECT_EQ(t->lblYRotate->text(), QStringLiteral("345"));
    EXPECT_EQ(ViewSettings.y_rotate_deg, 345);
    t->picTrace_Click();
    EXPECT_EQ(t->lblYRotate->text(), QStringLiteral("0"));
    EXPECT_EQ(ViewSettings.y_rotate_deg, 0);
    t->picTrace_Click();
    t->lblYRotate_Click();
    EXPECT_EQ(t->lblYRotate->text(), QStringLiteral("0"));
    EXPECT_EQ(ViewSettings.y_rotate_deg, 0);
}

TEST_F(SimTest, TiltAndScaleBarsSetTheViewAndLabels)
{
    t->scrXRotate->setValue(0);
    EXPECT_EQ(ViewSettings.tilt_deg, 0);
    EXPECT_EQ(t->lblXRotate->text(), QStringLiteral("0"));
    t->scrXRotate->setValue(90);
    EXPECT_EQ(t->lblXRotate->text(), QStringLiteral("90"));
    t->scrSS->setValue(450);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 450);
    EXPECT_EQ(t->lblSS->text(), QStringLiteral("450"));
    t->scrSS->setValue(1);
    EXPECT_EQ(t->lblSS->text(), QStringLiteral("1"));
}

TEST_F(SimTest, ViewChangesClearToTheSunAndRedrawOutlinesOnlyDuringARun)
{
    Choose({3, 4});
    StartRun(1, true);
    PictureBox *main = t->picTrace;
    PictureBox *inner = frmMVEM::get()->picMVEM;
    const int outline = Grey(main);
    ASSERT_GT(outline, 1000);
    ASSERT_GT(Grey(inner), 300);

    // During a run each change clears, redraws and leaves the timer going.
    t->scrXRotate->setValue(40);
    EXPECT_TRUE(t->running());
    EXPECT_GT(Grey(main), 1000);
    t->picTrace_Click();
    EXPECT_GT(Grey(main), 1000);
    EXPECT_TRUE(t->running());
    t->lblYRotate_Click();
    EXPECT_GT(Grey(main), 1000);

    // Traces off clears both pictures; on again during a run redraws.
    t->chkTrace->setChecked(false);
    EXPECT_EQ(Grey(main), 0);
    EXPECT_EQ(Grey(inner), 0);
    t->chkTrace->setChecked(true);
    EXPECT_GT(Grey(main), 1000);

    // Paused: a change leaves the Sun alone; resume brings the outlines back.
    t->cmdWait_Click();
    t->scrSS->setValue(100);
    EXPECT_EQ(Grey(main), 0);
    EXPECT_GT(Grey(inner), 0);  // the scale leaves the inner picture alone
    EXPECT_FALSE(t->running());
    t->scrXRotate->setValue(20);
    EXPECT_EQ(Grey(inner), 0);
    t->chkTrace->setChecked(false);
    t->chkTrace->setChecked(true);  // ticked with no run going: nothing drawn
    EXPECT_EQ(Grey(main), 0);
    t->cmdWait_Click();
    EXPECT_GT(Grey(main), 1000);
    EXPECT_GT(Grey(inner), 300);
}

TEST_F(SimTest, HoverHints)
{
    t->picTrace_MouseMove(10, 10);
    EXPECT_EQ(t->picTrace->toolTip(), kIdleHint);
    frmMVEM::get()->picMVEM_MouseMove(10, 10);
    EXPECT_EQ(frmMVEM::get()->picMVEM->toolTip(), QStringLiteral("公転運動と軌道"));

    Choose({3, 4});
    StartRun(1);
    const double c = ViewSettings.trace_center_px, s = ViewSettings.scale_px_per_au;
    // Put Earth and Mars at chosen view positions.
    BodyTable.screen_xyz[1][3] = 100 / s;
    BodyTable.screen_xyz[2][3] = 0;
    BodyTable.screen_xyz[1][4] = 103 / s;  // within Earth's 5-pixel box too
    BodyTable.screen_xyz[2][4] = 0;
    struct Case {
        int x, y;
        const char *tip;
    } cases[] = {
        {int(c) + 100, int(c), "地球"},      // both hit: the lower BodyId wins
        {int(c) + 105, int(c) + 5, "地球"},  // the box reaches the full width
        {int(c) + 106, int(c), "火星"},      // outside Earth's, inside Mars's (3 px)
        {int(c) + 3, int(c) - 5, "太陽"},   {int(c) + 6, int(c), ""}, {10, 10, ""},
    };
    for (const Case &k : cases) {
        t->picTrace_MouseMove(k.x, k.y);
        EXPECT_EQ(t->picTrace->toolTip(), QString::fromUtf8(k.tip)) << k.x << "," << k.y;
    }
    // A body over the Sun wins over it, hidden or not.
    BodyTable.screen_xyz[1][4] = 0;
    t->picTrace_MouseMove(int(c), int(c));
    EXPECT_EQ(t->picTrace->toolTip(), QStringLiteral("火星"));
    // The inner picture answers with its own centre and scale.
    const double ci = ViewSettings.inner_center_px, si = ViewSettings.inner_scale_px_per_au;
    frmMVEM::get()->picMVEM_MouseMove(int(ci + BodyTable.screen_xyz[1][3] * si), int(ci));
    EXPECT_EQ(frmMVEM::get()->picMVEM->toolTip(), QStringLiteral("地球"));
    // After the run: the fixed text again.
    t->cmdStop_Click();
    t->picTrace_MouseMove(int(c) + 100, int(c));
    EXPECT_EQ(t->picTrace->toolTip(), kIdleHint);
}

TEST_F(SimTest, UserSlotNamesReachTheHintsAndTheTable)
{
    BodyTable.user_name[1] = QStringLiteral("134340 Pluto and a long tail");
    BodyTable.semi_major_au[9] = 39.5;
    BodyTable.eccentricity[9] = 0.25;
    BodyTable.semi_minor_au[9] = 39.5 * std::sqrt(1 - 0.0625);
    BodyTable.focus_offset_au[9] = 39.5 * 0.25;
    BodyTable.period_ratio[9] = 248;
    t->chkPlanets[8]->blockSignals(true);
    t->chkPlanets[8]->setChecked(true);
    t->chkPlanets[8]->blockSignals(false);
    t->chkPlanets[2]->setChecked(true);
    StartRun(1);
    EXPECT_EQ(t->lblPlanets[8]->toolTip(), BodyTable.user_name[1]);
    EXPECT_EQ(frmOrbitData::get()->lblRitem[8]->text(), QStringLiteral("134340 Pluto an"));
    const double c = ViewSettings.trace_center_px, s = ViewSettings.scale_px_per_au;
    BodyTable.screen_xyz[1][9] = -200 / s;
    BodyTable.screen_xyz[2][9] = 0;
    t->picTrace_MouseMove(int(c) - 200, int(c));
    EXPECT_EQ(t->picTrace->toolTip(), BodyTable.user_name[1]);
}

TEST_F(SimTest, BodyFrameResetsToEarthAlone)
{
    // Only Earth ticked, no option: nothing changes, no handling runs.
    edit_slot = 7;
    t->fraPlanets_Click();
    EXPECT_EQ(edit_slot, 7);
    EXPECT_TRUE(t->chkPlanets[2]->isChecked());

    t->chkPlanets[2]->setChecked(false);
    t->chkPlanets[4]->setChecked(true);
    t->chkPlanets[6]->setChecked(true);
    t->optPlanets[6]->setChecked(true);
    EXPECT_TRUE(t->chkDistance[4]->isVisibleTo(t));
    EXPECT_FALSE(t->chkDistance[2]->isVisibleTo(t));
    t->fraPlanets_Click();
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(t->chkPlanets[i]->isChecked(), i == 2) << i;
        EXPECT_EQ(t->chkDistance[i]->isVisibleTo(t), i == 2) << i;
        EXPECT_FALSE(t->optPlanets[i]->isChecked()) << i;
    }
    EXPECT_EQ(edit_slot, 3);

    // Earth still ticked but other bodies too: Earth ends as the last handled.
    t->chkPlanets[7]->setChecked(true);
    t->fraPlanets_Click();
    EXPECT_FALSE(t->chkPlanets[7]->isChecked());
    EXPECT_EQ(edit_slot, 3);
}

TEST_F(SimTest, TickingAUserBoxOpensTheEditor)
{
    t->chkPlanets[9]->setChecked(true);
    EXPECT_EQ(edit_slot, 10);
    EXPECT_TRUE(t->chkDistance[9]->isVisibleTo(t));
    EXPECT_FALSE(t->fraPlanets->isEnabled());
    EXPECT_FALSE(t->cmdStart->isEnabled());
    EXPECT_FALSE(t->cmdStop->isEnabled());
    EXPECT_TRUE(frmOrbitE::loaded() && frmOrbitE::get()->isVisible());
    frmOrbitE::unload();
    FlushEvents();
    t->fraPlanets->setEnabled(true);
    // Unticking does not open it.
    t->chkPlanets[9]->setChecked(false);
    EXPECT_FALSE(frmOrbitE::loaded());
    EXPECT_FALSE(t->chkDistance[9]->isVisibleTo(t));
}

TEST_F(SimTest, LayoutSwitchPlacesTheWindows)
{
    window_home[1][0] = 300;
    window_home[2][0] = 600;
    window_home[1][1] = 9000;
    window_home[2][1] = 900;
    window_home[1][2] = 1500;
    window_home[2][2] = 1800;
    window_home[1][3] = 2100;
    window_home[2][3] = 2400;
    window_home[1][4] = 2700;
    window_home[2][4] = 3000;
    frmPlanets *planets = frmPlanets::get();
    planets->setWindowState(Qt::WindowMinimized);
    const QPoint planetsBefore = planets->pos();
    t->chkMonSize->setChecked(true);
    const double wTrace = PxToTwips(t->frameGeometry().width());
    const double wView = PxToTwips(frmView::get()->frameGeometry().width());
    const double hPlanets = PxToTwips(planets->frameGeometry().height());
    EXPECT_EQ(t->pos(), QPoint(TwipsToPx(300), TwipsToPx(600)));
    EXPECT_EQ(frmMVEM::get()->pos(), QPoint(TwipsToPx(300 + wTrace + 300), TwipsToPx(900)));
    EXPECT_EQ(planets->pos(), planetsBefore);  // minimised: left where it is
    EXPECT_EQ(frmView::get()->pos(), QPoint(TwipsToPx(300 + wTrace + 60), TwipsToPx(600 + hPlanets + 60)));
    EXPECT_EQ(frmAView::get()->pos(), QPoint(TwipsToPx(300 + wTrace + wView + 120), TwipsToPx(600 + hPlanets + 60)));

    planets->setWindowState(Qt::WindowNoState);
    t->chkMonSize->setChecked(false);
    EXPECT_EQ(frmMVEM::get()->pos(), QPoint(TwipsToPx(9000), TwipsToPx(900)));
    EXPECT_EQ(planets->pos(), QPoint(TwipsToPx(1500), TwipsToPx(1800)));
    EXPECT_EQ(frmView::get()->pos(), QPoint(TwipsToPx(2100), TwipsToPx(2400)));
    EXPECT_EQ(frmAView::get()->pos(), QPoint(TwipsToPx(2700), TwipsToPx(3000)));
}

TEST_F(SimTest, InnerWindowSwitch)
{
    frmMVEM *m = frmMVEM::get();
    m->picMVEM->PSet(3, 3, Qt::white);
    t->chkMVEM->setChecked(true);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(CountPixels(m->picMVEM->image(), Qt::white), 0);  // cleared to the Sun
    EXPECT_EQ(Grey(m->picMVEM), 0);                             // no run: no outlines
    t->chkMVEM->setChecked(false);
    EXPECT_FALSE(m->isVisible());

    Choose({2, 3});
    StartRun(1, true);
    t->tmrTrace_Timer();  // markers move while the window is hidden
    EXPECT_TRUE(m->shaPlanets[2]->isVisibleTo(m));
    t->chkMVEM->setChecked(true);
    EXPECT_TRUE(m->isVisible());
    EXPECT_GT(Grey(m->picMVEM), 300);
    // Closing through the frame unticks the switch and keeps the picture.
    m->close();
    EXPECT_FALSE(t->chkMVEM->isChecked());
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(frmMVEM::loaded());
    EXPECT_GT(Grey(m->picMVEM), 300);
}

TEST_F(SimTest, OrbitButtonShowsTheTable)
{
    t->cmdOrbit_Click();
    EXPECT_TRUE(frmOrbitData::get()->isVisible());
}
