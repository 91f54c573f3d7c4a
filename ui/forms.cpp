#include "ui/forms.h"

#include <QShowEvent>

#include "ui/placement.h"

FormWindow::FormWindow(const char *name, const QString &caption) : QWidget(nullptr)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    unloadSelf();
}

void FormWindow::showEvent(QShowEvent *event)
{
    // Placed before the window system maps it, so it appears in its place.
    if (!event->spontaneous()) {
        if (m_opening == Opening::BesideMain) {
            PlaceOnOpen(this);
        } else if (m_opening == Opening::OverMain) {
            const QWidget *main = PlacementAnchor();
            if (main && main != this && main->isVisible()) CentreOverParent(this, main);
        }
    }
    QWidget::showEvent(event);
}
