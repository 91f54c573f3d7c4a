// The splash window with its ten-second countdown.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"

#include <QLabel>
#include <QTimer>

class frmLogo : public FormWindow, public Form<frmLogo> {
    Q_OBJECT
    PLAVORIA_FORM(frmLogo)
public:
    frmLogo();

    PictureBox *picLogo;    // 489 × 185 splash picture
    ShapeCtl *shaCDWN;      // the countdown block
    QLabel *lblLogo;
    QTimer *tmrLogo;

    void tmrLogo_Timer();
};
