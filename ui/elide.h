// Captions that do not fit their control are shown shortened with "…", the
// whole text kept as the control's text and offered as its tool tip.
#pragma once

#include "ui/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

// Gives a check box a caption shortened with "…" to the room beside its
// indicator, and the whole caption as its tool tip.
void SetElidedCaption(QCheckBox *box, const QString &caption);

// Says in a line of a window where a file was saved ("保存しました：" and
// the path), the folder shortened in the middle when the line is too
// narrow, the whole text as its tool tip.
void ShowSavedPath(QLabel *line, const QString &path);

// An option button that draws a caption too long for it with "…".
class ElidedRadioButton : public QRadioButton {
    Q_OBJECT
public:
    ElidedRadioButton(const QString &text, QWidget *parent);
    // Width in pixels left for the caption beside the round indicator.
    int captionRoom() const;
    // True when the caption is drawn shortened.
    bool elided() const;
    // Sets the tool tip to the whole caption when it is shortened, else
    // clears it.
    void updateToolTip();

protected:
    void paintEvent(QPaintEvent *) override;
};

// A picture label that draws a caption wider than itself with "…".
class ElidedClickLabel : public ClickLabel {
    Q_OBJECT
public:
    using ClickLabel::ClickLabel;

    // Gives the label its natural width, at most max_width; a caption that
    // does not fit gets "…" and the whole caption as tool tip.
    void fitWidth(int max_width);

protected:
    void paintEvent(QPaintEvent *) override;
};
