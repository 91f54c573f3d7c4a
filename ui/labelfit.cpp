/*
 * Connects label widgets on a picture to FitLabels, which works on plain boxes in picture pixels.
 * Each function builds one box per label, lets FitLabels move the boxes inside the picture's inner
 * size and clear of the fixed boxes, then moves the widgets to match.
 */
#include "ui/labelfit.h"

#include "ui/controls.h"

void FitPictureLabels(PictureBox *picture, const std::vector<ClickLabel *> &labels, const std::vector<LabelBox> &fixed)
{
    if (labels.empty()) return;
    std::vector<LabelBox> boxes;
    boxes.reserve(labels.size());
    for (const ClickLabel *l : labels)
        boxes.push_back({double(l->x() - PictureBox::kBorder), double(l->y() - PictureBox::kBorder), double(l->width()),
                         double(l->height())});
    // Places before fitting are kept, so only labels that FitLabels actually moved are
    // repositioned.
    const std::vector<LabelBox> wanted = boxes;
    FitLabels(boxes, fixed, picture->innerWidth(), picture->innerHeight());
    for (size_t i = 0; i < labels.size(); ++i)
        if (boxes[i].left != wanted[i].left || boxes[i].top != wanted[i].top)
            labels[i]->moveOnPicture(boxes[i].left, boxes[i].top);
}

void PlacePictureLabels(PictureBox *picture, const std::vector<ClickLabel *> &labels,
                        const std::vector<QPointF> &wanted, const std::vector<LabelBox> &fixed)
{
    if (labels.empty()) return;
    std::vector<LabelBox> boxes;
    boxes.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        // wanted is indexed for every label, so it must have at least as many entries as labels.
        const QPoint at = ClickLabel::pictureSpot(wanted[i].x(), wanted[i].y());
        boxes.push_back({double(at.x()), double(at.y()), double(labels[i]->width()), double(labels[i]->height())});
    }
    FitLabels(boxes, fixed, picture->innerWidth(), picture->innerHeight());
    // Every label is moved here, even one whose box did not change.
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->moveOnPicture(boxes[i].left, boxes[i].top);
}
