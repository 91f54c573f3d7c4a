// Body names on the main and inner pictures: kept inside and apart, while
// the markers stay where the body drawing puts them.
#include "simfixture.h"

#include "core/state.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"

#include <vector>

namespace {

void ExpectNamesApartAndInside(PictureBox *pic, const std::array<ClickLabel *, 11> &labels,
                               const std::array<ShapeCtl *, 11> &markers)
{
    std::vector<ClickLabel *> shown;
    for (int i = 0; i < 11; ++i) {
        if (labels[i]->isHidden()) continue;
        const double cx = markers[i]->left() + markers[i]->shapeWidth() / 2;
        const double cy = markers[i]->top() + markers[i]->shapeHeight() / 2;
        if (cx < 0 || cy < 0 || cx >= pic->innerWidth() || cy >= pic->innerHeight()) continue;
        shown.push_back(labels[i]);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect g = shown[i]->geometry().translated(-PictureBox::kBorder, -PictureBox::kBorder);
        EXPECT_TRUE(QRect(0, 0, pic->innerWidth(), pic->innerHeight()).contains(g)) << shown[i]->text().toStdString();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->text().toStdString() << " / " << shown[j]->text().toStdString();
    }
}

TEST_F(SimTest, CrowdedNamesPartWhileMarkersStay)
{
    Choose({1, 2, 3, 4, 5, 6, 7, 8});
    t->chkP->setChecked(true);
    frmMVEM *m = frmMVEM::get();
    // A small scale crowds the inner planets around the Sun; a large one
    // puts the outer planets at and past the edges.
    for (double scale : {4.0, 150.0}) {
        ViewSettings.scale_px_per_au = scale;
        for (double E : {10.0, 100.0, 230.0}) {
            for (int k = 1; k <= 8; ++k) BodyTable.ecc_anomaly[k] = E + 37 * k;
            OrbitDraw();
            for (int k = 1; k <= 8; ++k) {
                const ShapeCtl *s = t->shaPlanets[k - 1];
                if (s->isHidden()) continue;
                const double px = ViewSettings.trace_center_px + BodyTable.screen_xyz[1][k] * scale;
                EXPECT_DOUBLE_EQ(s->left(), px - (s->shapeWidth() - 1) / 2) << "marker " << k;
            }
            ExpectNamesApartAndInside(t->picTrace, t->lblP, t->shaPlanets);
            ExpectNamesApartAndInside(m->picMVEM, m->lblP, m->shaPlanets);
        }
    }
}

}  // namespace
