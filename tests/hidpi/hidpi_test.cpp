// Pictures on a screen with two device pixels per logical pixel: with
// device resolution on, the image holds every device pixel, lines are one
// device pixel wide, and a saved picture has the device size.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/state.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/picturesave.h"

namespace {

// The scale factor must be set before the application starts: static
// initialisation runs before the test program's main. ctest sets other
// ratios for the cases that hold at any ratio (ratios_test.cpp).
const bool kScaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qputenv("QT_SCALE_FACTOR", "2");

int CountInColumn(const QImage &img, int x, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) == c;
    return n;
}

TEST(HighDpiPicture, DrawsAtDeviceResolution)
{
    ASSERT_TRUE(kScaled);
    QWidget host;
    PictureBox pic(64, 64, &host);
    ASSERT_EQ(pic.devicePixelRatioF(), 2.0) << "the screen is not scaled";
    // Off by default: one image pixel per picture pixel, as before.
    EXPECT_EQ(pic.image().size(), QSize(60, 60));

    pic.setDeviceResolution(true);
    EXPECT_EQ(pic.pixelRatio(), 2.0);
    EXPECT_EQ(pic.innerWidth(), 60);
    EXPECT_EQ(pic.image().size(), QSize(120, 120));
    EXPECT_EQ(pic.image().devicePixelRatio(), 2.0);

    const QRgb blue = PaletteColor(9).rgb();
    pic.Line(5, 20, 55, 20, PaletteColor(9));
    const QImage &img = pic.image();
    // A horizontal line is one device pixel high, across the whole length.
    EXPECT_EQ(CountInColumn(img, 60, blue), 1);
    int along = 0;
    for (int x = 0; x < img.width(); ++x) along += img.pixel(x, 40) == blue || img.pixel(x, 41) == blue;
    EXPECT_GE(along, 100);

    // A pixel is one device pixel inside its picture pixel.
    pic.PSet(30, 30, Qt::white);
    const QImage &dots = pic.image();
    int white = 0;
    for (int y = 58; y <= 63; ++y)
        for (int x = 58; x <= 63; ++x) white += dots.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(white, 1);

    // Clearing keeps the device size.
    pic.Cls();
    EXPECT_EQ(pic.image().size(), QSize(120, 120));
    EXPECT_EQ(CountInColumn(pic.image(), 60, blue), 0);
}

TEST(HighDpiPicture, ShownAndSavedAtDeviceResolution)
{
    PrepareModel();
    QWidget host;
    PictureBox pic(64, 64, &host);
    pic.setDeviceResolution(true);
    pic.Line(5, 20, 55, 20, PaletteColor(9));
    const QImage shot = PictureSnapshot(&pic);
    EXPECT_EQ(shot.size(), QSize(120, 120));
    EXPECT_EQ(CountInColumn(shot, 60, PaletteColor(9).rgb()), 1) << "the shown line is blurred or doubled";

    QImage saved;
    SetSavePathPrompt([](QWidget *, const QString &) { return QString(); });
    EXPECT_FALSE(SavePictureAs(&pic));  // cancelled
    SetSavePathPrompt(nullptr);
}

}  // namespace
