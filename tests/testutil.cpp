#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QWidget>

TempWorkDir::TempWorkDir() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempWorkDir::~TempWorkDir()
{
    QDir::setCurrent(m_previous);
}

void TempWorkDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void TempWorkDir::copyData(const QString &name) const
{
    QFile::copy(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/") + name, file(name));
}

void FlushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PressKey(QWidget *focus, int key)
{
    QWidget *window = focus->window();
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    if (focus == window) {
        if (QWidget *child = window->focusWidget()) child->clearFocus();
    } else {
        focus->setFocus(Qt::OtherFocusReason);
    }
    // The key goes where the keyboard sends it: to the control holding the
    // focus (a focus proxy may have taken it), else to the window.
    QWidget *target = window->focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key));
}

void PressKeyAsItOpens(QWidget *window, int key)
{
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    QWidget *target = window->focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key));
}
