// The body markers of a picture, sized and coloured as their bodies.
#pragma once

#include "ui/controls.h"

#include <array>

// Marker k − 1 of the eleven (bodies 1..11) becomes a disc of
// 2·marker_radius_px[k] + 1 pixels across, border and fill in the body's
// palette colour; where it stands is left alone.
void SizeBodyMarkers(const std::array<ShapeCtl *, 11> &markers);
