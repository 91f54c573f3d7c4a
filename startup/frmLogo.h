// The splash window with its ten-second countdown.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"

#include <QLabel>
#include <QTimer>

class frmLogo : public FormWindow, public Form<frmLogo> {
    Q_OBJECT
public:
    frmLogo();

    PictureBox *picLogo;  // 489 × 185 splash picture
    ShapeCtl *shaCDWN;    // the countdown block
    QLabel *lblLogo;
    QTimer *tmrLogo;

    // Shows the splash centred on the screen, captioned with the program's
    // version, and starts its ten-second countdown.
    void StartCountdown();
    void tmrLogo_Timer();
    // The countdown is over (its tenth second, or a click, Enter or Escape
    // on the splash): the splash closes and the update check runs.
    void EndCountdown();

protected:
    // A click anywhere on the splash, Enter or Escape ends the countdown at
    // once.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The splash closes itself when its countdown ends; closing it earlier
    // would leave the program running without a window.
    void unloadSelf() override {}

private:
    bool m_ended = false;
};
