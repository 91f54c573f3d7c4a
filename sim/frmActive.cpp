// The active-body panel's design.
#include "sim/frmActive.h"

void frmActive::BuildControls()
{
    // A fixed 360 × 121 window, opened beside the main window.
    setOpening(Opening::BesideMain);
    setFixedSize(360, 121);
    // A 109-pixel square picture at the top left, cleared before first use.
    picActive = new PictureBox(105 + 4, 105 + 4, this);
    picActive->setObjectName(QStringLiteral("picActive"));
    picActive->move(6, 6);
    picActive->Cls();
    // Each label sits at x 124 with width 230 and height 22, in the colour given.
    auto label = [this](const char *name, int y, const QColor &c) {
        QLabel *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(124, y, 230, 22);
        SetForeColor(l, c);
        return l;
    };
    // The rows sit 30 pixels apart, with lblActive3 between lblActive1 and lblActive2.
    lblActive1 = label("lblActive1", 16, QColor(255, 0, 0));
    lblActive3 = label("lblActive3", 46, QColor(255, 0, 0));
    lblActive2 = label("lblActive2", 76, QColor(0, 0, 255));
}
