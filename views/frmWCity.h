// The city dialog: the place on Earth shown in the rotation and sky views.
#pragma once

#include "ui/forms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class frmWCity : public FormWindow, public Form<frmWCity> {
    Q_OBJECT
    PLAVORIA_FORM(frmWCity)
public:
    frmWCity();

    QCheckBox *chkWCity;
    QCheckBox *chkDistance;
    QGroupBox *fraWCity;
    std::array<QRadioButton *, 14> optWCity;
    QLabel *lblLatitude;
    QLineEdit *txtLatitude;
    QLabel *lblLongitude;
    QLineEdit *txtLongitude;
    QPushButton *cmdOK;

    void optWCity_Click(int index);
    void chkWCity_Click();
    void cmdOK_Click();
    // A run on the Earth opens the dialog with a place and the path chosen.
    void OpenForRun();
};
