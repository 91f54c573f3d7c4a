#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include "core/datafiles.h"
#include "ui/fieldio.h"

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

bool LoadCatalogue(const std::vector<CatalogueRow> &rows)
{
    QString text = QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                                  "\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n");
    for (const CatalogueRow &row : rows) {
        text += QStringLiteral("\"x\",\"") + row.name + u'"';
        for (int c = 1; c <= 11; ++c) text += u',' + QString::number(row.values[c], 'g', 17);
        text += QStringLiteral("\r\n");
    }
    QString error;
    return ReadElementCatalogueBytes(EncodeCp932(text), error);
}
