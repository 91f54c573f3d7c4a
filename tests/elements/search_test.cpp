// The name search: text checks, the walk over the catalogue and its wrap.
#include "fixture.h"

#include "core/elements.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Expected texts of the error raised for a refused search text and of the information message
// raised when no name matches.
const QString kBad = QStringLiteral("検索文字列が不正です。");
const QString kNone = QStringLiteral("該当天体は見つかりません。");

// Records are paged 5000 to a list page: record 5000 is the last entry of page 0 (index 4999), and
// record 5001 is the first of page 1.
TEST_F(EditorTest, MatchAtPageBoundaries)
{
    MakeCatalogue(12345, {{5000, QStringLiteral("Alpha")}, {5001, QStringLiteral("Beta")}});
    frmOrbitE *e = OpenEditor();

    e->txtSearch->setText("Alpha");
    e->cmdSearch_Click();
    EXPECT_EQ(e->page_index, 0);
    EXPECT_EQ(e->cmbOrbitE->currentIndex(), 4999);
    EXPECT_EQ(e->cmbOrbitE->currentText(), "Alpha");
    EXPECT_EQ(e->lblCB[2]->text(), "5000");
    // The epoch field follows MakeCatalogue: 2459000.5 + 5000 = 2464000.5.
    EXPECT_EQ(e->txtItem[1]->text(), "2464000.5");
    EXPECT_EQ(e->search_from, 1);  // the only match: the next search shows it again

    e->txtSearch->setText("Beta");
    e->cmdSearch_Click();
    EXPECT_EQ(e->page_index, 1);
    // Finding Beta reloads the list with page 1's 5000 names.
    EXPECT_EQ(e->cmbOrbitE->count(), 5000);
    EXPECT_EQ(e->cmbOrbitE->currentIndex(), 0);
    EXPECT_EQ(e->lblCB[2]->text(), "5001");
    EXPECT_TRUE(RecordedMessages().empty());
}

// Record 7777 lies on page 1 (records 5001 to 10000), so the second match also switches the page.
TEST_F(EditorTest, WalkThroughMatchesAndWrap)
{
    MakeCatalogue(12345, {{3, QStringLiteral("1 Ceres")}, {7777, QStringLiteral("Ceres B")}});
    frmOrbitE *e = OpenEditor();
    e->txtSearch->setText("Ceres");

    e->cmdSearch_Click();
    EXPECT_EQ(e->lblCB[2]->text(), "3");
    e->cmdSearch_Click();
    EXPECT_EQ(e->lblCB[2]->text(), "7777");
    EXPECT_EQ(e->page_index, 1);

    // After the last match the search starts again at the first, without
    // a message: "not found" is only for a text no name matches.
    e->cmdSearch_Click();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(e->lblCB[2]->text(), "3");
    EXPECT_EQ(e->page_index, 0);

    // Another text is searched from its own first match.
    e->txtSearch->setText("Ceres B");
    e->cmdSearch_Click();
    EXPECT_EQ(e->lblCB[2]->text(), "7777");
    // Going back to "Ceres" starts again at record 3, its first match.
    e->txtSearch->setText("Ceres");
    e->cmdSearch_Click();
    EXPECT_EQ(e->lblCB[2]->text(), "3");

    // A text with no match raises one information message, resets search_from to 1 and leaves the
    // list and fields on the last record shown.
    e->txtSearch->setText("Vesta");
    e->cmdSearch_Click();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, kNone);
    EXPECT_EQ(RecordedMessages()[0].style, MB_INFORMATION);
    EXPECT_EQ(RecordedMessages()[0].title, "information");
    EXPECT_EQ(e->search_from, 1);
    EXPECT_EQ(e->lblCB[2]->text(), "3");
    EXPECT_EQ(e->cmbOrbitE->currentText(), "1 Ceres");
}

// Record 10 is the last one, so after it next_from is already back at 1, and the third step finds
// record 4 as a plain Found.
TEST_F(EditorTest, LastMatchAtLastRecordWrapsWithoutMessage)
{
    MakeCatalogue(10, {{4, QStringLiteral("Eris")}, {10, QStringLiteral("136199 Eris")}});
    SearchStep s = CatalogueSearchStep("Eris", 1);
    EXPECT_EQ(s.outcome, SearchStep::Found);
    EXPECT_EQ(s.record, 4);
    s = CatalogueSearchStep("Eris", s.next_from);
    EXPECT_EQ(s.record, 10);
    EXPECT_EQ(s.next_from, 1);
    s = CatalogueSearchStep("Eris", s.next_from);
    EXPECT_EQ(s.outcome, SearchStep::Found);
    EXPECT_EQ(s.record, 4);

    // The editor's button walks the same sequence 4, 10, 4 as the direct steps above.
    frmOrbitE *e = OpenEditor();
    e->txtSearch->setText("Eris");
    for (const char *expected : {"4", "10", "4"}) {
        e->cmdSearch_Click();
        EXPECT_EQ(e->lblCB[2]->text(), expected);
    }
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(EditorTest, SearchTextRules)
{
    MakeCatalogue(20,
                  {{5, QStringLiteral("pluto")},
                   {6, QStringLiteral("Ｐｌｕｔｏ")},
                   {7, QStringLiteral("ABCDEFGHIJKLMNOPQRST (x)")}});
    frmOrbitE *e = OpenEditor();

    // The design's own text is a valid 11-character search text.
    EXPECT_EQ(e->txtSearch->text(), QStringLiteral("検索天体名(20文字以内)"));
    EXPECT_TRUE(SearchTextValid(e->txtSearch->text()));

    struct Case {
        QString text;
        QString message;  // empty: found
        int record;
    };
    // Record 5 is "pluto", so "Pluto" finds it with case ignored. The full-width "Ｐｌｕ" lands on
    // record 6, and " Rec" keeps its leading space, so it matches none of the "Rec n" names.
    const Case cases[] = {
        {QString(), kBad, 0},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QString(), 7},  // 20 characters
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST "), kBad, 0},      // 21
        {QStringLiteral("Pluto"), QString(), 5},                 // no exact match: case ignored
        {QStringLiteral("pluto"), QString(), 5},
        {QStringLiteral("Ｐｌｕ"), QString(), 6},
        {QStringLiteral(" Rec"), kNone, 0},  // not trimmed
    };
    for (const Case &c : cases) {
        RecordedMessages().clear();
        // Each case starts from record 1 with a "-" placeholder, so a refused or unmatched text is
        // shown to have left the displayed record alone.
        e->search_from = 1;
        e->lblCB[2]->setText("-");
        e->txtSearch->setText(c.text);
        e->cmdSearch_Click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(RecordedMessages().empty()) << c.text.toStdString();
            EXPECT_EQ(e->lblCB[2]->text(), QString::number(c.record)) << c.text.toStdString();
        } else {
            ASSERT_EQ(RecordedMessages().size(), 1u) << c.text.toStdString();
            EXPECT_EQ(RecordedMessages()[0].text, c.message);
            // A refused text is an error titled "error"; a text with no match is information.
            EXPECT_EQ(RecordedMessages()[0].style, c.message == kBad ? MB_ERROR : MB_INFORMATION);
            EXPECT_EQ(RecordedMessages()[0].title, c.message == kBad ? "error" : "information");
            EXPECT_EQ(e->lblCB[2]->text(), "-");
        }
    }
    // A refused text leaves search_from alone.
    e->search_from = 9;
    e->txtSearch->setText(QString());
    e->cmdSearch_Click();
    EXPECT_EQ(e->search_from, 9);
}

// Double-clicking the search box clears it and hands the default button from OK to Search.
TEST_F(EditorTest, DoubleClickMakesSearchTheDefaultButton)
{
    MakeCatalogue(20, {{12, QStringLiteral("Vesta")}});
    frmOrbitE *e = OpenEditor();
    e->show();
    EXPECT_TRUE(e->cmdOK->isDefault());

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), e->txtSearch->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e->txtSearch, &dbl);
    EXPECT_TRUE(e->txtSearch->text().isEmpty());
    EXPECT_TRUE(e->cmdSearch->isDefault());
    EXPECT_FALSE(e->cmdOK->isDefault());

    // Enter now searches instead of accepting the elements.
    e->txtSearch->setText("Vesta");
    // Return in the search box now finds record 12 while the editor stays open and slot 9 keeps 0,
    // so OK was not triggered.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e->txtSearch, &enter);
    EXPECT_EQ(e->lblCB[2]->text(), "12");
    EXPECT_TRUE(frmOrbitE::loaded());
    EXPECT_EQ(BodyTable.semi_major_au[9], 0);
}

}  // namespace
