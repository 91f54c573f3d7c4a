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

    // Inner size of the square picture area, pixels.
    static constexpr int kPictureSize = 320;

    PictureBox *picImage;
    QLabel *lblImage;
    QTimer *tmrImage;

    void tmrImage_Timer();
    // Shows body k (1..11): its picture and its name, for three seconds.
    void ShowBody(int k);
};

// Draws the picture file centred in the picture area, scaled smoothly to fit
// it with its proportions kept; false (nothing drawn) when the file is
// missing or unreadable.
bool ShowPictureScaled(PictureBox *picture, const QString &path);
