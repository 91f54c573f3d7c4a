#include "ui/picturesave.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cmath>

#include "core/calendar.h"
#include "core/fieldio.h"
#include "core/numfmt.h"
#include "core/state.h"
#include "ui/controls.h"
#include "ui/services.h"

namespace {

SavePathPrompt &Prompt()
{
    static SavePathPrompt prompt;
    return prompt;
}

QString AskWithDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("画像を保存"), suggested,
                                        QStringLiteral("PNG 画像 (*.png)"));
}

}  // namespace

void SetSavePathPrompt(SavePathPrompt prompt) { Prompt() = std::move(prompt); }

QString PictureFileName(double jd)
{
    // The nearest whole second, nudged by a few milliseconds so that the
    // conversion cannot read it as the second before with second 60.
    const double whole_second = std::round(jd * 86400) / 86400 + 1e-7;
    int16_t year, month, day, hour, minute, second;
    JD2GD2(whole_second, 1, year, month, day, hour, minute, second);
    const QString two = QStringLiteral("00");
    return QStringLiteral("plavorix#") + format_number(year, QStringLiteral("0000")) + format_number(month, two) +
        format_number(day, two) + format_number(hour, two) + format_number(minute, two) + format_number(second, two) +
        QStringLiteral(".png");
}

QImage PictureSnapshot(PictureBox *picture)
{
    // A note of an earlier save lies over the picture; it is no part of it.
    delete picture->findChild<QLabel *>(kSavedNoteName, Qt::FindDirectChildrenOnly);
    const QRect inner(PictureBox::kBorder, PictureBox::kBorder, picture->innerWidth(), picture->innerHeight());
    return picture->grab(inner).toImage();
}

bool EncodePng(const QImage &image, QByteArray &bytes)
{
    bytes.clear();
    if (image.isNull()) return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && !bytes.isEmpty();
}

QString PictureSaveFailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("ファイル「") + QDir::toNativeSeparators(path) +
        QStringLiteral("」を保存できませんでした。\n") + reason;
}

bool SavePictureAs(PictureBox *picture)
{
    // The simulated instant; before any run, the clock's instant of start-up.
    const double jd = SimClock.current_jd != 0 ? SimClock.current_jd : SimClock.start_jd;
    const QString suggested = WorkPath(PictureFileName(jd));
    QWidget *parent = picture->window();
    const QString path = Prompt() ? Prompt()(parent, suggested) : AskWithDialog(parent, suggested);
    if (path.isEmpty()) return false;
    // The whole file is made in memory first and then written as the tables
    // are: beside the target, checked to the last byte, renamed into place.
    QByteArray bytes;
    QString reason;
    if (!EncodePng(PictureSnapshot(picture), bytes))
        reason = QStringLiteral("画像を PNG 形式にできませんでした");
    else
        WriteFileAtomically(path, bytes, reason);
    if (!reason.isEmpty()) {
        MsgBox(PictureSaveFailureText(path, reason), MB_ERROR, QStringLiteral("error"));
        return false;
    }
    ShowSavedNote(picture, path);
    return true;
}

void ShowSavedNote(PictureBox *picture, const QString &path)
{
    delete picture->findChild<QLabel *>(kSavedNoteName, Qt::FindDirectChildrenOnly);
    auto *note = new QLabel(picture);
    note->setObjectName(kSavedNoteName);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setAutoFillBackground(true);
    QPalette colours = note->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::black);
    note->setPalette(colours);
    note->setMargin(2);
    const QString whole = QStringLiteral("保存しました: ") + QDir::toNativeSeparators(path);
    note->setToolTip(whole);
    // Along the picture's lower edge, shortened in the middle of the path
    // when the picture is narrower than the text.
    const int width = picture->innerWidth();
    const int room = width - 2 * note->margin() - 2;
    note->setText(note->fontMetrics().elidedText(whole, Qt::ElideMiddle, std::max(room, 1)));
    const int height = note->sizeHint().height();
    note->setGeometry(PictureBox::kBorder, PictureBox::kBorder + std::max(0, picture->innerHeight() - height), width,
                      height);
    auto *clear = new QTimer(note);
    clear->setObjectName(QStringLiteral("tmrSavedNote"));
    clear->setSingleShot(true);
    QObject::connect(clear, &QTimer::timeout, note, &QObject::deleteLater);
    clear->start(kSavedNoteMs);
    note->show();
}
