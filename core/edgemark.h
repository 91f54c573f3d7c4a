// Where a body outside a picture is marked: a point just inside the
// picture's edge on the line from the picture's centre toward the body, and
// the direction to the body there.
#pragma once

#include <optional>

struct EdgeMark {
    double x = 0, y = 0;  // the mark's tip, picture pixels (y downward)
    double angle = 0;     // direction from the centre to the body, radians (atan2 of dy, dx)
};

// For a picture w × h pixels whose centre is (cx, cy), the mark for a body at
// pixel (px, py): on the rectangle inset by `inset` pixels from the edges,
// where the line from the centre to the body leaves it. None when the body
// lies on the picture (0 ≤ px < w, 0 ≤ py < h) or cannot be placed (not a
// finite point).
std::optional<EdgeMark> EdgeMarkFor(double w, double h, double cx, double cy, double px, double py, double inset);
