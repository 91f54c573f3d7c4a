// Keys and mouse on the main window: each acts through the control it
// stands for, with that control's checks.
#include "simfixture.h"

#include "core/state.h"
#include "sim/frmDate.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "ui/placement.h"
#include "testutil.h"
#include "ui/services.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

struct KeyCase {
    const char *what;
    int key;
    Qt::KeyboardModifiers mods;
    int tilt, scale, rotate;  // expected afterwards, from tilt 15, scale 197, rotation 30
};

TEST_F(SimTest, KeysChangeTheViewThroughItsControls)
{
    const KeyCase cases[] = {
        {"plus", Qt::Key_Plus, Qt::NoModifier, 15, 207, 30},
        {"plus with shift", Qt::Key_Plus, Qt::ShiftModifier, 15, 207, 30},
        {"minus", Qt::Key_Minus, Qt::NoModifier, 15, 187, 30},
        {"up", Qt::Key_Up, Qt::NoModifier, 20, 197, 30},
        {"down", Qt::Key_Down, Qt::NoModifier, 10, 197, 30},
        {"home", Qt::Key_Home, Qt::NoModifier, 15, 120, 0},
    };
    Choose({3});
    StartRun(1);
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.what);
        t->scrXRotate->setValue(15);
        t->scrSS->setValue(197);
        t->lblYRotate_Click();
        t->RotateYSteps(2);
        EXPECT_TRUE(t->TraceKey(c.key, c.mods));
        EXPECT_EQ(t->scrXRotate->value(), c.tilt);
        EXPECT_EQ(ViewSettings.tilt_deg, c.tilt);
        EXPECT_EQ(t->scrSS->value(), c.scale);
        EXPECT_EQ(ViewSettings.scale_px_per_au, c.scale);
        EXPECT_EQ(ViewSettings.y_rotate_deg, c.rotate);
        EXPECT_EQ(t->lblYRotate->text(), QString::number(c.rotate));
        EXPECT_TRUE(t->running());  // the guarded change starts the timer again
    }
    // The scale stays within the bar's range.
    t->scrSS->setValue(445);
    t->TraceKey(Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(t->scrSS->value(), 450);
    // Keys nobody uses go on to the window's other handling.
    EXPECT_FALSE(t->TraceKey(Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(t->TraceKey(Qt::Key_Space, Qt::ControlModifier));

    // Idle: the scale bar is hidden, so neither keys nor wheel change it.
    t->cmdStop_Click();
    t->TraceKey(Qt::Key_Minus, Qt::NoModifier);
    t->TraceWheel(+3);
    EXPECT_EQ(t->scrSS->value(), 450);
}

TEST_F(SimTest, SpaceStepsHelpAndQuitActAsTheirButtons)
{
    Choose({3});
    // Idle: "stop" is disabled and Space does nothing.
    t->TraceKey(Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(t->running());
    StartRun(1);
    PressKey(t, Qt::Key_Space);  // through the window, as the keyboard sends it
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
    const double paused = SimClock.current_jd;
    t->TraceKey(Qt::Key_Right, Qt::NoModifier);
    t->TraceKey(Qt::Key_Right, Qt::NoModifier);
    t->TraceKey(Qt::Key_Left, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(SimClock.current_jd, paused + 1);
    t->TraceKey(Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->cmdWait->text(), QStringLiteral("stop"));

    const size_t before = RecordedLaunches().size() + RecordedMessages().size();
    t->TraceKey(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(RecordedLaunches().size() + RecordedMessages().size(), before + 1);
    const int ends = EndRequests();
    t->TraceKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(EndRequests(), ends + 1);
}

void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(SimTest, WheelScalesAndDragTurnsAndTiltsThePicture)
{
    Choose({3});
    StartRun(1);
    t->scrSS->setValue(197);
    QWidget *pic = t->picTrace;
    QWheelEvent wheel(QPointF(50, 50), QPointF(pic->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pic, &wheel);
    EXPECT_EQ(t->scrSS->value(), 217);

    // Right by two steps' width: 30°, and the release is no click.
    Mouse(pic, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(pic, QEvent::MouseMove, {165, 100}, Qt::LeftButton);
    Mouse(pic, QEvent::MouseButtonRelease, {165, 100}, Qt::NoButton);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 30);
    // Left by three steps and up: round past 0, tilt up two steps.
    Mouse(pic, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton);
    Mouse(pic, QEvent::MouseMove, {110, 175}, Qt::LeftButton);
    Mouse(pic, QEvent::MouseButtonRelease, {110, 175}, Qt::NoButton);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 345);
    EXPECT_EQ(t->scrXRotate->value(), 25);
    // A click without a drag is still the picture's 15° step.
    Mouse(pic, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    Mouse(pic, QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 0);
    EXPECT_TRUE(t->running());
}

}  // namespace

namespace {

// Wholly within the area.
bool Inside(const QRect &frame, const QRect &area) { return area.contains(frame); }

// The keyboard alone runs a session: Enter starts, Space pauses and
// resumes (the focus has gone to the stop button, not on to "end"), and a
// run ended from its buttons leaves the focus on start for the next Enter.
TEST_F(SimTest, KeyboardStartsPausesAndEndsARun)
{
    Choose({3});
    t->optMode[1]->setChecked(true);
    PressKey(t->cmdStart, Qt::Key_Return);
    ASSERT_TRUE(t->running());
    EXPECT_EQ(t->focusWidget(), t->cmdWait);
    PressKey(t->focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(t->running());
    EXPECT_TRUE(t->cmdWait->isEnabled());  // paused, not ended
    PressKey(t->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(t->running());
    PressKey(t->cmdStop, Qt::Key_Space);
    EXPECT_FALSE(t->cmdWait->isEnabled());
    EXPECT_EQ(t->focusWidget(), t->cmdStart);
    PressKey(t->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(t->running());
}

TEST_F(SimTest, DialogsAndTheTableOpenOnTheMainWindowsScreen)
{
    t->show();
    const QRect area = AvailableAreaOf(t);
    t->lblDate1_Click();
    EXPECT_TRUE(Inside(frmDate::get()->frameGeometry(), area));
    // Centred over the main window as far as the screen allows (the frame
    // the window system adds once shown may shift it by its border).
    const QRect dialog = frmDate::get()->frameGeometry();
    const QPoint want = CentreOver(t->frameGeometry(), dialog.size(), area);
    EXPECT_LE((dialog.topLeft() - want).manhattanLength(), 4);
    frmDate::get()->cmdCancel_Click();

    t->cmdOrbit_Click();
    frmOrbitData *data = frmOrbitData::get();
    EXPECT_TRUE(data->isVisible());
    EXPECT_TRUE(Inside(data->frameGeometry(), area));
    // Shown again, it stays where it is.
    data->move(data->pos() + QPoint(-3, -2));
    FlushEvents();
    const QPoint moved = data->pos();
    t->cmdOrbit_Click();
    EXPECT_EQ(data->pos(), moved);
}

}  // namespace
