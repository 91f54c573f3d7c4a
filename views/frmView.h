// The sky view: a zenith chart above the chosen place.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/squarepicture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>

class frmView : public FormWindow, public Form<frmView> {
    Q_OBJECT
    PLAVORIA_FORM(frmView)
public:
    frmView();

    PictureBox *picView;
    ShapeCtl *shaView;  // the horizon circle
    std::array<ShapeCtl *, 11> shaPlanets;
    std::array<ClickLabel *, 12> lblP;  // 0..10 bodies, 11 the Sun
    QTimer *tmrView;
    QLabel *lblLoc1;
    QLabel *lblLoc2;
    QLabel *lblLoc3;
    QPushButton *cmdClose;
    QCheckBox *chkLines;  // constellation lines shown

    // Opens the sky over the place chosen in the city dialog: each body's
    // marker sized and coloured as its body and named, the window shown, the
    // first tick two seconds later (after the globe has turned the place).
    void OpenOverPlace();
    void tmrView_Timer();
    void cmdClose_Click();
    // Draws the chart for the state the last ticks left (steps 2 onward of
    // a tick).
    void DrawChart();

protected:
    // The chart grows with the window, square and centred.
    void resizeEvent(QResizeEvent *event) override;

private:
    SquarePictureLayout m_layout;
    bool m_chartDrawn = false;
};
