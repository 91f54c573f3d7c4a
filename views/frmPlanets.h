// The rotation view: the chosen body as a sunlit turning globe, with the
// data of Earth and of the body.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"
#include "views/globelegend.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

class frmPlanets : public FormWindow, public Form<frmPlanets> {
    Q_OBJECT
public:
    frmPlanets();

    PictureBox *picPlanets;
    QTimer *tmrPlanets;
    QLabel *lblDT;
    QLabel *lblOA;
    QLineEdit *txtOA;
    QLabel *lblSA;
    QLineEdit *txtSA;
    QLabel *lblDistance;
    QLineEdit *txtDistance;
    PictureBox *picDistance;
    QGroupBox *fraPlanets1;
    QGroupBox *fraPlanets2;
    std::array<QLabel *, 14> lblRow;  // the fourteen row labels
    // Data texts: ...1 Earth, ...2 the chosen body.
    QLineEdit *txtRR1, *txtRR2, *txtM1, *txtM2, *txtD1, *txtD2, *txtAR1, *txtAR2, *txtBR1, *txtBR2, *txtEA1, *txtEA2,
        *txtSC1, *txtSC2, *txtOC1, *txtOC2, *txtOS1, *txtOS2, *txtAX1, *txtAX2, *txtOG1, *txtOG2, *txtE1, *txtE2,
        *txtBOG1, *txtBOG2, *txtSOG1, *txtSOG2;
    QPushButton *cmdClose;
    GlobeLegend *fraLegend;  // the shading bands, beside the globe

    // A new run turns body k: the data columns of the Earth and of k (the
    // second column only for another body), the captions and the angles.
    void ShowRunBody(int k);
    // The globe starts turning from a cleared picture, shown, one tick a
    // second; the sunlight path's controls are shown only with sunPath (a
    // place on the Earth with its path chosen).
    void StartTurning(bool sunPath = false);
    // The globe stops turning (the run ended).
    void StopTurning();
    void tmrPlanets_Timer();
    void cmdClose_Click();
    void picPlanets_Click();

protected:
    // Closing through the frame acts as "close": the city dialog and the sky
    // view, which depend on this window, go with it.
    void unloadSelf() override { cmdClose_Click(); }
};
