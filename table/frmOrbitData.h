// The orbit data table: positions, distances and speeds of the ticked
// bodies, with export to a CSV file.
#pragma once

#include "ui/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

class frmOrbitData : public FormWindow, public Form<frmOrbitData> {
    Q_OBJECT
    PLAVORIA_FORM(frmOrbitData)
public:
    frmOrbitData();

    std::array<QLabel *, 11> lblRitem;    // row labels, index BodyId − 1
    std::array<QLabel *, 5> lblCitem;     // column heads
    std::array<QLineEdit *, 55> txtItem;  // cell of column c, body k: c·11 + k − 1

    // What the cells of body k's row show, as numbers: x, y, z and the
    // distance from the Sun in AU, the speed in km/s, as the last tick of a
    // run gave them; none before a tick has filled the row in this window.
    // The cells and the saved file both show them through FigureText.
    struct RowFigures {
        bool filled = false;
        double value[5] = {};
    };
    std::array<RowFigures, 12> figures;  // index BodyId 1..11
    // A figure as the table shows it: three decimals, the sign kept.
    static QString FigureText(double v);
    std::array<QLabel *, 2> lblDT;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
    QLabel *lblSaved;  // where the last save went; clears itself
    QTimer *tmrSaved;  // clears lblSaved

    // How long the saved line stays, in milliseconds.
    static constexpr int kSavedShownMs = 10000;

    // The date-time label shows the run's present instant.
    void ShowInstant();
    // Row k of a new run names the user slot's body (first 15 characters).
    void ShowSlotName(int k);
    void cmdSave_Click();
    void cmdClose_Click();
};

// Fills the table from the positions the tick left (does nothing unless a
// run is going).
void OrbitDataset();
