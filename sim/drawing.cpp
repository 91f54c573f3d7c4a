#include "sim/drawing.h"

#include "ui/controls.h"

void ResetView(PictureBox *, double) {}
void OrbitDraw() {}
void DrawOrbit() {}
