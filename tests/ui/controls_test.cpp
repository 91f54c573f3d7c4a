// Picture surfaces, overlay controls and window lifetime.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/controls.h"
#include "ui/palette.h"

TEST(Palette, SixteenColours)
{
    EXPECT_EQ(PaletteColor(0), QColor(0, 0, 0));
    EXPECT_EQ(PaletteColor(8), QColor(128, 128, 128));
    EXPECT_EQ(PaletteColor(12), QColor(255, 0, 0));
    EXPECT_EQ(PaletteColor(15), QColor(255, 255, 255));
}

TEST(PictureBox, InnerSizeAndFilledCircle)
{
    QWidget host;
    PictureBox pic(505, 505, &host);
    EXPECT_EQ(pic.innerWidth(), 501);
    pic.Cls();
    pic.setFillColor(PaletteColor(12));
    pic.Circle(250, 250, 5, PaletteColor(12));
    const QImage &img = pic.image();
    // The disc is 11 pixels across and filled.
    int across = 0;
    for (int x = 240; x <= 260; ++x)
        if (img.pixelColor(x, 250) == PaletteColor(12)) ++across;
    EXPECT_EQ(across, 11);
    EXPECT_EQ(img.pixelColor(250, 250), PaletteColor(12));
    EXPECT_EQ(img.pixelColor(250, 244), PaletteColor(0));
}

TEST(PictureBox, PixelsLinesAndBoxesPersistUntilCleared)
{
    QWidget host;
    PictureBox pic(20, 20, &host);
    pic.PSet(3, 4, Qt::white);
    pic.PSet(-1, 100, Qt::white);  // outside: nothing happens
    pic.Line(0, 10, 15, 10, PaletteColor(9));
    pic.FilledBox(0, 0, 2, 2, PaletteColor(13));
    const QImage &img = pic.image();
    EXPECT_EQ(img.pixelColor(3, 4), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 10), PaletteColor(9));
    EXPECT_EQ(img.pixelColor(15, 10), PaletteColor(9));
    EXPECT_EQ(img.pixelColor(1, 1), PaletteColor(13));
    pic.Cls();
    EXPECT_EQ(pic.image().pixelColor(3, 4), QColor(Qt::black));
}

TEST(PictureBox, MissingPictureFileDrawsNothing)
{
    QWidget host;
    PictureBox pic(109, 109, &host);
    pic.Cls();
    EXPECT_FALSE(pic.LoadPicture(QStringLiteral("/nonexistent/1.jpg")));
    EXPECT_EQ(pic.image().pixelColor(50, 50), QColor(Qt::black));
}

// A picture that fits is drawn at its own size from the top-left corner;
// one larger than the box is shown whole, scaled down to the box.
TEST(PictureBox, PictureLargerThanTheBoxIsShownWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int size;
        QPoint white, black;  // a pixel of the picture's white bottom-right quarter, one left black
    };
    const Case cases[] = {{40, QPoint(30, 30), QPoint(60, 60)}, {320, QPoint(100, 100), QPoint(40, 40)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        QImage picture(c.size, c.size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int y = c.size / 2; y < c.size; ++y)
            for (int x = c.size / 2; x < c.size; ++x) picture.setPixelColor(x, y, Qt::white);
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(c.size));
        ASSERT_TRUE(picture.save(path));
        QWidget host;
        PictureBox pic(109, 109, &host);
        pic.Cls();
        ASSERT_TRUE(pic.LoadPicture(path));
        EXPECT_EQ(pic.image().pixelColor(c.white), QColor(Qt::white));
        EXPECT_EQ(pic.image().pixelColor(c.black), QColor(Qt::black));
    }
}

TEST(Overlays, ShapesMoveWithoutTouchingTheImage)
{
    QWidget host;
    PictureBox pic(100, 100, &host);
    pic.PSet(10, 10, Qt::white);
    ShapeCtl shape(&pic);
    shape.setBounds(8, 8, 5, 5);
    shape.show();
    shape.moveTo(50, 50);
    EXPECT_EQ(shape.left(), 50);
    EXPECT_EQ(shape.geometry().topLeft(), QPoint(52, 52));  // inside the 2-pixel border
    EXPECT_EQ(pic.image().pixelColor(10, 10), QColor(Qt::white));
}

TEST(Forms, UnloadBuildsAFreshWindowOnNextTouch)
{
    frmTrace *first = frmTrace::get();
    QPointer<frmTrace> guard(first);
    first->lblDT->setText(QStringLiteral("changed"));
    EXPECT_EQ(first->objectName(), QStringLiteral("frmTrace"));
    EXPECT_FALSE(first->isVisible());
    frmTrace::unload();
    EXPECT_FALSE(frmTrace::loaded());
    FlushEvents();
    EXPECT_TRUE(guard.isNull());
    frmTrace *second = frmTrace::get();
    EXPECT_TRUE(second->lblDT->text().isEmpty());
    frmTrace::unload();
    FlushEvents();
}

TEST(Forms, ControlsCarryTheirNames)
{
    frmTrace *w = frmTrace::get();
    EXPECT_NE(w->findChild<QCheckBox *>(QStringLiteral("chkPlanets(2)")), nullptr);
    EXPECT_NE(w->findChild<QRadioButton *>(QStringLiteral("optMode(4)")), nullptr);
    EXPECT_NE(w->findChild<QTimer *>(QStringLiteral("tmrTrace")), nullptr);
    EXPECT_TRUE(w->chkPlanets[2]->isChecked());
    EXPECT_FALSE(w->cmdWait->isEnabled());
    frmTrace::unload();
    FlushEvents();
}

TEST(Overlays, PositionsOutOfAnyRangeAreParkedOffThePicture)
{
    QWidget host;
    PictureBox pic(100, 100, &host);
    ShapeCtl shape(&pic);
    ClickLabel label(QStringLiteral("x"), &pic);
    const double bad[] = {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        shape.setBounds(v, v, 5, 5);
        label.moveOnPicture(v, v);
        pic.PSet(v, v, Qt::white);
        EXPECT_FALSE(QRect(0, 0, 100, 100).intersects(shape.geometry())) << v;
    }
}

// A vertical label shows as many places as its height reaches into (a place
// partly shown counts); a longer text ends with "…" in the last of them. The
// picture of each case must equal a tall label's picture of what should show.
TEST(ClickLabel, VerticalTextEndsWithAnEllipsisInTheLastPlaceThatShows)
{
    QWidget host;
    auto picture = [&](const QString &text, int height) {
        ClickLabel label(text, &host);
        label.setVertical(true);
        label.resize(30, height);
        return label.grab().toImage();
    };
    const int step = std::max(1, QFontMetrics(host.font()).height());
    const QString text = QStringLiteral("ABCDEFGHIJ");
    const struct {
        int height;
        int places;  // places that show at this height
    } cases[] = {
        {2 + 3 * step, 3},      // exactly three places
        {2 + 3 * step + 1, 4},  // one pixel of a fourth place
        {2 + 3 * step - 1, 3},  // the third place a pixel short
        {1, 1},                 // always at least one place
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        for (int length : {c.places, c.places + 1}) {
            const QString shown = length > c.places ? text.left(c.places - 1) + QStringLiteral("…") : text.left(length);
            const QImage tall = picture(shown, 40 * step).copy(0, 0, 30, c.height);
            EXPECT_EQ(picture(text.left(length), c.height), tall) << length;
        }
    }
}
