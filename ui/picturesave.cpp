#include "ui/picturesave.h"

#include <QFileDialog>
#include <QPixmap>

#include <cmath>

#include "core/calendar.h"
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

void SetSavePathPrompt(SavePathPrompt prompt)
{
    Prompt() = std::move(prompt);
}

QString PictureFileName(double jd)
{
    // The nearest whole second, nudged by a few milliseconds so that the
    // conversion cannot read it as the second before with second 60.
    const double whole_second = std::round(jd * 86400) / 86400 + 1e-7;
    int16_t year, month, day, hour, minute, second;
    JD2GD2(whole_second, 1, year, month, day, hour, minute, second);
    const QString two = QStringLiteral("00");
    return QStringLiteral("plavorix#") + format_number(year, QStringLiteral("0000")) + format_number(month, two)
           + format_number(day, two) + format_number(hour, two) + format_number(minute, two)
           + format_number(second, two) + QStringLiteral(".png");
}

QImage PictureSnapshot(PictureBox *picture)
{
    const QRect inner(PictureBox::kBorder, PictureBox::kBorder, picture->innerWidth(), picture->innerHeight());
    return picture->grab(inner).toImage();
}

bool SavePictureAs(PictureBox *picture)
{
    // The simulated instant; before any run, the clock's instant of start-up.
    const double jd = SimClock.current_jd != 0 ? SimClock.current_jd : SimClock.start_jd;
    const QString suggested = WorkPath(PictureFileName(jd));
    QWidget *parent = picture->window();
    const QString path = Prompt() ? Prompt()(parent, suggested) : AskWithDialog(parent, suggested);
    if (path.isEmpty()) return false;
    if (!PictureSnapshot(picture).save(path, "PNG")) {
        MsgBox(QStringLiteral("画像を保存できませんでした。"), MB_ERROR, QStringLiteral("error"));
        return false;
    }
    return true;
}
