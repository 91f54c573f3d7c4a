// Enter and Escape in the element editor: OK is the default button (search
// after a double click on the search box), cancel takes Escape.
#include "fixture.h"

#include <functional>

namespace {

// Each case puts the focus somewhere else, yet Enter still reaches OK. The editor closes, slot 9
// takes 2.5 (the value every generated record carries in column 9), Start is enabled again and no
// message is raised.
TEST_F(EditorTest, EnterAcceptsTheElementsFromAnyFieldOrTheList)
{
    struct Case {
        const char *focus;
        std::function<QWidget *(frmOrbitE *)> control;
    };
    const Case cases[] = {
        {"the window itself", [](frmOrbitE *e) -> QWidget * { return e; }},
        {"the name list", [](frmOrbitE *e) -> QWidget * { return e->cmbOrbitE; }},
        {"an element field", [](frmOrbitE *e) -> QWidget * { return e->txtItem[3]; }},
        {"OK itself", [](frmOrbitE *e) -> QWidget * { return e->cmdOK; }},
    };
    MakeCatalogue(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        // Zeroed before each open so the check after Enter shows a fresh write, not the previous
        // case's 2.5.
        BodyTable.semi_major_au[9] = 0;
        frmOrbitE *e = OpenEditor();
        PressKey(c.control(e), Qt::Key_Return);
        FlushEvents();
        EXPECT_FALSE(frmOrbitE::loaded());
        EXPECT_EQ(BodyTable.semi_major_au[9], 2.5);
        EXPECT_TRUE(frmTrace::get()->cmdStart->isEnabled());
        EXPECT_TRUE(RecordedMessages().empty());
    }
}

TEST_F(EditorTest, EnterOnABadFieldKeepsTheEditorOpenAndEscapeCancels)
{
    MakeCatalogue(20);
    frmOrbitE *e = OpenEditor();
    // Every generated record shows 0.1 in field 3; "1" is refused with a single error and the
    // editor stays loaded.
    e->txtItem[3]->setText(QStringLiteral("1"));
    PressKey(e->txtItem[3], Qt::Key_Enter);
    FlushEvents();
    ASSERT_TRUE(frmOrbitE::loaded());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("軌道離心率が不正です。"));

    // Escape cancels from the same field: the slot 9 tick set by OpenEditor is cleared and nothing
    // is written.
    PressKey(e->txtItem[3], Qt::Key_Escape);
    FlushEvents();
    EXPECT_FALSE(frmOrbitE::loaded());
    EXPECT_FALSE(frmTrace::get()->chkPlanets[8]->isChecked());
    EXPECT_TRUE(frmTrace::get()->cmdStart->isEnabled());
    EXPECT_EQ(BodyTable.semi_major_au[9], 0);
}

}  // namespace
