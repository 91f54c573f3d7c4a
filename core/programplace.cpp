/*
 * Locates the running program through the /proc/self/exe link and, when the build fixes a relative
 * data folder, returns that folder if it exists.
 */
#include "core/programplace.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

QString InstalledDataFolderOf(const QString &programFolder)
{
#ifdef PLAVORIA_INSTALLED_DATA_RELDIR
    if (programFolder.isEmpty()) return QString();
    const QString folder = QDir(programFolder).absoluteFilePath(QStringLiteral(PLAVORIA_INSTALLED_DATA_RELDIR));
    // cleanPath folds any . and .. steps that the relative part holds.
    if (QFileInfo(folder).isDir()) return QDir::cleanPath(folder);
#else
    Q_UNUSED(programFolder);
#endif
    return QString();
}
