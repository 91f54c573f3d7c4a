// Keeps the name labels of a picture inside it and apart (see core/labels.h).
#pragma once

#include "core/labels.h"

#include <QPointF>

#include <vector>

class ClickLabel;
class PictureBox;

// Moves the given labels of `picture` (earlier ones keep their places
// first) so that none leaves the picture or overlaps another or one of the
// fixed boxes (picture pixels). Labels that already fit are not touched.
void FitPictureLabels(PictureBox *picture, const std::vector<ClickLabel *> &labels,
                      const std::vector<LabelBox> &fixed = {});

// The same for labels that are to stand with their top-left corners at
// the given places (picture pixels, as ClickLabel::moveOnPicture takes
// them): each label is moved once, straight to where it fits, so a picture
// repaints only the label's old and final places.
void PlacePictureLabels(PictureBox *picture, const std::vector<ClickLabel *> &labels,
                        const std::vector<QPointF> &wanted, const std::vector<LabelBox> &fixed = {});
