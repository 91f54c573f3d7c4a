// Keys and mouse gestures of the main window. Each stands for a control and
// acts through it, so the control's own handler runs with its own checks: a
// disabled button or a hidden scroll bar does nothing here either.
#include "sim/frmTrace.h"

#include "core/state.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Horizontal drag distance for one 15° rotation step, and vertical distance
// for one tilt step, in pixels.
constexpr int kRotateDragPx = 30;
constexpr int kTiltDragPx = 12;

// The keys a control focused from the keyboard keeps for itself: Space on
// a button or box, the arrows on a rate (they move the choice) and on a
// scroll bar (with Home, End and the page keys). The date-time field keeps
// every key but F1 and Ctrl+Q however it got the focus.
bool OwnKey(const QWidget *control, int key)
{
    if (qobject_cast<const QScrollBar *>(control)) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
    if (qobject_cast<const QRadioButton *>(control)) {
        switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
        }
    }
    if (qobject_cast<const QAbstractButton *>(control)) return key == Qt::Key_Space;
    return false;
}

// Watches the keys and the mouse of the main window. A key sent to a
// control goes to the window's key table (TraceKey) first, unless the
// control was focused from the keyboard and the key is one of its own; so
// after a click anywhere in the window Space pauses and the arrows step,
// whatever was clicked. Keys that reach the window itself go to the table
// too, and over the orbit picture the wheel scales and a drag turns.
class TraceInput : public QObject {
public:
    // The picture and the date-time field are remembered apart: while the
    // window is being destroyed its children still send events here, after
    // the frmTrace part of it is gone, so the filter must not reach them
    // through the window.
    explicit TraceInput(frmTrace *t) : QObject(t), m_t(t), m_pic(t->picTrace), m_field(t->dtpStart) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return Key(watched, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn: {
            // Focus given from the keyboard (Tab) or by the program hands the
            // control its own keys; focus taken by a click does not.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why != Qt::MouseFocusReason && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                m_clicked = false;
            return false;
        }
        case QEvent::FocusOut:
            // A control that loses the focus because it was disabled (a run
            // start, the editor opening) would hand it down the Tab chain to
            // a box that keeps Space; the picture takes it instead, once the
            // disabling is over, so the key table applies.
            if (const auto *w = qobject_cast<QWidget *>(watched); w && !w->isEnabled()) m_lostToDisabling = true;
            return false;
        case QEvent::EnabledChange:
            if (m_lostToDisabling && !static_cast<QWidget *>(watched)->isEnabled()) {
                m_lostToDisabling = false;
                if (m_pic->isEnabled()) m_pic->setFocus(Qt::OtherFocusReason);
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Pressed(watched);
            break;
        default:
            break;
        }
        if (watched != m_pic) return false;
        return PictureMouse(event);
    }

private:
    bool InField(const QObject *o) const
    {
        for (; o; o = o->parent())
            if (o == m_field) return true;
        return false;
    }

    bool Key(QObject *watched, const QKeyEvent *key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (watched == m_t) return m_t->TraceKey(key->key(), mods);
        // Only the control the key was sent to decides; the same event
        // passed on to the control's parents is left to the window.
        if (watched != QApplication::focusWidget()) return false;
        const bool command = key->key() == Qt::Key_F1 || (mods == Qt::ControlModifier && key->key() == Qt::Key_Q);
        if (!command) {
            if (InField(watched)) return false;
            if (!m_clicked && mods == Qt::NoModifier && OwnKey(static_cast<QWidget *>(watched), key->key()))
                return false;
        }
        return m_t->TraceKey(key->key(), mods);
    }

    void Pressed(QObject *watched)
    {
        if (InField(watched)) {
            m_clicked = false;
            return;
        }
        m_clicked = true;
        // A click elsewhere ends typing in the date-time field: a control
        // that takes no focus from a click leaves the keys to the picture.
        if (QWidget *focus = QApplication::focusWidget(); focus && InField(focus))
            m_pic->setFocus(Qt::MouseFocusReason);
    }

    bool PictureMouse(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::Wheel: {
            // Whole notches of 120 eighths of a degree; the rest waits for more.
            m_wheel += static_cast<QWheelEvent *>(event)->angleDelta().y();
            const int notches = m_wheel / 120;
            m_wheel -= notches * 120;
            m_t->TraceWheel(notches);
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton) {
                m_pressed = true;
                m_dragged = false;
                m_last = m->position().toPoint();
            }
            return false;
        }
        case QEvent::MouseMove: {
            const auto *m = static_cast<QMouseEvent *>(event);
            if (!m_pressed || !(m->buttons() & Qt::LeftButton)) return false;
            const QPoint d = m->position().toPoint() - m_last;
            int steps = d.x() / kRotateDragPx;
            if (steps != 0) {
                m_t->TraceDrag(steps, 0);
                m_last.rx() += steps * kRotateDragPx;
                m_dragged = true;
            }
            steps = d.y() / kTiltDragPx;
            if (steps != 0) {
                // Dragging up raises the tilt, as Up does.
                m_t->TraceDrag(0, -steps);
                m_last.ry() += steps * kTiltDragPx;
                m_dragged = true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const bool dragged = m_pressed && m_dragged;
            m_pressed = false;
            m_dragged = false;
            // A drag is not a click: the picture's click step does not follow.
            return dragged;
        }
        default:
            return false;
        }
    }

    frmTrace *m_t;
    QWidget *m_pic;
    const QObject *m_field;
    int m_wheel = 0;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_clicked = false;          // the last the user did was a click, not Tab
    bool m_lostToDisabling = false;  // the focus left a control being disabled
    QPoint m_last;
};

}  // namespace

void frmTrace::UseTraceInput()
{
    // Boxes and rates take the focus from Tab only, so a click on one
    // leaves the keys where they were; the picture takes it from a click.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (!qobject_cast<QPushButton *>(b)) b->setFocusPolicy(Qt::TabFocus);
    // The picture holds the keys of the key table: it takes the focus from a
    // click, and from Tab as the first control, so the window opens with
    // the focus on it (no box that would keep Space).
    picTrace->setFocusPolicy(Qt::StrongFocus);
    auto *input = new TraceInput(this);
    installEventFilter(input);
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(input);
}

bool frmTrace::TraceKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::ControlModifier && key == Qt::Key_Q) {
        cmdEnd->click();
        return true;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    switch (key) {
    case Qt::Key_Space:
        cmdWait->click();  // does nothing while the button is disabled
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        TraceWheel(+1);
        return true;
    case Qt::Key_Minus:
        TraceWheel(-1);
        return true;
    case Qt::Key_Up:
        TraceDrag(0, +1);
        return true;
    case Qt::Key_Down:
        TraceDrag(0, -1);
        return true;
    case Qt::Key_Right:
        StepTick(+1);
        return true;
    case Qt::Key_Left:
        StepTick(-1);
        return true;
    case Qt::Key_Home:
        // The designed view: the start tilt, no rotation, and the start scale
        // while the scale bar is shown.
        if (fraXRotate->isEnabled()) scrXRotate->setValue(START_TILT_DEG);
        lblYRotate_Click();
        if (fraSS->isVisibleTo(this) && fraSS->isEnabled()) scrSS->setValue(START_SCALE_PX_PER_AU);
        return true;
    case Qt::Key_F1:
        cmdHelp->click();
        return true;
    default:
        return false;
    }
}

void frmTrace::TraceWheel(int notches)
{
    // The scale bar's own page step, within its range; only while it is shown.
    if (!fraSS->isVisibleTo(this) || !fraSS->isEnabled() || notches == 0) return;
    scrSS->triggerAction(notches > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    if (notches > 1) TraceWheel(notches - 1);
    if (notches < -1) TraceWheel(notches + 1);
}

void frmTrace::TraceDrag(int rotateSteps, int tiltSteps)
{
    if (tiltSteps != 0 && fraXRotate->isEnabled())
        scrXRotate->triggerAction(tiltSteps > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                : QAbstractSlider::SliderSingleStepSub);
    if (tiltSteps > 1 || tiltSteps < -1) TraceDrag(0, tiltSteps > 0 ? tiltSteps - 1 : tiltSteps + 1);
    // The picture's click turns by +15°; a step back is 23 steps forward
    // round the circle, taken as one change.
    if (rotateSteps != 0) {
        const int steps = ((rotateSteps % 24) + 24) % 24;
        if (steps != 0) RotateYSteps(steps);
    }
}
