// The active-body panel: picture, distance and speed of a clicked body.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"

#include <QLabel>

class frmActive : public FormWindow, public Form<frmActive> {
    Q_OBJECT
public:
    frmActive();

    PictureBox *picActive;
    QLabel *lblActive1;  // distance in AU (red)
    QLabel *lblActive3;  // distance in km (red)
    QLabel *lblActive2;  // speed (blue)

private:
    void BuildControls();
    // The picture and caption of body k.
    void ShowBody(int k);
    // The figures of the active body where it stands now.
    void ShowFigures();

protected:
    // Closing through the frame stops the countdown and hides the lines.
    void unloadSelf() override;
};
