/*
 * Finds the program's documents in an ordered list of folders and hands them to the desktop
 * viewer. OpenDocument prefers the maker's web address when one is set; otherwise it resolves the
 * local file through FindDocument, which walks DocumentFolders in order.
 */
#include "ui/documents.h"

#include "ui/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList DocumentFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // The working folder, the program's own folder (a build), then the
    // installed data folder.
    QStringList folders{QDir::currentPath(), program.absolutePath()};
    const QString installed = InstalledDataFolder();
    if (!installed.isEmpty()) folders << installed;
    // Keeps the first occurrence, so a working folder that is also the program folder is searched
    // once and the order holds.
    folders.removeDuplicates();
    return folders;
}

QString FindDocument(const QString &name)
{
    for (const QString &folder : DocumentFolders()) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

void OpenDocument(const QString &name)
{
    const QString viewer = QStringLiteral("xdg-open");
    const QString site = MakerSiteUrl();
    if (!site.isEmpty()) {
        // The name is appended to the site address as it is, and no local file is looked for.
        if (!LaunchCommand(viewer, {site + name}, WindowStyle::Normal))
            MsgBox(QStringLiteral("資料を表示するﾋﾞｭｰｱを起動できません。\r\n") + site + name, MB_ERROR,
                   QStringLiteral("error"));
        return;
    }
    const QString path = FindDocument(name);
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("資料のﾌｧｲﾙ %1 が見つかりません。\r\n探したﾌｫﾙﾀﾞ:\r\n").arg(name) +
                   DocumentFolders().join(QStringLiteral("\r\n")),
               MB_ERROR, QStringLiteral("error"));
        return;
    }
    // The fully percent-encoded file URL lets spaces or non-ASCII characters in the path reach the
    // viewer as one argument.
    if (!LaunchCommand(viewer, {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}, WindowStyle::Normal))
        MsgBox(QStringLiteral("資料を表示するﾋﾞｭｰｱ (%1) を起動できません。\r\n").arg(viewer) + path, MB_ERROR,
               QStringLiteral("error"));
}
