// The backdrop of the sky chart: stars, constellation lines and compass
// points, drawn into the chart's image under the bodies.
#pragma once

#include "core/labels.h"
#include "core/stars.h"

#include <vector>

class PictureBox;

// Draws the stars of `catalogue` above the horizon as dots sized by
// magnitude (grey on the day chart, white on the night chart), the
// constellation lines as faint lines when `lines` is set, and the compass
// points 北 東 南 西 just inside the rim. Returns the boxes of the four
// compass letters (picture pixels), for keeping the name labels off them.
std::vector<LabelBox> DrawSkyBackdrop(PictureBox *picture, const StarChart &chart, const StarCatalogue &catalogue,
                                      bool day, bool lines);
