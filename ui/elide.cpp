/*
 * Shortens captions that do not fit their control, either at the end or in the middle, measuring
 * against the room the widget's style or width leaves for the text. The free functions shorten
 * once, when called, and put the whole text in the tool tip. The two widget classes keep their
 * full text and shorten only a copy while painting, so the room is measured again at each paint.
 */
#include "ui/elide.h"

#include <QDir>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

void SetElidedCaption(QCheckBox *box, const QString &caption)
{
    QStyleOptionButton opt;
    opt.initFrom(box);
    // The room is measured when the function is called; if the box is resized later, its caption
    // is not shortened again.
    const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
    // The box's own text becomes the shortened string, so the full caption is kept only in the
    // tool tip.
    box->setText(box->fontMetrics().elidedText(caption, Qt::ElideRight, room));
    box->setToolTip(caption);
}

void ShowSavedPath(QLabel *line, const QString &path)
{
    const QString said = QStringLiteral("保存しました：") + QDir::toNativeSeparators(path);
    // The label's current width is used, so this should run after the label has been laid out.
    line->setText(line->fontMetrics().elidedText(said, Qt::ElideMiddle, line->width()));
    line->setToolTip(said);
}

ElidedRadioButton::ElidedRadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent) {}

int ElidedRadioButton::captionRoom() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this).width();
}

// The full caption's pixel width is compared with captionRoom, the same room that paintEvent
// shortens to.
bool ElidedRadioButton::elided() const { return fontMetrics().horizontalAdvance(text()) > captionRoom(); }

void ElidedRadioButton::updateToolTip() { setToolTip(elided() ? text() : QString()); }

void ElidedRadioButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Only the option's copy of the text is shortened; text() still returns the full caption.
    opt.text = fontMetrics().elidedText(text(), Qt::ElideRight, captionRoom());
    p.drawControl(QStyle::CE_RadioButton, opt);
}

void ElidedClickLabel::fitWidth(int max_width)
{
    adjustSize();
    // After adjustSize the width is the natural one, so a width above max_width means the caption
    // cannot be shown whole.
    const bool shortened = width() > max_width;
    if (shortened) resize(max_width, height());
    setToolTip(shortened ? text() : QString());
}

void ElidedClickLabel::paintEvent(QPaintEvent *event)
{
    const QRect room = contentsRect();
    // A caption that fits is drawn by the base class unchanged.
    if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
        ClickLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(room, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}
