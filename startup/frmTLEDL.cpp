// The download prompt's design.
#include "startup/frmTLEDL.h"

#include "ui/dialogkeys.h"

// Builds the download prompt at a fixed size; its message text is filled in by Form_Load, called
// last.
frmTLEDL::frmTLEDL() : FormWindow("frmTLEDL", QStringLiteral("Plavoria (軌道要素 download)"))
{
    setFixedSize(420, 220);
    setRemembersPlace(false);  // opens where the splash was
    lblComment = new QLabel(this);
    lblComment->setObjectName(QStringLiteral("lblComment"));
    lblComment->setGeometry(12, 10, 396, 160);
    lblComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdYes = new QPushButton(QStringLiteral("yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setGeometry(236, 180, 80, 28);
    // Only "no" is the default button; "yes" does not take the default role even when it has
    // focus.
    cmdYes->setAutoDefault(false);
    cmdNo = new QPushButton(QStringLiteral("no"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setGeometry(326, 180, 80, 28);
    cmdNo->setDefault(true);
    UseDialogKeys(this, cmdNo);
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    // Must come after lblComment is created, because it sets that label's text.
    Form_Load();
}
