// Enter and Escape in the main window ("start" is its default button) and in
// the pause-date dialog.
#include "simfixture.h"

#include "core/calendar.h"
#include "core/state.h"
#include "sim/frmDate.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/services.h"

#include <functional>

namespace {

TEST_F(SimTest, EnterStartsARunWhateverControlHoldsTheFocus)
{
    struct Case {
        const char *focus;
        std::function<QWidget *()> control;
    };
    const Case cases[] = {
        {"the window itself", [this]() -> QWidget * { return t; }},
        {"a body's check box", [this]() -> QWidget * { return t->chkPlanets[2]; }},
        {"a speed option", [this]() -> QWidget * { return t->optMode[1]; }},
        {"the scale scroll bar", [this]() -> QWidget * { return t->scrSS; }},
        {"the automatic scale box", [this]() -> QWidget * { return t->chkVRSS; }},
        {"start itself", [this]() -> QWidget * { return t->cmdStart; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        Choose({3});
        ASSERT_FALSE(t->tmrTrace->isActive());
        PressKey(c.control(), Qt::Key_Return);
        EXPECT_TRUE(t->tmrTrace->isActive());
        EXPECT_FALSE(t->cmdStart->isEnabled());
        t->cmdStop_Click();
    }
}

TEST_F(SimTest, EnterLeavesStartAloneOnAnotherButtonOrWhileStartIsDisabled)
{
    Choose({3});
    // A focused command button takes Enter itself: "about" shows its box.
    PressKey(t->cmdAbout, Qt::Key_Return);
    EXPECT_FALSE(t->tmrTrace->isActive());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("version"));

    // While "start" is disabled (the element editor or the date dialog is
    // open) Enter does nothing, and Escape never does anything here.
    t->cmdStart->setEnabled(false);
    PressKey(t->chkPlanets[2], Qt::Key_Return);
    PressKey(t, Qt::Key_Escape);
    EXPECT_FALSE(t->tmrTrace->isActive());
    EXPECT_EQ(RecordedMessages().size(), 1u);
}

TEST_F(SimTest, EnterAcceptsAndEscapeCancelsThePauseDate)
{
    DT_set();
    t->lblDate1_Click();
    frmDate *d = frmDate::get();
    d->txtDD->setText(QStringLiteral("7"));
    PressKey(d->txtDD, Qt::Key_Return);
    FlushEvents();
    EXPECT_FALSE(frmDate::loaded());
    EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2021/9/7"));
    EXPECT_EQ(SimClock.pause_set, 1);
    EXPECT_TRUE(t->cmdStart->isEnabled());

    t->lblDate1_Click();
    PressKey(frmDate::get()->txtYY, Qt::Key_Escape);
    FlushEvents();
    EXPECT_FALSE(frmDate::loaded());
    EXPECT_EQ(t->lblDate1->text(), QString());
    EXPECT_EQ(SimClock.pause_set, 0);
    EXPECT_TRUE(t->cmdStart->isEnabled());
}

}  // namespace
