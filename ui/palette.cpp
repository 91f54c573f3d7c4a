/*
 * Maps a palette index to one of 16 fixed colours.
 */
#include "ui/palette.h"

QColor PaletteColor(int index)
{
    static const QRgb kColors[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    // Only the low four bits are used: 17 gives colour 1, and -1 gives 15.
    return QColor(kColors[index & 15]);
}
