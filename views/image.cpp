// The picture popup's timer.
#include "views/frmImage.h"

#include <QImage>
#include <QPainter>

bool ShowPictureScaled(PictureBox *picture, const QString &path)
{
    QImage image;
    if (!image.load(path) || image.isNull()) return false;
    const QSize room(picture->innerWidth(), picture->innerHeight());
    if (image.size() != room) image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter &p = picture->painter();
    p.drawImage((room.width() - image.width()) / 2, (room.height() - image.height()) / 2, image);
    return true;
}

void frmImage::tmrImage_Timer()
{
    tmrImage->stop();
    frmImage::unload();
}
