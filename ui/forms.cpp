#include "ui/forms.h"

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
