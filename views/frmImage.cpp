// The picture popup's design.
#include "views/frmImage.h"

frmImage::frmImage() : FormWindow("frmImage", QStringLiteral("惑星"))
{
    setFixedSize(121, 145);
    picImage = new PictureBox(105 + 4, 105 + 4, this);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->move(6, 6);
    picImage->Cls();
    lblImage = new QLabel(this);
    lblImage->setObjectName(QStringLiteral("lblImage"));
    lblImage->setGeometry(4, 118, 113, 20);
    lblImage->setAlignment(Qt::AlignCenter);
    SetForeColor(lblImage, QColor(0, 0, 255));
    tmrImage = new QTimer(this);
    tmrImage->setObjectName(QStringLiteral("tmrImage"));
    tmrImage->setInterval(3000);
    tmrImage->setSingleShot(false);
    connect(tmrImage, &QTimer::timeout, this, [this] { tmrImage_Timer(); });
}
