// The inner-planets window: the main view at a larger fixed scale.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"

#include <array>

class frmMVEM : public FormWindow, public Form<frmMVEM> {
    Q_OBJECT
public:
    frmMVEM();

    // Before the first run: each body's marker sized and coloured as its body.
    void ColourBodies();
    // The bodies at the instant the run model holds, on this picture.
    void ShowInstant();
    // The picture cleared to the Sun alone (a new run, a view change).
    void ResetPicture();

    PictureBox *picMVEM;
    std::array<ShapeCtl *, 11> shaPlanets;
    std::array<ClickLabel *, 11> lblP;
    LineCtl *linDistance;
    LineCtl *linActive;

    void picMVEM_MouseMove(int x, int y);

private:
    // The name label of user slot k shows the slot's body.
    void NameSlot(int k);
    // The active body's line from the Sun to where the body stands.
    void PlaceActiveLine();

protected:
    // Closing through the frame unticks the main window's switch, which hides
    // the window; the picture is kept.
    void unloadSelf() override;
};
