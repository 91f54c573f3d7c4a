#include "ui/dialogkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// Watches the key presses that reach the window: those sent to the window
// itself and those its controls pass on unused.
class DialogKeys : public QObject {
public:
    DialogKeys(QWidget *window, QPushButton *cancel) : QObject(window), m_window(window), m_cancel(cancel) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window) return false;
        if (event->type() == QEvent::Show) {
            FocusDefaultFirst();
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QPushButton *b = Target()) {
                if (b->isEnabled()) b->click();
            }
            return true;
        case Qt::Key_Escape:
            if (!m_cancel) return false;
            if (m_cancel->isEnabled()) m_cancel->click();
            return true;
        default:
            return false;
        }
    }

private:
    QPushButton *DefaultButton() const
    {
        const auto buttons = m_window->findChildren<QPushButton *>();
        for (QPushButton *b : buttons)
            if (b->isDefault() && b->window() == m_window) return b;
        return nullptr;
    }

    // The focused command button, else the default button.
    QPushButton *Target() const
    {
        if (auto *focused = qobject_cast<QPushButton *>(m_window->focusWidget());
            focused && focused->window() == m_window)
            return focused;
        return DefaultButton();
    }

    // A window that opens with the focus on another command button (the
    // first control that takes the focus is one) gives it to the default
    // button instead, so that Enter on a window as it opens runs the default.
    void FocusDefaultFirst()
    {
        if (m_window->focusWidget()) return;
        QPushButton *def = DefaultButton();
        if (!def || !def->isEnabled()) return;
        QWidget *first = m_window->nextInFocusChain();
        while (first != m_window &&
               !((first->focusPolicy() & Qt::TabFocus) && first->isEnabled() && first->isVisibleTo(m_window) &&
                 first->window() == m_window))
            first = first->nextInFocusChain();
        if (first != def && qobject_cast<QPushButton *>(first)) def->setFocus(Qt::ActiveWindowFocusReason);
    }

    QWidget *m_window;
    QPointer<QPushButton> m_cancel;
};

}  // namespace

void UseDialogKeys(QWidget *window, QPushButton *cancel) { window->installEventFilter(new DialogKeys(window, cancel)); }
