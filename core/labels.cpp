#include "core/labels.h"

#include <algorithm>
#include <cmath>

namespace {

// The box moved inside 0..width × 0..height (its top-left corner when it is
// larger than the picture).
LabelBox Inside(LabelBox b, double width, double height)
{
    b.left = std::max(0.0, std::min(b.left, width - b.width));
    b.top = std::max(0.0, std::min(b.top, height - b.height));
    return b;
}

bool Free(const LabelBox &b, const std::vector<LabelBox> &placed, size_t count, const std::vector<LabelBox> &fixed)
{
    for (size_t i = 0; i < count; ++i)
        if (b.overlaps(placed[i])) return false;
    for (const LabelBox &f : fixed)
        if (b.overlaps(f)) return false;
    return true;
}

}  // namespace

void FitLabels(std::vector<LabelBox> &labels, const std::vector<LabelBox> &fixed, double width, double height)
{
    constexpr int kSteps = 6;  // offsets of up to six label heights
    for (size_t i = 0; i < labels.size(); ++i) {
        const LabelBox wanted = labels[i];
        const LabelBox inside = Inside(wanted, width, height);
        if (Free(inside, labels, i, fixed)) {
            labels[i] = inside;
            continue;
        }
        // Candidates, nearest first: the label moved to the left of its own
        // left edge, then one label height down or up on either side, then
        // two heights, and so on.
        const double step = wanted.height + 1;
        const double lefts[2] = {wanted.left, wanted.left - wanted.width - 6};
        bool found = false;
        for (int k = 0; k <= kSteps && !found; ++k) {
            for (int side = 0; side < 2 && !found; ++side) {
                for (int sign = 1; sign >= -1 && !found; sign -= 2) {
                    if (k == 0 && (side == 0 || sign < 0)) continue;
                    LabelBox c = wanted;
                    c.left = lefts[side];
                    c.top = wanted.top + sign * k * step;
                    c = Inside(c, width, height);
                    if (Free(c, labels, i, fixed)) {
                        labels[i] = c;
                        found = true;
                    }
                }
            }
        }
        if (!found) labels[i] = inside;
    }
}
