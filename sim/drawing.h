// Drawing the bodies and the orbit outlines on the main and inner pictures.
#pragma once

#include <array>

class ClickLabel;
class LineCtl;
class PictureBox;
class ShapeCtl;

// The picture centres (pixels) from the pictures' inner widths, and the
// inner picture's fixed scale: Mars's aphelion 30 pixels inside its edge.
void SetPictureCentres();

// Clears a picture and draws the Sun disc at (centre, centre).
void ResetView(PictureBox *surface, double centre);

// The shown bodies at the positions the run model holds: markers, name
// labels, trace dots and the pair's line on the main picture, with the
// closest approach the model recorded (OrbitDrawMain), then on the
// inner-planets picture (OrbitDrawInner). Each picture's window draws its
// own part when the model advances.
void OrbitDraw();
void OrbitDrawMain();
// The main window's closest-approach labels: the distance now and the
// closest approach so far, as the model recorded them last.
void ShowClosestApproach();
void OrbitDrawInner();
// The inner-planets window's part of that, on its own picture, markers,
// names and pair line.
void DrawInnerBodies(PictureBox *picture, const std::array<ShapeCtl *, 11> &markers,
                     const std::array<ClickLabel *, 11> &labels, LineCtl *pairLine);

// The dotted orbit outlines of the shown bodies (1200 samples each).
void DrawOrbit();
