// The picture popup's timer.
#include "views/frmImage.h"

#include "core/orbitdata.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/services.h"

#include <QImage>
#include <QPainter>

bool ShowPictureScaled(PictureBox *picture, const QString &path)
{
    QImage image;
    // A file that is missing or cannot be read returns false and leaves the picture as it was.
    if (!image.load(path) || image.isNull()) return false;
    const QSize room(picture->innerWidth(), picture->innerHeight());
    // Scaled only when the sizes differ: a 640×480 picture into a 320×320 area becomes 320×240 and
    // is drawn at (0, 40).
    if (image.size() != room) image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter &p = picture->painter();
    p.drawImage((room.width() - image.width()) / 2, (room.height() - image.height()) / 2, image);
    return true;
}

void frmImage::ShowBody(int k)
{
    // User slots read their name at index k-8; built-in bodies get an empty name.
    const QString userName = k >= FIRST_USER_SLOT ? BodyTable.user_name[k - 8] : QString();
    lblImage->setText(k >= FIRST_USER_SLOT ? UserRowLabel(userName) : RunModel::bodyName(k));
    // A missing or unreadable picture leaves the picture area empty; the
    // window still shows the name.
    picImage->Cls();
    // The result is ignored, since the name has already been set and shows either way.
    ShowPictureScaled(picImage, WorkPath(BodyPictureFile(k, userName)));
    tmrImage->start();
    frmImage::showForm();
}

void frmImage::tmrImage_Timer()
{
    // Stopped before unloading, since the timer repeats and would otherwise tick again.
    tmrImage->stop();
    frmImage::unload();
}
