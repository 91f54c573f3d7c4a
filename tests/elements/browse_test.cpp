// The element editor's list: opening, paging and picking.
#include "fixture.h"

#include "core/elements.h"

namespace {

// Pages hold 5000 names. 12345 records split into 5000, 5000 and 2345, and page 3 of them is
// empty. 1000000 records end exactly at page 199, so that page cannot move forward.
TEST(PageArithmetic, Edges)
{
    struct Case {
        int32_t page, count, length;
        bool back, forward;
    };
    const Case cases[] = {
        {0, 0, 0, false, false},       {0, 1, 1, false, false},    {0, 5000, 5000, false, false},
        {0, 5001, 5000, false, true},  {1, 5001, 1, true, false},  {0, 12345, 5000, false, true},
        {2, 12345, 2345, true, false}, {3, 12345, 0, true, false}, {199, 1000000, 5000, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PageLength(c.page, c.count), c.length) << c.page << " " << c.count;
        // In every case here, going back is possible exactly when the page is above 0.
        EXPECT_EQ(CanPageBack(c.page), c.back) << c.page;
        EXPECT_EQ(CanPageForward(c.page, c.count), c.forward) << c.page << " " << c.count;
    }
}

TEST_F(EditorTest, OpeningShowsRecordOne)
{
    MakeCatalogue(12345);
    // A stale cursor; opening resets it to record 1 of page 0.
    ElementCatalogue.cursor = 77;  // left over from an earlier opening
    frmOrbitE *e = OpenEditor();
    EXPECT_EQ(e->cmbOrbitE->count(), 5000);
    EXPECT_EQ(e->cmbOrbitE->currentIndex(), 0);
    EXPECT_EQ(e->cmbOrbitE->currentText(), "Rec 1");
    // lblCB[2] shows the selected name's record number within the whole catalogue, not within the
    // page.
    EXPECT_EQ(e->lblCB[2]->text(), "1");
    EXPECT_EQ(ElementCatalogue.cursor, 1);
    EXPECT_EQ(e->search_from, 1);
    EXPECT_EQ(e->lblCB[0]->toolTip(), QStringLiteral("軌道要素ﾃﾞｰﾀを5000件、後に戻す"));
    EXPECT_EQ(e->lblCB[1]->toolTip(), QStringLiteral("軌道要素ﾃﾞｰﾀを5000件、前に進める"));
    // Rows 1..8 show columns 1, 9, 3, 4, 10, 6, 5, 11.
    const char *const expected[9] = {"", "2459001.5", "2.5", "0.1", "5", "3.95", "80", "70", "1"};
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(e->txtItem[row]->text(), expected[row]) << row;
    EXPECT_EQ(e->lblComment[0]->text(), QStringLiteral("準惑星・小惑星 Rec 1"));
    EXPECT_EQ(e->lblComment[1]->text(), "2020/6/1");  // JD 2459001.5 = 2020-06-01 0:00 UT
}

TEST_F(EditorTest, EmptyCatalogueLeavesEverythingEmpty)
{
    MakeCatalogue(0);
    frmOrbitE *e = OpenEditor();
    EXPECT_EQ(e->cmbOrbitE->count(), 0);
    EXPECT_EQ(e->lblCB[2]->text(), "0");
    for (int row = 1; row <= 8; ++row) EXPECT_TRUE(e->txtItem[row]->text().isEmpty());
    e->lblCB_Click(1);
    // With no records, moving forward leaves the page at 0.
    EXPECT_EQ(e->page_index, 0);
}

TEST_F(EditorTest, PagingAtTheEdges)
{
    MakeCatalogue(12345);
    frmOrbitE *e = OpenEditor();

    e->lblCB_Click(0);  // ↑ on page 0: nothing moves, the label is rewritten
    EXPECT_EQ(e->page_index, 0);
    EXPECT_EQ(e->cmbOrbitE->count(), 5000);
    EXPECT_EQ(e->lblCB[2]->text(), "1");

    e->lblCB_Click(1);
    EXPECT_EQ(e->page_index, 1);
    EXPECT_EQ(e->cmbOrbitE->itemText(0), "Rec 5001");
    EXPECT_EQ(e->cmbOrbitE->currentText(), "Rec 5001");
    EXPECT_EQ(e->lblCB[2]->text(), "5001");
    // Epochs shown follow 2459000.5 plus the record number: 2464001.5 for record 5001, and
    // 2467000.5 for record 8000 below.
    EXPECT_EQ(e->txtItem[1]->text(), "2464001.5");

    e->lblCB_Click(1);
    EXPECT_EQ(e->page_index, 2);
    // The last page holds 12345 − 10000 = 2345 names, and its first is record 10001.
    EXPECT_EQ(e->cmbOrbitE->count(), 2345);
    EXPECT_EQ(e->cmbOrbitE->itemText(2344), "Rec 12345");
    EXPECT_EQ(e->lblCB[2]->text(), "10001");

    // A spoiled label is rewritten when forward is refused on the last page, just as back is
    // refused on page 0.
    e->lblCB[2]->setText("x");
    e->lblCB_Click(1);  // ↓ on the last page
    EXPECT_EQ(e->page_index, 2);
    EXPECT_EQ(e->cmbOrbitE->count(), 2345);
    EXPECT_EQ(e->lblCB[2]->text(), "10001");
}

TEST_F(EditorTest, CursorBeyondTheLastPageSelectsNothing)
{
    MakeCatalogue(12345);
    frmOrbitE *e = OpenEditor();
    e->lblCB_Click(1);
    e->cmbOrbitE->setCurrentIndex(2999);
    e->cmbOrbitE_Click(2999);  // record 8000
    // The cursor counts within the page from 1. Index 2999 on page 1 is position 3000, which is
    // record 5000 + 3000 = 8000, and its mean anomaly field shows 8000 % 360.
    EXPECT_EQ(ElementCatalogue.cursor, 3000);
    EXPECT_EQ(e->lblCB[2]->text(), "8000");
    EXPECT_EQ(e->txtItem[8]->text(), QString::number(8000 % 360));

    // Page 2 keeps cursor 3000 though it has only 2345 names. Nothing is selected, the list box
    // keeps the old name and the fields still show record 8000, while the label reports 10000 +
    // 3000.
    e->lblCB_Click(1);  // page 2 has only 2345 names
    EXPECT_EQ(e->page_index, 2);
    EXPECT_EQ(e->cmbOrbitE->count(), 2345);
    EXPECT_EQ(e->cmbOrbitE->currentIndex(), -1);
    EXPECT_EQ(e->cmbOrbitE->currentText(), "Rec 8000");
    EXPECT_EQ(e->txtItem[1]->text(), "2467000.5");
    EXPECT_EQ(e->lblCB[2]->text(), "13000");  // beyond the catalogue's end

    e->lblCB_Click(0);  // back: position 3000 of page 1 again
    EXPECT_EQ(e->cmbOrbitE->currentIndex(), 2999);
    EXPECT_EQ(e->lblCB[2]->text(), "8000");
}

TEST_F(EditorTest, CometPerihelionDate)
{
    // Record 2 gets a comet name and a perihelion packed as year, month and day with a fraction of
    // the day in UT.
    MakeCatalogue(3, {{2, QStringLiteral("C/2021 A1 (Test)")}}, {{2, 20210914.75}});
    frmOrbitE *e = OpenEditor();
    e->cmbOrbitE_Click(1);
    EXPECT_EQ(e->lblComment[0]->text(), QStringLiteral("彗星 C/2021 A1 (Test) 近日点通過日 2021/9/15"));

    // 18:00 UT is 3:00 local time the next day; from 15:00 UT on the date moves.
    struct Case {
        double packed;
        int y, m, d;
    };
    // .625 is 15:00 UT and lands on the next local day, while .6249 falls just short. .9 on 31
    // December is 21:36 UT, which rolls both month and year. .123456789 is about 2:58 UT and stays
    // on the same day.
    const Case cases[] = {{20210914.75, 2021, 9, 15},      {20210914.625, 2021, 9, 15}, {20210914.6249, 2021, 9, 14},
                          {20210914.5, 2021, 9, 14},       {20211231.9, 2022, 1, 1},    {20210914, 2021, 9, 14},
                          {20210101.123456789, 2021, 1, 1}};
    for (const Case &c : cases) {
        int16_t y, m, d;
        PerihelionDate(c.packed, y, m, d);
        EXPECT_EQ(y, c.y) << c.packed;
        EXPECT_EQ(m, c.m) << c.packed;
        EXPECT_EQ(d, c.d) << c.packed;
    }
}

}  // namespace
