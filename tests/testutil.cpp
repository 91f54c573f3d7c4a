#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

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
