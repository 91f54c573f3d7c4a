// The splash window's design.
#include "startup/frmLogo.h"

#include "startup/splashart.h"

frmLogo::frmLogo() : FormWindow("frmLogo", QStringLiteral("Plavoria"))
{
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    setFixedSize(489 + 4, 185 + 4 + 28);
    setRemembersPlace(false);
    picLogo = new PictureBox(489 + 4, 185 + 4, this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->move(0, 0);
    picLogo->Cls();
    DrawSplashPicture(picLogo);
    shaCDWN = new ShapeCtl(picLogo);
    shaCDWN->setObjectName(QStringLiteral("shaCDWN"));
    shaCDWN->setBounds(40, 64, 9, 9);
    shaCDWN->setBorderColor(Qt::white);
    shaCDWN->setFillSolid(false);
    shaCDWN->setSquare(true);
    shaCDWN->show();
    lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setGeometry(0, 189, 493, 28);
    lblLogo->setAlignment(Qt::AlignCenter);
    tmrLogo = new QTimer(this);
    tmrLogo->setObjectName(QStringLiteral("tmrLogo"));
    tmrLogo->setInterval(1000);
    connect(tmrLogo, &QTimer::timeout, this, [this] { tmrLogo_Timer(); });
    // The keys come to the splash itself, and a click on the picture or the
    // caption counts as a click on the splash.
    setFocusPolicy(Qt::StrongFocus);
    picLogo->installEventFilter(this);
    lblLogo->installEventFilter(this);
}
