// The keys after a run started from the keyboard: whatever held the focus
// before the start, Space pauses and resumes, → steps a paused run and no
// box changes under the keys.
#include "simfixture.h"

#include "core/state.h"
#include "sim/frmTrace.h"
#include "testutil.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// A key pressed on the keyboard: it goes to the widget holding the focus.
void Key(QWidget *window, int key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key(key));
    FlushEvents();
}

// Tab pressed until control holds the focus (at most once round the
// window's controls); false when Tab never reaches it.
bool TabTo(QWidget *window, QWidget *control)
{
    for (int n = 0; n < 80; ++n) {
        if (QApplication::focusWidget() == control) return true;
        Key(window, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == control;
}

// The check boxes and rates of the main window, ticked or not.
QString BoxStates(frmTrace *t)
{
    QString s;
    for (QAbstractButton *b : t->findChildren<QAbstractButton *>())
        if (b->isCheckable()) s += b->isChecked() ? u'1' : u'0';
    return s;
}

// Enter, Space, →, Space, Enter wherever the focus is: a run starts, pauses,
// steps a day and resumes; the last Enter starts no second run, and no box
// or rate changes.
void EnterSpaceStepSpaceEnter(frmTrace *t)
{
    const QString boxes = BoxStates(t);
    Key(t, Qt::Key_Return);
    ASSERT_TRUE(t->running());
    Key(t, Qt::Key_Space);
    EXPECT_FALSE(t->running());
    EXPECT_TRUE(t->cmdWait->isEnabled()) << "paused, not ended";
    const double paused = SimClock.current_jd;
    Key(t, Qt::Key_Right);
    EXPECT_NEAR(SimClock.current_jd - paused, 1.0, 1e-9);
    EXPECT_FALSE(t->running());
    Key(t, Qt::Key_Space);
    EXPECT_TRUE(t->running());
    const double start = SimClock.start_jd;
    Key(t, Qt::Key_Return);  // "start" is disabled: no second run
    EXPECT_TRUE(t->cmdWait->isEnabled());
    EXPECT_EQ(SimClock.start_jd, start);
    EXPECT_EQ(BoxStates(t), boxes);
}

TEST_F(SimTest, EnterThenSpacePausesOnAFreshWindow)
{
    t->optMode[1]->setChecked(true);  // one day a second, so → steps a day
    PressKeyAsItOpens(t, Qt::Key_Return);
    FlushEvents();
    ASSERT_TRUE(t->running());
    EXPECT_TRUE(t->chkStartNow->isChecked());
    Key(t, Qt::Key_Space);
    EXPECT_FALSE(t->running());
    EXPECT_TRUE(t->chkStartNow->isChecked()) << "Space went to the start-now box";
    t->cmdStop_Click();

    // The whole sequence, again from the window as it opened.
    EnterSpaceStepSpaceEnter(t);
}

// A control reached with Tab and then disabled by the run start hands the
// focus to the orbit picture. (No pair: the view from a body would open
// and take the keys as the active window.)
TEST_F(SimTest, KeysAfterTabToEachControlARunDisables)
{
    Choose({3, 4});
    t->optMode[1]->setChecked(true);
    const std::pair<const char *, std::function<QWidget *()>> controls[] = {
        {"start", [this] { return static_cast<QWidget *>(t->cmdStart); }},
        {"a body box", [this] { return static_cast<QWidget *>(t->chkPlanets[3]); }},
        {"a closest-approach box", [this] { return static_cast<QWidget *>(t->chkDistance[2]); }},
    };
    for (const auto &[what, control] : controls) {
        SCOPED_TRACE(what);
        Activate(t);
        FlushEvents();
        ASSERT_TRUE(TabTo(t, control()));
        EnterSpaceStepSpaceEnter(t);
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == t->picTrace || focus == t->cmdWait) << (focus ? focus->objectName().toStdString() : "");
        t->cmdStop_Click();
        FlushEvents();
    }
}

}  // namespace
