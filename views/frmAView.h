// One body seen from the other, looking along the observer's motion.
#pragma once

#include "ui/controls.h"
#include "ui/elide.h"
#include "ui/forms.h"
#include "ui/squarepicture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class frmAView : public FormWindow, public Form<frmAView> {
    Q_OBJECT
    PLAVORIA_FORM(frmAView)
public:
    frmAView();
    ~frmAView() override;

    PictureBox *picAView;
    ShapeCtl *shaAV;
    ElidedClickLabel *lblP;
    std::array<QLabel *, 2> lblAngle;
    QLabel *lblDistance;
    QGroupBox *fraViewPoint;
    std::array<ElidedRadioButton *, 2> optViewPoint;
    QPushButton *cmdClose;

    // The display rules after a view computation: colour and name of the
    // observed body (from the observer choice), the disc, its name and the
    // three figures, from view_angle_deg, view_azimuth_deg and the distance
    // of the two bodies in AU.
    void DisplayRules(double distance_au);
    // A new run with a pair of two: each option names one body of the pair
    // in its colour.
    void ShowPair();
    // The first body of the pair observes the second (the observer choice,
    // which the run model follows).
    bool firstObserves() const { return optViewPoint[0]->isChecked(); }
    void cmdClose_Click();

protected:
    // The chart grows with the window, square and centred.
    void resizeEvent(QResizeEvent *event) override;

private:
    SquarePictureLayout m_layout;
    bool m_shown = false;      // DisplayRules has placed the disc
    double m_distance_au = 0;  // the distance it was given
};
