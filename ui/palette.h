// The 16-colour palette (index 0..15 to RGB) that every drawing uses.
#pragma once

#include <QColor>

QColor PaletteColor(int index);
