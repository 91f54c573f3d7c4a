// The picture popup of the rotation-view body; closes itself after 3 s.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"

#include <QLabel>
#include <QTimer>

class frmImage : public FormWindow, public Form<frmImage> {
    Q_OBJECT
    PLAVORIA_FORM(frmImage)
public:
    frmImage();

    PictureBox *picImage;
    QLabel *lblImage;
    QTimer *tmrImage;

    void tmrImage_Timer();
};
