// The pause-date dialog's design.
#include "sim/frmDate.h"

#include "core/numfmt.h"
#include "core/state.h"
#include "ui/dialogkeys.h"

#include <QLabel>

frmDate::frmDate() : FormWindow("frmDate", QStringLiteral("日付"))
{
    setOpening(Opening::OverMain);  // a dialog of the main window
    setFixedSize(236, 110);
    // Each caption sits at y 8, centred over its 64 px box at the same x; the boxes sit at y 28,
    // so the columns at 8, 84 and 160 leave 12 px between them.
    auto label = [this](const char *text, int x) {
        QLabel *l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(x, 8, 64, 18);
        l->setAlignment(Qt::AlignCenter);
    };
    auto box = [this](const char *name, const char *tip, int x) {
        QLineEdit *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(QString::fromUtf8(tip));
        e->setAlignment(Qt::AlignCenter);
        e->setGeometry(x, 28, 64, 24);
        return e;
    };
    label("年(西暦)", 8);
    label("月", 84);
    label("日", 160);
    txtYY = box("txtYY", "0～5000年", 8);
    txtMM = box("txtMM", "1～12月", 84);
    txtDD = box("txtDD", "1～31日", 160);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(40, 70, 72, 28);
    // As the default button, OK is what Enter presses while a box has focus.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(124, 70, 72, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    UseDialogKeys(this, cmdCancel);
}

void frmDate::unloadSelf() { cmdCancel_Click(); }

void frmDate::OpenOnDate()
{
    // The boxes are filled from SimClock.date[1] to [3] in year, month, day order (index 0 is not
    // read here), and only after that is the dialog shown, so it always opens on the clock's date.
    txtYY->setText(integer_text(SimClock.date[1]));
    txtMM->setText(integer_text(SimClock.date[2]));
    txtDD->setText(integer_text(SimClock.date[3]));
    frmDate::showForm();
}
