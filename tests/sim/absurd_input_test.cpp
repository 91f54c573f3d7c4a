// Elements that the editor accepts but that lie far outside any real orbit
// (a of 1e300 AU, a period of 1e-300 years, an epoch of 1e300) must carry a
// whole run through every window without a crash, a hang or undefined
// behaviour: positions may overflow to infinities and NaN, and every place
// that turns them into pixels or 16-bit numbers has to cope.
#include "simfixture.h"

#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmDate.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

#include <QDir>
#include <QFile>

namespace {

// Ticks slot 9 in the main window, types the elements into the editor and
// presses OK. True when the editor accepted them.
bool EnterSlot9(frmTrace *t, const QString &name, const std::array<const char *, 8> &items)
{
    t->chkPlanets[8]->setChecked(true);
    frmOrbitE *e = frmOrbitE::get();
    e->cmbOrbitE->setEditText(name);
    for (int row = 1; row <= 8; ++row) e->txtItem[row]->setText(QString::fromLatin1(items[row - 1]));
    RecordedMessages().clear();
    e->cmdOK_Click();
    return RecordedMessages().empty();
}

}  // namespace

TEST_F(SimTest, AbsurdButAcceptedElementsRunThroughEveryWindow)
{
    //                 epoch      a         e          i      P         Ω      ω      M
    const std::array<const char *, 8> cases[] = {
        {"2459800.5", "1e300", "0.5", "10", "1e-300", "80", "73", "334"},
        {"1e300", "1e-300", "0.999999999999", "180", "1e300", "360", "0", "360"},
        {"1e-300", "1e300", "0", "0", "1e300", "0", "360", "0"},
        {"2459800.5", "1.7976931348623157e308", "0.9999999999999999", "90", "4.9e-324", "1", "2", "3"},
    };
    for (const auto &items : cases)
        for (bool autoScale : {true, false}) {
            SCOPED_TRACE(items[1]);
            SCOPED_TRACE(autoScale);
            TempWorkDir dir;
            ASSERT_TRUE(EnterSlot9(t, QStringLiteral("Absurd \"quoted\", name"), items));
            // Earth as the rotation body and a pair with the odd body.
            t->chkPlanets[2]->setChecked(true);
            t->chkDistance[2]->setChecked(true);
            t->chkDistance[8]->setChecked(true);
            t->optPlanets[2]->setChecked(true);
            t->chkVRSS->setChecked(autoScale);  // scale from the outermost body, or as set
            StartRun(4, true);
            ASSERT_TRUE(t->running());
            frmWCity *w = frmWCity::get();
            w->cmdOK_Click();  // opens the rotation and the sky views
            t->lblPlanets_Click(8);
            frmOrbitData::get();
            for (int n = 0; n < 3; ++n) {
                t->tmrTrace_Timer();
                t->tmrActive_Timer();
                if (frmPlanets::loaded()) frmPlanets::get()->tmrPlanets_Timer();
                if (frmView::loaded()) frmView::get()->tmrView_Timer();
            }
            t->picTrace_MouseMove(10, 10);
            frmOrbitData::get()->cmdSave_Click();
            EXPECT_EQ(QDir(dir.path()).entryList({"plavorix#*.csv"}).size(), 1);
            t->cmdStop_Click();
            t->chkPlanets[8]->setChecked(false);
            FlushEvents();
        }
}

TEST_F(SimTest, EditorShowsAbsurdCatalogueEpochsWithoutOverflow)
{
    // The largest numbers a catalogue line can hold (anything that does not
    // read as a finite number reads as 0).
    const double epochs[] = {0, 1e300, -1e300, 1.7976931348623157e308};
    const double perihelia[] = {0, 1e300, -99999999999.5, -1.7976931348623157e308};
    std::vector<CatalogueRow> rows(3);
    for (int r = 1; r <= 3; ++r) {
        rows[size_t(r - 1)].name = QStringLiteral("odd %1").arg(r);
        rows[size_t(r - 1)].values[1] = epochs[r];
        rows[size_t(r - 1)].values[7] = perihelia[r];
    }
    ASSERT_TRUE(LoadCatalogue(rows));
    t->chkPlanets[8]->setChecked(true);
    frmOrbitE *e = frmOrbitE::get();
    for (int i = 0; i < 3; ++i) {
        e->cmbOrbitE_Click(i);
        EXPECT_TRUE(e->lblComment[0]->text().startsWith(QStringLiteral("彗星 odd"))) << i;
        EXPECT_FALSE(e->lblComment[1]->text().isEmpty()) << i;
    }
    e->cmdCancel_Click();
}
