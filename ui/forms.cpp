/*
 * Gives top-level windows their shared behaviour: closing through the frame unloads the window,
 * showing places it, and hiding notes its place and inputs. Placement runs only for showings the
 * program asks for, not those from the window system. It runs in this order: the remembered place,
 * then placement beside or over the main window, then the base handler.
 */
#include "ui/forms.h"

#include <QShowEvent>

#include "ui/choices.h"
#include "ui/placement.h"

FormWindow::FormWindow(const char *name, const QString &caption) : QWidget(nullptr)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // The close is ignored so Qt does not close the window itself; unloadSelf decides what happens
    // instead.
    event->ignore();
    unloadSelf();
}

void FormWindow::showEvent(QShowEvent *event)
{
    // Placed before the window system maps it, so it appears in its place.
    if (!event->spontaneous()) {
        // Where the window stood at the end of an earlier session, once.
        if (m_remembers && m_opening != Opening::OverMain) {
            const QRect kept = TakeWindowPlace(objectName());
            if (kept.isValid()) {
                // The kept size is clamped to the current limits: a kept 300×200 with a minimum of
                // 400×100 becomes 400×200.
                resize(kept.size().expandedTo(minimumSize()).boundedTo(maximumSize()));
                // Moved so the frame lies within the screen's available area.
                move(FitOnScreen(kept.topLeft(), frameGeometry().size(), AvailableAreaOf(this)));
            }
        }
        if (m_opening == Opening::BesideMain) {
            PlaceOnOpen(this);
        } else if (m_opening == Opening::OverMain) {
            const QWidget *main = PlacementAnchor();
            // Centred only over a main window that is another window and visible.
            if (main && main != this && main->isVisible()) CentreOverParent(this, main);
        }
    }
    QWidget::showEvent(event);
}

void FormWindow::hideEvent(QHideEvent *event)
{
    // Hides coming from the window system note nothing; only program-requested hides store the
    // place and choices.
    if (!event->spontaneous()) {
        NotePlace();
        NoteChoices();
    }
    QWidget::hideEvent(event);
}

void FormWindow::NotePlace()
{
    if (!m_remembers || m_opening == Opening::OverMain) return;
    // When maximised or minimised, the normal geometry is used, so the size stored is the size the
    // window has when restored.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    NoteWindowPlace(objectName(), QRect(isMaximized() || isMinimized() ? normal.topLeft() : pos(), normal.size()));
}
