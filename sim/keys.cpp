// Keys and mouse gestures of the main window. Each stands for a control and
// acts through it, so the control's own handler runs with its own checks: a
// disabled button or a hidden scroll bar does nothing here either.
#include "sim/frmTrace.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Horizontal drag distance for one 15° rotation step, and vertical distance
// for one tilt step, in pixels.
constexpr int kRotateDragPx = 30;
constexpr int kTiltDragPx = 12;

// Watches the key presses that reach the main window (those its controls
// leave unused) and the mouse over the orbit picture.
class TraceInput : public QObject {
public:
    // The picture is remembered apart: while the window is being destroyed
    // its children still send events here, after the frmTrace part of it is
    // gone, so the filter must not reach the picture through the window.
    explicit TraceInput(frmTrace *t) : QObject(t), m_t(t), m_pic(t->picTrace) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_t && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            return m_t->TraceKey(key->key(), key->modifiers() & ~Qt::KeypadModifier);
        }
        if (watched != m_pic) return false;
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

private:
    frmTrace *m_t;
    const QObject *m_pic;
    int m_wheel = 0;
    bool m_pressed = false;
    bool m_dragged = false;
    QPoint m_last;
};

}  // namespace

void frmTrace::UseTraceInput()
{
    auto *input = new TraceInput(this);
    installEventFilter(input);
    picTrace->installEventFilter(input);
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
        // The designed view: tilt 15°, no rotation, and the designed scale
        // while the scale bar is shown.
        if (fraXRotate->isEnabled()) scrXRotate->setValue(15);
        lblYRotate_Click();
        if (fraSS->isVisibleTo(this) && fraSS->isEnabled()) scrSS->setValue(120);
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
