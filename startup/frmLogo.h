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

    PictureBox *picLogo;    // 489 × 185 splash picture
    ShapeCtl *shaCDWN;      // the countdown block
    QLabel *lblLogo;
    QTimer *tmrLogo;

    void tmrLogo_Timer();

protected:
    // The splash closes itself when its countdown ends; closing it earlier
    // would leave the program running without a window.
    void unloadSelf() override {}
};
