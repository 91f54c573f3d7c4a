// Keeps the name labels of a picture inside it and apart (see core/labels.h).
#pragma once

#include "core/labels.h"

#include <vector>

class ClickLabel;
class PictureBox;

// Moves the given labels of `picture` (earlier ones keep their places
// first) so that none leaves the picture or overlaps another or one of the
// fixed boxes (picture pixels). Labels that already fit are not touched.
void FitPictureLabels(PictureBox *picture, const std::vector<ClickLabel *> &labels,
                      const std::vector<LabelBox> &fixed = {});
