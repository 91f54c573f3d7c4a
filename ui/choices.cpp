/*
 * Keeps the choices in one process-wide map that LoadChoices fills from the INI file, Choice and
 * SetChoice read and change, and SaveChoices writes back whole. Window places live in the same map
 * under keys "windows/<name>". A separate set records which windows have already had their place
 * handed out, so each window gets its remembered place only once; ForgetChoices empties both the
 * map and the set. Loading, saving and removing all refuse anything by the file's name that is not
 * a plain file, and they report the path in Japanese. ReportChoicesTrouble shows only the first
 * such report until it is reset.
 */
#include "ui/choices.h"

#include "ui/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A function-local static, built on first use, so the store exists before any window asks for a
// choice.
QVariantMap &Store()
{
    static QVariantMap store;
    return store;
}

// Windows whose remembered place was handed out (or overwritten) already.
QSet<QString> &PlacesTaken()
{
    static QSet<QString> taken;
    return taken;
}

// Empty means the user's configuration folder; only SetChoicesFolder changes it.
QString &FolderOverride()
{
    static QString folder;
    return folder;
}

// Set by the first report and cleared only by ResetChoicesTroubleReport.
bool &TroubleReported()
{
    static bool reported = false;
    return reported;
}

// Window places share the store with other choices; a window named "main" is kept under
// "windows/main".
QString WindowKey(const QString &window) { return QStringLiteral("windows/") + window; }

}  // namespace

QVariant Choice(const QString &key) { return Store().value(key); }

void SetChoice(const QString &key, const QVariant &value) { Store().insert(key, value); }

void ForgetChoices()
{
    Store().clear();
    // The taken set is cleared too, so after a fresh load every window gets its remembered place
    // again.
    PlacesTaken().clear();
}

QString ChoicesFile()
{
    QString folder = FolderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Plavoria");
    return QDir(folder).filePath(QStringLiteral("plavoria.ini"));
}

void SetChoicesFolder(const QString &folder) { FolderOverride() = folder; }

bool LoadChoices(QString &error)
{
    ForgetChoices();
    const QString path = ChoicesFile();
    const QFileInfo info(path);
    // A dangling symbolic link is not a first start: it falls through to the isFile test below and
    // is reported.
    if (!info.exists() && !info.isSymLink()) return true;  // a first start
    // Only a plain file is read: a named pipe by that name would hold the
    // program before any window opens.
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("設定ファイル %1 を読み込めません。既定の設定で起動します。")
                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("設定ファイル %1 を読み込めません。既定の設定で起動します。")
                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // allKeys includes keys inside groups, so "windows/…" entries come back under the same keys
    // they were saved with.
    for (const QString &key : file.allKeys()) Store().insert(key, file.value(key));
    return true;
}

bool SaveChoices(QString &error)
{
    const QString path = ChoicesFile();
    const QFileInfo info(path);
    const auto refuse = [&] {
        error = QStringLiteral("設定ファイル %1 に書き込めません。今回の設定は次回に引き継がれません。")
                    .arg(QDir::toNativeSeparators(path));
        return false;
    };
    // Something other than a plain file by that name is left alone.
    if ((info.exists() || info.isSymLink()) && !info.isFile()) return refuse();
    if (!QDir().mkpath(info.absolutePath())) return refuse();
    QSettings file(path, QSettings::IniFormat);
    // The file is emptied first so keys no longer in the store do not survive in it.
    file.clear();
    for (auto it = Store().cbegin(); it != Store().cend(); ++it) file.setValue(it.key(), it.value());
    file.sync();
    if (file.status() != QSettings::NoError) return refuse();
    return true;
}

bool RemoveChoicesFile(QString &error)
{
    // The store is forgotten before the removal is tried, so it is empty even when the removal
    // fails.
    ForgetChoices();
    const QString path = ChoicesFile();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    if (!info.isFile() || !QFile::remove(path)) {
        error = QStringLiteral("設定ファイル %1 を削除できません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

void ReportChoicesTrouble(const QString &error)
{
    if (TroubleReported()) return;
    TroubleReported() = true;
    MsgBox(error, MB_INFORMATION, QStringLiteral("information"));
}

void ResetChoicesTroubleReport() { TroubleReported() = false; }

QRect TakeWindowPlace(const QString &window)
{
    // A second request in the same session gets an empty rectangle, so the window keeps the place
    // it already has.
    if (PlacesTaken().contains(window)) return QRect();
    PlacesTaken().insert(window);
    const QVariant v = Choice(WindowKey(window));
    return v.canConvert<QRect>() ? v.toRect() : QRect();
}

void NoteWindowPlace(const QString &window, const QRect &geometry)
{
    // Also marks the window as taken, so a window that noted its place before asking for one is
    // not moved back to an older place.
    PlacesTaken().insert(window);
    SetChoice(WindowKey(window), geometry);
}
