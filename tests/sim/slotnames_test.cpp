// A body put into a user slot from the finder's list is named by every
// window that shows the slot, as after the element editor's OK.
#include "simfixture.h"

#include "approach/frmApproach.h"
#include "core/datafiles.h"
#include "core/state.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "views/frmAView.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

TEST_F(SimTest, AFinderRowNamesTheSlotInEveryWindow)
{
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    Activate(t);
    Click(t->cmdApproach);
    frmApproach *w = frmApproach::get();
    Type(w->cboBodyA->lineEdit(), QStringLiteral("Earth"));
    Type(w->cboBodyB->lineEdit(), QStringLiteral("433 Eros"));
    Type(w->txtFrom, QStringLiteral("2056/01/01"));
    Type(w->txtTo, QStringLiteral("2056/03/01"));
    Type(w->txtWithin, QStringLiteral("1"));  // the threshold bounds a pair too: Eros passes at 0.149 AU
    Click(w->cmdFind);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->searching() && w->cmdFind->isEnabled(); }, 60000));
    ASSERT_GE(w->grdResults->rowCount(), 1);

    // The inner-planets window exists before the row is picked, so it has
    // to hear of the slot's new body.
    frmMVEM *m = frmMVEM::get();
    QTableWidget *grid = w->grdResults;
    Activate(w);
    const QRect cell = grid->visualItemRect(grid->item(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    FlushEvents();
    ASSERT_TRUE(t->running());
    ASSERT_TRUE(t->chkPlanets[8]->isChecked());
    const QString eros = QStringLiteral("433 Eros");
    ASSERT_EQ(BodyTable.user_name[1], eros);

    EXPECT_EQ(t->chkPlanets[8]->text(), eros);
    EXPECT_EQ(t->lblP[8]->text(), eros);
    EXPECT_EQ(m->lblP[8]->text(), eros) << "the inner-planets window";
    EXPECT_EQ(t->lblPlanets[8]->text(), eros) << "the body panel's label";
    EXPECT_EQ(t->lblPlanets[8]->toolTip(), eros);
    t->cmdOrbit_Click();
    EXPECT_EQ(frmOrbitData::get()->lblRitem[8]->text(), eros) << "the table";
    EXPECT_EQ(frmOrbitData::get()->lblRitem[8]->toolTip(), eros);
    ASSERT_TRUE(frmAView::loaded());
    EXPECT_EQ(frmAView::get()->optViewPoint[1]->text(), eros) << "the view from a body";
}

}  // namespace
