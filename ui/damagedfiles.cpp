/*
 * Moves an unreadable data file in the working folder to a new name stamped with the current time.
 * For a catalogue that was read cut short, it also writes the file's whole lines back under the
 * original name. KeepCutCatalogueAside first calls KeepDamagedAside, then copies the first
 * cut.whole_bytes bytes of the moved file back atomically and reads them again. Its message box
 * reports either outcome.
 */
#include "ui/damagedfiles.h"

#include "core/cataloguewatch.h"
#include "core/clock.h"
#include "core/datafiles.h"
#include "core/fieldio.h"
#include "core/sysreason.h"
#include "ui/services.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

QString KeepDamagedAside(const QString &name, QString &reason)
{
    const QString stem = name + QStringLiteral(".damaged-") + ClockNow().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = stem;
    // A symbolic link counts as taken even when its target is missing, so a dangling link is never
    // renamed over. The names tried are stem, stem-2 … stem-99 (99 in all); when stem-99 is also
    // taken, n reaches 100 and the call fails with the EEXIST text.
    for (int n = 2; QFileInfo::exists(WorkPath(aside)) || QFileInfo(WorkPath(aside)).isSymLink(); ++n) {
        if (n > 99) {
            reason = SystemReasonText(EEXIST);
            return QString();
        }
        aside = stem + QLatin1Char('-') + QString::number(n);
    }
    if (!RenameIntoPlace(WorkPath(name), WorkPath(aside), reason)) return QString();
    return aside;
}

void KeepCutCatalogueAside(const QString &name)
{
    const CatalogueCut cut = LastCatalogueCut();
    QString text = CatalogueCutText(name, cut);
    QString reason;
    const QString aside = KeepDamagedAside(name, reason);
    if (aside.isEmpty()) {
        text += QStringLiteral("\r\n%1 を別の名前で残せませんでした。(%2)").arg(name, reason);
    } else {
        QFile in(WorkPath(aside));
        QByteArray whole;
        // Only up to whole_bytes is read. A failed open or a short read leaves whole shorter,
        // which the size check below catches.
        if (in.open(QIODevice::ReadOnly)) whole = in.read(qint64(cut.whole_bytes));
        QString error;
        // Any failure in the three steps falls back to a message that only says where the file was
        // moved.
        if (whole.size() == qint64(cut.whole_bytes) && WriteFileAtomically(WorkPath(name), whole, reason) &&
            ReadWatchedCatalogue(WorkPath(name), error))
            text += QStringLiteral("\r\n切れていた元のファイルは %1 として残してあります。").arg(aside);
        else
            text += QStringLiteral("\r\n元のファイルは %1 に移しました。").arg(aside);
    }
    MsgBox(text, MB_INFORMATION, QStringLiteral("information"));
}
