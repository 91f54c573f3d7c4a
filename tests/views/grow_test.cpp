// The sky chart and the view from a body grow with their windows: the
// picture is the largest square the window leaves, the design stays centred
// and whole, and what the chart showed is drawn again at the new size.
#include "views_fixture.h"

#include <QTest>
#include <functional>

namespace {

struct Grown {
    const char *name;
    std::function<QWidget *()> window;
    std::function<PictureBox *()> picture;
    QSize designed;
    int designedPicture;  // outer side
};

// Every direct child of w lies inside w and clear of the picture.
void ExpectControlsInsideAndApart(QWidget *w, PictureBox *picture)
{
    for (QObject *o : w->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || c->isWindow() || c == picture || c->isHidden()) continue;
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_TRUE(w->rect().contains(c->geometry()));
        EXPECT_FALSE(c->geometry().intersects(picture->geometry()));
    }
}

using GrowTest = ViewsTest;

TEST_F(GrowTest, PicturesGrowSquareAndCentredAndStayAsDesignedByDefault)
{
    const Grown windows[] = {
        {"sky", [] { return frmView::get(); }, [] { return frmView::get()->picView; }, {257, 330}, 241},
        {"view from a body", [] { return frmAView::get(); }, [] { return frmAView::get()->picAView; }, {420, 225}, 209},
    };
    for (const Grown &g : windows) {
        SCOPED_TRACE(g.name);
        QWidget *w = g.window();
        w->show();
        PictureBox *p = g.picture();
        EXPECT_EQ(w->size(), g.designed);
        EXPECT_EQ(p->geometry(), QRect(8, 8, g.designedPicture, g.designedPicture));
        ExpectControlsInsideAndApart(w, p);

        struct Size {
            int dw, dh;
        };
        for (const Size s : {Size{300, 120}, Size{120, 300}, Size{500, 500}, Size{0, 0}}) {
            SCOPED_TRACE(s.dw * 1000 + s.dh);
            w->resize(g.designed + QSize(s.dw, s.dh));
            FlushEvents();
            const int grow = std::min(s.dw, s.dh);
            EXPECT_EQ(p->width(), g.designedPicture + grow);
            EXPECT_EQ(p->height(), p->width());
            EXPECT_EQ(p->innerWidth(), p->width() - 4);
            // Sharp: one image pixel per device pixel at the new size.
            EXPECT_EQ(p->image().width(), qRound(p->innerWidth() * p->pixelRatio()));
            // The design's bounding box sits in the middle of the window.
            QRect used = p->geometry();
            for (QObject *o : w->children())
                if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && !c->isHidden()) used |= c->geometry();
            EXPECT_LE(std::abs(used.left() - (w->width() - 1 - used.right())), 4);
            EXPECT_LE(std::abs(used.top() - (w->height() - 1 - used.bottom())), 4);
            ExpectControlsInsideAndApart(w, p);
        }
        EXPECT_EQ(p->geometry(), QRect(8, 8, g.designedPicture, g.designedPicture));
    }
}

TEST_F(GrowTest, SkyChartIsDrawnAgainOnTheLargerPicture)
{
    frmView *sky = frmView::get();
    sky->show();
    observer_xyz.spun[1] = -100;
    observer_xyz.spun[2] = observer_xyz.spun[3] = 0;
    SetHelio(3, 0.05, 0, 1);
    SimClock.current_jd = 2460677.0;
    sky->tmrView_Timer();
    const int before = sky->picView->innerWidth();

    sky->resize(sky->size() + QSize(200, 200));
    FlushEvents();
    const int after = sky->picView->innerWidth();
    ASSERT_EQ(after, before + 200);
    EXPECT_EQ(sky->shaView->shapeWidth(), after);  // the horizon on the new rim
    // The compass points stand at the new rim: ink beyond the old picture.
    const QImage &img = sky->picView->image();
    const double ratio = sky->picView->pixelRatio();
    const QRgb back = sky->picView->backColor().rgb();
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = int(before * ratio); x < img.width(); ++x)
            if (img.pixel(x, y) != back) ++inked;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(sky->tmrView->interval(), 1000);  // the tick rule is untouched
}

TEST_F(GrowTest, DiscInTheViewFromABodyKeepsItsPlaceOnTheLargerChart)
{
    frmAView *view = frmAView::get();
    view->show();
    pair_body[1] = 3;
    pair_body[2] = 4;
    view_angle_deg = 30;
    view_azimuth_deg = 0;
    view->DisplayRules(0.1);
    auto discCentre = [view] { return view->shaAV->left() + (view->shaAV->shapeWidth() - 1) / 2; };
    const double c0 = ViewSettings.aview_center_px;
    EXPECT_NEAR(discCentre(), 1.5 * c0, 1e-9);

    view->resize(view->size() + QSize(160, 400));
    FlushEvents();
    const double c1 = ViewSettings.aview_center_px;
    EXPECT_EQ(c1, view->picAView->innerWidth() / 2.0);
    EXPECT_EQ(c1, c0 + 80);
    EXPECT_NEAR(discCentre(), 1.5 * c1, 1e-9);
    EXPECT_FALSE(view->shaAV->isHidden());
}

}  // namespace
