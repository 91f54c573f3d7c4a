// The picture popup's design.
#include "views/frmImage.h"

frmImage::frmImage() : FormWindow("frmImage", QStringLiteral("惑星"))
{
    setOpening(Opening::BesideMain);
    // The picture is shown at a size that shows the body's surface.
    setFixedSize(336, 360);
    // The header calls kPictureSize the inner size; the box is asked for 324 by 324 pixels.
    picImage = new PictureBox(kPictureSize + 4, kPictureSize + 4, this);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->move(6, 6);
    picImage->Cls();
    lblImage = new QLabel(this);
    lblImage->setObjectName(QStringLiteral("lblImage"));
    // Placed at y 334, just below the picture, which runs from y 6 to 330.
    lblImage->setGeometry(4, kPictureSize + 14, 328, 20);
    lblImage->setAlignment(Qt::AlignCenter);
    SetForeColor(lblImage, QColor(0, 0, 255));
    tmrImage = new QTimer(this);
    tmrImage->setObjectName(QStringLiteral("tmrImage"));
    // Repeats every 3000 ms, but tmrImage_Timer stops it on its first tick, so each ShowBody gets
    // one three-second showing.
    tmrImage->setInterval(3000);
    tmrImage->setSingleShot(false);
    connect(tmrImage, &QTimer::timeout, this, [this] { tmrImage_Timer(); });
}
