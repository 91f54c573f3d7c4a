// Drawing the bodies and the orbit outlines on the main and inner pictures.
#pragma once

class PictureBox;

// Clears a picture and draws the Sun disc at (centre, centre).
void ResetView(PictureBox *surface, double centre);

// Heliocentric and view positions of the ticked bodies from their current
// eccentric anomalies, markers, name labels, trace dots and the closest
// approach.
void OrbitDraw();

// The dotted orbit outlines of the ticked bodies (1200 samples each).
void DrawOrbit();
