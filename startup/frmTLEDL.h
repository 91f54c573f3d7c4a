// The prompt that offers to download newer orbital elements.
#pragma once

#include "ui/forms.h"

#include <QLabel>
#include <QPushButton>

class frmTLEDL : public FormWindow, public Form<frmTLEDL> {
    Q_OBJECT
public:
    frmTLEDL();

    QLabel *lblComment;
    QPushButton *cmdYes;
    QPushButton *cmdNo;

    void Form_Load();
    void cmdYes_Click();
    void cmdNo_Click();

protected:
    // Closing through the frame acts as "no": the main window opens.
    void unloadSelf() override;
};
