// Placement of name labels on a picture: a label that would leave the
// picture is moved inside, and a label that would overlap one placed before
// it, or a fixed mark, is offset to the nearest free place nearby.
#pragma once

#include <vector>

struct LabelBox {
    double left = 0, top = 0, width = 0, height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool overlaps(const LabelBox &o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
};

// Moves the labels (in order; an earlier label keeps its place first) so that
// each lies within 0..width × 0..height and overlaps neither an earlier label
// nor any of the fixed boxes, trying offsets of one label height up and down
// and the other side of the label's own left edge, nearest first. A label
// that finds no free place stays at its place moved inside the picture. A
// label that already fits is left exactly where it is.
void FitLabels(std::vector<LabelBox> &labels, const std::vector<LabelBox> &fixed, double width, double height);
