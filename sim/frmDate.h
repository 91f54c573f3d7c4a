// The pause-date dialog.
#pragma once

#include "ui/forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QLabel>

class frmDate : public FormWindow, public Form<frmDate> {
    Q_OBJECT
public:
    frmDate();

    QLineEdit *txtYY;
    QLineEdit *txtMM;
    QLineEdit *txtDD;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // Shows the dialog with the date last read from the clock or reached by
    // the last run (SimClock.date).
    void OpenOnDate();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // Closing through the frame acts as cancel, so "start" is never left disabled.
    void unloadSelf() override;
};
