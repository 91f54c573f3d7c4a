// Pictures at whatever device pixel ratio the screen has: besides 2, ctest
// runs these cases again at the fractional ratios desktops offer (1.25, 1.5,
// 1.75), where a picture's device size is not a whole multiple of its
// logical one. Each picture must be painted, and shown, to its last device
// column and row.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <vector>

#include "core/state.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/picturesave.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

namespace {

// The ratio ctest asked for (QT_SCALE_FACTOR), 2 when none.
double WantedRatio()
{
    bool ok = false;
    const double r = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? r : 2.0;
}

class AnyRatio : public ::testing::Test {
protected:
    void SetUp() override { PrepareModel(); }
    void TearDown() override
    {
        frmAView::unload();
        frmView::unload();
        frmPlanets::unload();
        frmMVEM::unload();
        frmTrace::unload();
        FlushEvents();
    }
};

// The device pixels of img's column x (or row y) that are not colour c.
int OffInColumn(const QImage &img, int x, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) != c;
    return n;
}
int OffInRow(const QImage &img, int y, QRgb c)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != c;
    return n;
}

// Paints the picture in colour back with a point of colour dot in each
// corner picture pixel and returns its image.
QImage PaintCorners(PictureBox *pic, QRgb back, QRgb dot)
{
    pic->setBackColor(QColor::fromRgb(back));
    pic->Cls();
    const int W = pic->innerWidth(), H = pic->innerHeight();
    for (const QPoint p : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)})
        pic->PSet(p.x(), p.y(), QColor::fromRgb(dot));
    return pic->image().copy();
}

const QRgb kBack = QColor(200, 30, 160).rgb(), kDot = QColor(20, 220, 90).rgb();

// Every window's picture holds every device pixel it covers, and what is
// drawn in its last picture pixels lands in its last device pixels.
TEST_F(AnyRatio, EveryPictureIsPaintedToItsLastDeviceColumnAndRow)
{
    const double ratio = WantedRatio();
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), ratio) << "the screen is not scaled";
    struct Case {
        const char *name;
        PictureBox *picture;
    };
    const Case cases[] = {
        {"picTrace", frmTrace::get()->picTrace},       {"picMVEM", frmMVEM::get()->picMVEM},
        {"picPlanets", frmPlanets::get()->picPlanets}, {"picView", frmView::get()->picView},
        {"picAView", frmAView::get()->picAView},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at ratio " << ratio);
        PictureBox *pic = c.picture;
        ASSERT_TRUE(pic->deviceResolution());
        const QColor before = pic->backColor();
        const int W = pic->innerWidth(), H = pic->innerHeight();
        const QImage drawn = PaintCorners(pic, kBack, kDot);
        ASSERT_EQ(drawn.width(), int(std::ceil(W * ratio)));
        ASSERT_EQ(drawn.height(), int(std::ceil(H * ratio)));
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        // The device pixels under the corner picture pixels' centres; the
        // far ones are the last whole device column and row.
        const int left = int(std::floor(0.5 * ratio)), top = left;
        const int right = int(std::floor((W - 0.5) * ratio)), bottom = int(std::floor((H - 0.5) * ratio));
        EXPECT_GE(right, drawn.width() - 2);
        EXPECT_GE(bottom, drawn.height() - 2);
        for (const QPoint d : {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)})
            EXPECT_EQ(drawn.pixel(d), kDot) << "corner " << d.x() << "," << d.y();
        EXPECT_EQ(OffInColumn(drawn, right, kBack), 2);
        EXPECT_EQ(OffInRow(drawn, bottom, kBack), 2);
        pic->setBackColor(before);
        pic->Cls();
    }
}

// As shown (and saved), a picture covers the device pixels of its area: the
// snapshot's last column and row show the picture, not the border or an
// unpainted strip, and the corner points appear at its far edges.
TEST_F(AnyRatio, PictureIsShownToItsLastDeviceColumnAndRow)
{
    const double ratio = WantedRatio();
    const QSize sizes[] = {{67, 45}, {64, 64}, {241, 241}, {505, 505}, {30, 91}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at ratio " << ratio);
        QWidget host;
        PictureBox pic(size.width(), size.height(), &host);
        pic.setDeviceResolution(true);
        PaintCorners(&pic, kBack, kDot);
        const int W = pic.innerWidth(), H = pic.innerHeight();
        const QImage shot = PictureSnapshot(&pic).convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(shot.width(), int(std::floor(W * ratio)));
        ASSERT_GE(shot.height(), int(std::floor(H * ratio)));
        ASSERT_LE(shot.width(), int(std::ceil(W * ratio)));
        ASSERT_LE(shot.height(), int(std::ceil(H * ratio)));
        const int lastX = shot.width() - 1, lastY = shot.height() - 1;
        int strange = 0;
        for (int y = 0; y <= lastY; ++y) strange += shot.pixel(lastX, y) != kBack && shot.pixel(lastX, y) != kDot;
        for (int x = 0; x <= lastX; ++x) strange += shot.pixel(x, lastY) != kBack && shot.pixel(x, lastY) != kDot;
        EXPECT_EQ(strange, 0) << "the shown picture's last column or row is not the picture";
        EXPECT_EQ(OffInColumn(shot, lastX, kBack) + OffInColumn(shot, lastX - 1, kBack), 2)
            << "the corner points are not shown at the right edge";
        EXPECT_EQ(OffInRow(shot, lastY, kBack) + OffInRow(shot, lastY - 1, kBack), 2)
            << "the corner points are not shown at the bottom edge";
    }
}

}  // namespace
