// The close-approach finder in a person's hands: opened from the main
// window, bodies and span typed, the search run, a row double-clicked into
// a run at that approach.
#include "simfixture.h"

#include "approach/frmApproach.h"
#include "core/calendar.h"
#include "core/datafiles.h"
#include "core/fieldio.h"
#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Lets the search end (its answers arrive as events); bounded.
bool WaitForSearch(frmApproach *w)
{
    return WaitUntil([w] { return !w->searching() && w->cmdFind->isEnabled(); });
}

// The row whose column holds text.
int RowWith(QTableWidget *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column)->text().startsWith(text)) return r;
    return -1;
}

void DoubleClickRow(QTableWidget *grid, int row)
{
    ASSERT_GE(row, 0);
    Activate(grid->window());
    grid->scrollToItem(grid->item(row, 2));
    const QRect cell = grid->visualItemRect(grid->item(row, 2));
    QSignalSpy picked(grid, &QTableWidget::cellDoubleClicked);
    // A double click as the system delivers it: a click, then the second
    // press arriving as a double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    FlushEvents();
    ASSERT_EQ(picked.size(), 1) << "row " << row << " at " << cell.center().x() << "," << cell.center().y();
}

// A key as the system delivers it: to the open drop-down list when there
// is one, else to the focus widget.
void PressKey(Qt::Key key)
{
    QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key);
    FlushEvents();
}

class FinderWindow : public SimTest {
protected:
    frmApproach *Open()
    {
        Activate(t);
        Click(t->cmdApproach);
        EXPECT_TRUE(frmApproach::loaded() && frmApproach::get()->isVisible());
        return frmApproach::get();
    }
};

TEST_F(FinderWindow, EarthAndMarsFromTheButtonToARun)
{
    // The finder opens with the main window's model; its own box decides.
    Activate(t);
    Click(t->chkEphemeris);
    ASSERT_TRUE(t->chkEphemeris->isChecked());
    frmApproach *w = Open();
    EXPECT_TRUE(w->chkEphemeris->isChecked());
    Click(w->chkEphemeris);
    EXPECT_FALSE(w->chkEphemeris->isChecked());
    EXPECT_TRUE(t->chkEphemeris->isChecked());
    // The design: the next hundred years from the clock's day, 0.05 AU.
    EXPECT_EQ(w->txtFrom->text(), QStringLiteral("2021/09/04"));
    EXPECT_EQ(w->txtTo->text(), QStringLiteral("2121/09/04"));
    EXPECT_EQ(w->txtWithin->text(), QStringLiteral("0.05"));

    Type(w->cboBodyA->lineEdit(), QStringLiteral("地球"));
    Type(w->cboBodyB->lineEdit(), QStringLiteral("火星"));
    Type(w->txtFrom, QStringLiteral("2003/01/01"));
    Type(w->txtTo, QStringLiteral("2005/12/31"));
    // The threshold filters a pair too: none of the two comes within 0.05 AU.
    Click(w->cmdFind);
    ASSERT_TRUE(WaitForSearch(w));
    EXPECT_EQ(w->grdResults->rowCount(), 0);
    // Left empty, every minimum.
    Type(w->txtWithin, QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(w->txtWithin->text().isEmpty());
    Click(w->cmdFind);
    ASSERT_TRUE(WaitForSearch(w));
    ASSERT_EQ(w->grdResults->rowCount(), 2);  // 2003 and 2005
    const int row = RowWith(w->grdResults, 2, QStringLiteral("2003-08-27"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->grdResults->item(row, 0)->text(), QStringLiteral("地球"));
    EXPECT_EQ(w->grdResults->item(row, 1)->text(), QStringLiteral("火星"));
    EXPECT_EQ(w->grdResults->item(row, 3)->text(), QStringLiteral("0.373"));
    EXPECT_TRUE(w->grdResults->item(row, 4)->text().contains(u','));  // km grouped by three

    // The list grows with the window; a name is shown whole in its tool tip.
    const QSize list = w->grdResults->size();
    w->resize(w->width() + 200, w->height() + 100);
    FlushEvents();
    EXPECT_EQ(w->grdResults->size(), list + QSize(200, 100));
    EXPECT_EQ(w->grdResults->item(row, 1)->toolTip(), QStringLiteral("火星"));
    EXPECT_EQ(w->cmdClose->geometry().right(), w->width() - 9);

    // Sorting by distance puts 2003 first.
    w->grdResults->sortItems(3);
    EXPECT_TRUE(w->grdResults->item(0, 2)->text().startsWith(QStringLiteral("2003-08-27")));

    const double jd = GD2JD2(2003, 8, 27, 0, 0, 0, 1);
    // The running minimum the main window shows for a row: its date and
    // distance, as they stand in the row.
    const auto shownFor = [w](int r) {
        const QString date = w->grdResults->item(r, 2)->text().left(10);
        const QStringList ymd = date.split(u'-');
        return QStringLiteral("%1/%2/%3").arg(ymd[0].toInt()).arg(ymd[1].toInt()).arg(ymd[2].toInt()) + u'|' +
            w->grdResults->item(r, 3)->text() + QStringLiteral(" AU ( ") + w->grdResults->item(r, 4)->text() +
            QStringLiteral(" km)");
    };
    const auto shownNow = [this] { return t->lblDistance[0]->text() + u'|' + t->lblDistance[1]->text(); };
    const QString first = shownFor(0), second = shownFor(1);
    DoubleClickRow(w->grdResults, 0);
    ASSERT_TRUE(t->running());
    EXPECT_TRUE(t->chkPlanets[2]->isChecked() && t->chkPlanets[3]->isChecked());
    EXPECT_TRUE(t->chkDistance[2]->isChecked() && t->chkDistance[3]->isChecked());
    EXPECT_NEAR(SimClock.start_jd, jd - 3, 1.0);
    EXPECT_TRUE(t->optMode[1]->isChecked());  // one day a second
    // It stops at the approach, by the model the row was found with.
    EXPECT_EQ(SimClock.pause_set, 1);
    EXPECT_NEAR(SimClock.pause_jd, SimClock.start_jd + 3, 1e-4);
    EXPECT_EQ(t->lblDate1->text(), first.section(u'|', 0, 0));  // the pause date shown is the row's
    EXPECT_FALSE(t->chkEphemeris->isChecked());
    EXPECT_EQ(w->grdResults->item(0, 5)->text(), QStringLiteral("二体"));
    // The running minimum is the row's from the first frame, not the
    // distance three days before it; on to the pause it stays the row's.
    EXPECT_EQ(shownNow(), first);
    for (int n = 0; n < 400 && t->running(); ++n) t->tmrTrace_Timer();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(shownNow(), first);

    // The other row: its own figures, none of the run before.
    DoubleClickRow(w->grdResults, 1);
    ASSERT_TRUE(t->running());
    EXPECT_EQ(shownNow(), second);
}

TEST_F(FinderWindow, EveryCatalogueBodyThenACatalogueRowGoesIntoASlot)
{
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    frmApproach *w = Open();
    // The name box finds a catalogue body as the element editor does.
    Type(w->cboBodyB->lineEdit(), QStringLiteral("Eros"));
    PressKey(Qt::Key_Return);
    EXPECT_EQ(w->cboBodyB->currentText(), QStringLiteral("433 Eros"));

    Type(w->cboBodyB->lineEdit(), QStringLiteral("全小天体"));
    Type(w->txtFrom, QStringLiteral("2050/01/01"));
    Type(w->txtTo, QStringLiteral("2060/12/31"));
    Type(w->txtWithin, QStringLiteral("0.2"));
    Click(w->cmdFind);
    // The threshold edited while the search runs: the closing line still
    // names the one searched.
    Type(w->txtWithin, QStringLiteral("9.9"));
    ASSERT_TRUE(WaitForSearch(w));
    const int row = RowWith(w->grdResults, 1, QStringLiteral("433 Eros"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(w->grdResults->item(row, 2)->text().startsWith(QStringLiteral("2056-01-2")));
    EXPECT_TRUE(w->lblStatus->text().contains(QStringLiteral("件の最接近"))) << w->lblStatus->text().toStdString();
    EXPECT_TRUE(w->lblStatus->text().contains(QStringLiteral("0.2 AU以内"))) << w->lblStatus->text().toStdString();
    Type(w->txtWithin, QStringLiteral("0.2"));

    // Saved as the table saves: Shift_JIS, CR LF, quoted items.
    TempWorkDir work;
    Click(w->cmdSave);
    const QStringList files = QDir(work.path()).entryList({QStringLiteral("approach#*.csv")});
    ASSERT_EQ(files.size(), 1);
    QFile saved(work.file(files[0]));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith(EncodeCp932(QStringLiteral(
        "\"天体A\",\"天体B\",\"日時(日本時間)\",\"距離(AU)\",\"距離(km)\",\"計算\",\"元期からの年数\"\r\n"))));
    EXPECT_EQ(bytes.count("\r\n"), w->grdResults->rowCount() + 1);

    DoubleClickRow(w->grdResults, RowWith(w->grdResults, 1, QStringLiteral("433 Eros")));
    ASSERT_TRUE(t->running());
    EXPECT_FALSE(frmOrbitE::loaded() && frmOrbitE::get()->isVisible()) << "no editor in between";
    EXPECT_EQ(BodyTable.user_name[1], QStringLiteral("433 Eros"));
    EXPECT_TRUE(t->chkPlanets[8]->isChecked());
    EXPECT_TRUE(t->chkDistance[8]->isChecked() && t->chkDistance[2]->isChecked());
    EXPECT_EQ(pair_count, 2);
    // The first frame already shows Eros where its elements put it.
    double at[3];
    PositionAt(ElementsOf(9), SimClock.start_jd, at);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(BodyTable.helio_au[r + 1][9], at[r], 1e-9);
}

TEST_F(FinderWindow, CancelEndsASearchAndBadInputIsRefused)
{
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    frmApproach *w = Open();
    StartRecordingMessages();
    const struct {
        const char *a, *b, *from, *to, *within;
    } bad[] = {
        {"地球", "Vulcan", "2000/01/01", "2001/01/01", "0.05"}, {"地球", "火星", "2001/01/01", "2000/01/01", "0.05"},
        {"地球", "火星", "2000/02/30", "2001/01/01", "0.05"},   {"地球", "全小天体", "2000/01/01", "2001/01/01", "-1"},
        {"地球", "地球", "2000/01/01", "2001/01/01", "0.05"},
    };
    for (const auto &c : bad) {
        Type(w->cboBodyA->lineEdit(), QString::fromUtf8(c.a));
        Type(w->cboBodyB->lineEdit(), QString::fromUtf8(c.b));
        Type(w->txtFrom, QString::fromUtf8(c.from));
        Type(w->txtTo, QString::fromUtf8(c.to));
        Type(w->txtWithin, QString::fromUtf8(c.within));
        RecordedMessages().clear();
        Click(w->cmdFind);
        ASSERT_EQ(RecordedMessages().size(), 1u) << c.b << " " << c.from;
        EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("接近検索"));
        EXPECT_FALSE(w->searching());
    }
    StopRecordingMessages();

    // Every catalogue body over four thousand years, cancelled at once.
    Type(w->cboBodyB->lineEdit(), QStringLiteral("全小天体"));
    Type(w->txtFrom, QStringLiteral("1000/01/01"));
    Type(w->txtTo, QStringLiteral("4999/12/31"));
    Type(w->txtWithin, QStringLiteral("0.05"));
    Click(w->cmdFind);
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    Click(w->cmdCancel);
    ASSERT_TRUE(WaitForSearch(w));
    EXPECT_TRUE(w->lblStatus->text().startsWith(QStringLiteral("中止しました"))) << w->lblStatus->text().toStdString();
}

TEST_F(FinderWindow, TypedNamesAreListedAndTakenNeverSearched)
{
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    frmApproach *w = Open();
    Type(w->txtFrom, QStringLiteral("2030/01/01"));
    Type(w->txtTo, QStringLiteral("2031/12/31"));

    // The live list under each box; Enter takes the best match and starts
    // no search, with the list open or closed.
    struct Case {
        QComboBox *box;
        const char *typed;
        const char *listedFirst;
        const char *taken;
    } cases[] = {
        {w->cboBodyB, "vesta", "4 Vesta", "4 Vesta"},
        {w->cboBodyA, "mars", "火星", "火星"},
        {w->cboBodyA, "冥王星", "134340 Pluto", "134340 Pluto"},
        {w->cboBodyB, "433", "433 Eros", "433 Eros"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.box->lineEdit(), QString::fromUtf8(c.typed));
        NameList *list = c.box == w->cboBodyA ? w->lstBodyA : w->lstBodyB;
        ASSERT_FALSE(list->shown().empty());
        EXPECT_EQ(list->shown().front().name(), QString::fromUtf8(c.listedFirst));
        PressKey(Qt::Key_Return);
        EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.taken));
        EXPECT_FALSE(w->searching());
        EXPECT_EQ(w->grdResults->rowCount(), 0);
        EXPECT_TRUE(w->lblStatus->text().isEmpty());
        PressKey(Qt::Key_Return);  // again, the list closed
        EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.taken));
        EXPECT_FALSE(w->searching());
    }

    // A name picked from the list by keys: the second Halley.
    Type(w->cboBodyB->lineEdit(), QStringLiteral("halley"));
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(w->cboBodyB->currentText(), QStringLiteral("2688 Halley"));
    EXPECT_FALSE(w->searching());

    // One way to look a name up: no second search box or "search" button.
    EXPECT_EQ(w->findChild<QWidget *>(QStringLiteral("txtSearch")), nullptr);
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        EXPECT_NE(b->text().toLower(), QStringLiteral("search")) << b->objectName().toStdString();

    // A name typed and searched at once is taken as the matcher ranks it;
    // Enter outside the name boxes starts the search (the default button).
    Type(w->cboBodyA->lineEdit(), QStringLiteral("地球"));
    Type(w->cboBodyB->lineEdit(), QStringLiteral("vesta"));
    Type(w->txtWithin, QStringLiteral("10"));  // the threshold bounds a pair too
    StartRecordingMessages();
    ::PressKey(w->txtWithin, Qt::Key_Return);
    ASSERT_TRUE(WaitForSearch(w));
    StopRecordingMessages();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(w->cboBodyB->currentText(), QStringLiteral("4 Vesta"));
    ASSERT_GE(w->grdResults->rowCount(), 1);
    EXPECT_EQ(w->grdResults->item(0, 1)->text(), QStringLiteral("4 Vesta"));
}

}  // namespace
