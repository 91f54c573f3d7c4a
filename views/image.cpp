// The picture popup's timer.
#include "views/frmImage.h"

void frmImage::tmrImage_Timer()
{
    tmrImage->stop();
    frmImage::unload();
}
