// The entry procedure and the update check.
#include "startup/Start.h"

#include "core/calendar.h"
#include "core/cataloguewatch.h"
#include "core/clock.h"
#include "core/datafiles.h"
#include "core/numfmt.h"
#include "core/safetext.h"
#include "core/run.h"
#include "core/state.h"
#include "core/sysreason.h"
#include "sim/choices.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "startup/frmLogo.h"
#include "ui/choices.h"
#include "ui/controls.h"
#include "ui/damagedfiles.h"
#include "core/fieldio.h"
#include "ui/services.h"
#include "ui/updatefile.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInformation = QStringLiteral("information");
// Characters of a published version text shown at most.
constexpr int kVersionTextMax = 32;

// Reports a start-up failure and ends the program. Always false, so the
// caller can return its result.
bool StartFailed(const QString &text)
{
    MsgBox(text + QStringLiteral("\r\nﾌﾟﾛｸﾞﾗﾑを終了します。"), MB_ERROR, QStringLiteral("error"));
    EndProgram(1);
    return false;
}

// Left and top edges of a window in window units, rounded.
void RecordHome(int w, const QWidget *window)
{
    window_home[1][w] = static_cast<int16_t>(std::lround(PxToTwips(window->x())));
    window_home[2][w] = static_cast<int16_t>(std::lround(PxToTwips(window->y())));
}

enum class FileCheck { Ok, Missing, NotRegular, Unreadable };

// A data file must be a regular file (or a link to one) that can be opened:
// a named pipe or a device in its place would hold the reader, and with it
// the program, forever. Anything else gives the message naming the file.
FileCheck CheckDataFile(const QString &name, QString &error)
{
    const QByteArray native = QFile::encodeName(WorkPath(name));
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        error = QStringLiteral("%1 を開けません。(%2)").arg(name, SystemReasonText(err));
        return err == ENOENT ? FileCheck::Missing : FileCheck::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = QStringLiteral("%1 は%2。").arg(name, NotRegularFileText());
        return FileCheck::NotRegular;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("%1 を開けません。(%2)").arg(name, SystemReasonText(errno));
        return FileCheck::Unreadable;
    }
    ::close(fd);
    return FileCheck::Ok;
}

// Reads the data file name with read. A file that is missing or that the
// reader refuses is replaced from the installed copy, when the program runs
// from an installation that has one, and read again; a file that reads
// correctly is never touched. A refused file is not lost: it is moved aside
// first, and a message box says which file it was, why it could not be read
// and where it is now. False with the message for the first failure.
bool LoadDataFile(const QString &name, bool (*read)(const QString &, QString &), QString &error)
{
    const FileCheck check = CheckDataFile(name, error);
    if (check == FileCheck::Ok && read(WorkPath(name), error)) return true;
    if (error.isEmpty()) error = QStringLiteral("%1 を読み込めません。").arg(name);
    if (check != FileCheck::Ok && check != FileCheck::Missing) return false;

    const QString folder = InstalledDataFolder();
    if (folder.isEmpty()) return false;
    const QString seed = QDir(folder).filePath(name);
    const QFileInfo seedInfo(seed);
    if (!seedInfo.isFile() || seedInfo.canonicalFilePath() == QFileInfo(WorkPath(name)).canonicalFilePath())
        return false;
    QFile in(seed);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (bytes.size() != in.size()) return false;
    QString reason;
    QString aside;
    if (check == FileCheck::Ok) {
        aside = KeepDamagedAside(name, reason);
        if (aside.isEmpty()) {
            error += QStringLiteral("\r\n%1 を別の名前で残せないため、元に戻しませんでした。(%2)").arg(name, reason);
            return false;
        }
    }
    if (!WriteFileAtomically(WorkPath(name), bytes, reason)) {
        error += QStringLiteral("\r\n%1 を元に戻せません。(%2)").arg(name, reason);
        if (!aside.isEmpty())
            error += QStringLiteral("\r\n読み込めなかったファイルは %1 として残してあります。").arg(aside);
        return false;
    }
    QString again;
    if (CheckDataFile(name, again) != FileCheck::Ok || !read(WorkPath(name), again)) return false;
    if (!aside.isEmpty())
        MsgBox(QStringLiteral("%1 を読み込めなかったため、インストールされている元のファイルに戻しました。\r\n"
                              "理由: %2\r\n読み込めなかったファイルは %3 として残してあります。")
                   .arg(name, error, aside),
               MB_INFORMATION, kInformation);
    error.clear();
    return true;
}

}  // namespace

bool Start()
{
    // The constants of the planets and what follows from them, and the
    // reference values: the same preparation the tests and benchmarks use.
    PrepareModel();

    // 1. The update-information tool writes dim.csv while the splash counts
    // (a name of this instance's own when another one works in this folder).
    ClaimUpdateInfoFile();
    if (!LaunchCommand(QStringLiteral("VERFETCH"), {UpdateInfoFileName()}, WindowStyle::Minimized))
        return StartFailed(QStringLiteral("更新情報取得ﾂｰﾙ VERFETCH を起動できません。"));

    // 4. Markers on the main and the inner-planets pictures.
    frmTrace *trace = frmTrace::get();
    trace->ColourBodies();
    frmMVEM *mvem = frmMVEM::get();
    mvem->ColourBodies();

    // 5. The globe model.
    QString error;
    if (!LoadDataFile(QStringLiteral("planets.csv"), ReadGlobeModel, error)) return StartFailed(error);

    // 6. Cities; the user's place as the city dialog's boxes are designed.
    FillCityTable();
    CityTable.lat_deg[14] = START_USER_LAT_DEG;
    CityTable.lon_deg[14] = START_USER_LON_DEG;

    // 8. Picture centres (pixels) from the inner widths.
    SetPictureCentres();

    // 9. Tilt and scale as the main window's bars are designed.
    ViewSettings.tilt_deg = START_TILT_DEG;
    ViewSettings.scale_px_per_au = START_SCALE_PX_PER_AU;

    // 10. The element catalogue.
    if (!LoadDataFile(QStringLiteral("ast_com.csv"), ReadWatchedCatalogue, error)) return StartFailed(error);
    if (LastCatalogueCut().cut) KeepCutCatalogueAside(QStringLiteral("ast_com.csv"));

    // 11.
    ElementCatalogue.cursor = 1;
    RunModel::get().end();  // no pause date armed
    ViewSettings.y_rotate_deg = 0;

    // 12. Home positions of the five windows, as designed. The places are
    // read from the windows themselves, where each design states its own.
    RecordHome(0, trace);
    RecordHome(1, mvem);
    RecordHome(2, frmPlanets::get());
    RecordHome(3, frmView::get());
    RecordHome(4, frmAView::get());

    // 13. The present moment.
    RunModel::get().takeStartNow();

    // The choices remembered from the last session (none at a first start).
    AddStartupNote(ApplyMainChoices());

    // 14. The splash window with its countdown.
    frmLogo::get()->StartCountdown();

    // 15. The main window (still hidden) with the view's captions, the
    // start date and the Sun on its picture.
    trace->ShowBeforeRun();
    return true;
}

void WorkFolderUnusable(const QString &folder)
{
    // The reason, found without changing anything: the nearest part of the
    // path that exists and why it cannot take (or give) the folder.
    QString probe = QDir::cleanPath(QDir(folder).absolutePath());
    int reason = EACCES;
    for (;;) {
        struct stat st;
        const QByteArray native = QFile::encodeName(probe);
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                reason = probe == QDir::cleanPath(QDir(folder).absolutePath()) ? EEXIST : ENOTDIR;
            else if (::access(native.constData(), W_OK | X_OK) != 0)
                reason = errno;
            break;
        }
        if (errno != ENOENT) {
            reason = errno;
            break;
        }
        const QString parent = QFileInfo(probe).path();
        if (parent == probe) break;
        probe = parent;
    }
    StartFailed(QStringLiteral("作業フォルダ %1 を使えません。(%2)")
                    .arg(QDir::toNativeSeparators(folder), SystemReasonText(reason)));
}

namespace {

// The local data file's date parts [1..6]; false when unreadable.
bool LocalFileDate(const QString &name, int16_t (&parts)[7])
{
    const QString text = FileDateTimeText(WorkPath(name));
    int16_t error = 1;
    DT_split(6, text, parts, 6, error);
    return error == 0;
}

// An update-check box the user may silence: shown with "次回から表示しない"
// until the user ticks it; from then on the main window's date line says
// quietly that the check failed.
void QuietableBox(const QString &text, const QString &key)
{
    if (Choice(key).toBool()) {
        AddStartupNote(QStringLiteral("更新の確認ができませんでした。"));
        return;
    }
    if (!MsgBoxOfferingQuiet(text, MB_INFORMATION, kInformation)) return;
    SetChoice(key, true);
    QString error;
    if (!SaveChoices(error)) ReportChoicesTrouble(error);
}

enum class OpenFailure { None, MissingOrDenied, NotRegular, Other };

// Why dim.csv cannot be opened for reading; errorNumber receives the
// system's error number for the "other" case. A named pipe or a device by
// that name is not opened at all: reading it could wait forever.
OpenFailure ProbeOpen(const QString &path, int &errorNumber)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return OpenFailure::NotRegular;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        if (errorNumber == ENOENT || errorNumber == EACCES || errorNumber == EPERM) return OpenFailure::MissingOrDenied;
        return OpenFailure::Other;
    }
    ::close(fd);
    if (QFileInfo(path).isDir()) {
        errorNumber = EISDIR;
        return OpenFailure::Other;
    }
    return OpenFailure::None;
}

}  // namespace

void verchk(int16_t kind, const QString &title, int16_t &result)
{
    result = 0;
    int16_t file_date_parts[7] = {};
    int16_t update_date_parts[7] = {};

    // The local data file's modification date.
    if (kind == 1 || kind == 2) {
        const QString name = kind == 1 ? QStringLiteral("ast_com.csv") : QStringLiteral("TLE_comp.txt");
        if (!LocalFileDate(name, file_date_parts)) {
            MsgBox(QStringLiteral("ﾌｧｲﾙ更新日付が不正です。"), MB_INFORMATION, kInformation);
            result = 7;
            return;
        }
    } else if (kind != 0) {
        MsgBox(QStringLiteral("処理区分が不正です。"), MB_INFORMATION, kInformation);
        result = 6;
        return;
    }

    QString element_date_text;
    QString latest_version;
    const QString dimName = UpdateInfoFileName();
    const QString dimPath = WorkPath(dimName);

    int errorNumber = 0;
    const OpenFailure failure = ProbeOpen(dimPath, errorNumber);
    FieldReader in;
    if (failure == OpenFailure::NotRegular) {
        MsgBox(QStringLiteral("ｴﾗｰが発生しました。\r\n") + dimName + QStringLiteral(" は") + NotRegularFileText() +
                   QStringLiteral("。"),
               MB_ERROR, QStringLiteral("error"));
        result = 9;
        return;
    }
    if (failure == OpenFailure::Other || (failure == OpenFailure::None && !in.open(dimPath))) {
        if (errorNumber == 0) errorNumber = EIO;
        MsgBox(QStringLiteral("ｴﾗｰが発生しました。(ｺｰﾄﾞ ") + integer_text(errorNumber) + QLatin1Char(')'), MB_ERROR,
               QStringLiteral("error"));
        result = 9;
        return;
    }
    if (failure == OpenFailure::MissingOrDenied) {
        QuietableBox(QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。"),
                     QStringLiteral("startup/quiet_no_site"));
        result = 8;
    } else {
        // Key, value records; the last record of a key wins. A last record
        // without its value reads as an empty value.
        const QString elementKey = QStringLiteral("潜在的危険小惑星の軌道要素");
        const QString satelliteKey = QStringLiteral("人工衛星の軌道要素(TLE)");
        while (!in.atEnd()) {
            QString key, value;
            if (!in.readText(key)) break;
            if (!in.readText(value)) value.clear();
            if ((kind == 1 && key == elementKey) || (kind == 2 && key.contains(satelliteKey)))
                element_date_text = value;
            if (key == title) latest_version = value;
        }
        in.close();
        QFile::remove(dimPath);  // a failure to delete is of no consequence
    }

    // A different published version, newer or older, is announced.
    const QString running = integer_text(AppMajor()) + QLatin1Char('.') + integer_text(AppMinor());
    // The text comes from outside; a long one is cut so that the box stays
    // readable.
    if (!latest_version.isEmpty() && latest_version != running)
        MsgBox(QStringLiteral("新しいﾊﾞｰｼﾞｮﾝ(") + ShownText(latest_version.left(kVersionTextMax)) +
                   QStringLiteral(")があります。"),
               MB_INFORMATION, kInformation);

    if (kind != 1 && kind != 2) return;

    bool haveDate = false;
    if (!element_date_text.isEmpty()) {
        int16_t error = 1;
        DT_split(3, element_date_text, update_date_parts, 6, error);
        // A date that no calendar has (2099/2/30) is no date: it must not
        // offer a download.
        if (error == 0 && !QDate(update_date_parts[1], update_date_parts[2], update_date_parts[3]).isValid()) error = 1;
        if (error == 0)
            haveDate = true;
        else
            MsgBox(QStringLiteral("軌道要素の更新日付が不正です。"), MB_INFORMATION, kInformation);
    } else {
        QuietableBox(QStringLiteral("軌道要素の更新日付が検索できません。"), QStringLiteral("startup/quiet_no_date"));
    }
    if (!haveDate) {
        for (int i = 1; i <= 3; ++i) file_date_parts[i] = update_date_parts[i] = 0;
    }

    // Only the dates take part; the time of day does not.
    const int32_t file_stamp = int32_t(file_date_parts[1]) * 10000 + file_date_parts[2] * 100 + file_date_parts[3];
    const int32_t update_stamp =
        int32_t(update_date_parts[1]) * 10000 + update_date_parts[2] * 100 + update_date_parts[3];
    if (file_stamp < update_stamp) result = 1;
}
