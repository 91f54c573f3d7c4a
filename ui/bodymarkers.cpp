// The body markers of a picture.
#include "ui/bodymarkers.h"

#include "core/state.h"
#include "ui/palette.h"

// Each marker's side is odd so the disc has a centre pixel: a marker_radius_px of 5 gives 2·5 + 1
// = 11 pixels across.
void SizeBodyMarkers(const std::array<ShapeCtl *, 11> &markers)
{
    for (int k = 1; k <= 11; ++k) {
        ShapeCtl *s = markers[size_t(k - 1)];
        const double size = 2 * BodyTable.marker_radius_px[k] + 1;
        s->setBounds(s->left(), s->top(), size, size);
        const QColor c = PaletteColor(BodyTable.color_index[k]);
        s->setBorderColor(c);
        s->setFillColor(c);
    }
}
