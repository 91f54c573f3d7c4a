// The program's pictures on a screen with two device pixels per logical
// pixel (the scale factor is set in hidpi_test.cpp): what each window draws
// lands at device resolution. Each drawing is compared with the same drawing
// at one pixel per picture pixel, made in the same process by switching the
// picture's device resolution off.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QPointF>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "core/clock.h"
#include "core/globemodel.h"
#include "core/rotation.h"
#include "core/run.h"
#include "core/sky.h"
#include "core/stars.h"
#include "core/state.h"
#include "sim/drawing.h"
#include "sim/frmActive.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "startup/frmLogo.h"
#include "testutil.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "views/frmAView.h"
#include "views/frmImage.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"
#include "views/skystars.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of an image that have exactly the colour c.
Pixels PixelsOf(const QImage &img, QRgb c)
{
    Pixels found;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c) found.insert({x, y});
    return found;
}

// The pixels of an image that differ from the colour c.
int CountOther(const QImage &img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != c;
    return n;
}

// The mean position of the pixels of an image that differ from colour c.
QPointF CentreOfOther(const QImage &img, QRgb c)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != c) sx += x, sy += y, ++n;
    return n ? QPointF(sx / n, sy / n) : QPointF();
}

// The picture pixels that device pixels lie in, two device pixels a side.
Pixels PicturePixelsOf(const Pixels &device)
{
    Pixels found;
    for (const auto &[x, y] : device) found.insert({x / 2, y / 2});
    return found;
}

class HighDpiWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        frmTrace *t = frmTrace::get();
        ASSERT_EQ(t->picTrace->devicePixelRatioF(), 2.0) << "the screen is not scaled";
        SetPictureCentres();
        ViewSettings.tilt_deg = t->scrXRotate->value();
        ViewSettings.scale_px_per_au = t->scrSS->value();
        ViewSettings.y_rotate_deg = 0;
        SetClockSource([] { return QDateTime(QDate(2021, 9, 4), QTime(7, 5, 0)); });
    }

    void TearDown() override
    {
        if (frmTrace::loaded()) frmTrace::get()->tmrTrace->stop();
        if (frmPlanets::loaded()) frmPlanets::get()->tmrPlanets->stop();
        frmWCity::unload();
        frmPlanets::unload();
        frmView::unload();
        frmAView::unload();
        frmImage::unload();
        frmActive::unload();
        frmLogo::unload();
        frmMVEM::unload();
        frmTrace::unload();
        FlushEvents();
        SetClockSource({});
    }

    // The picture's image after draw(), once at device resolution and once
    // at one pixel per picture pixel.
    static std::pair<QImage, QImage> BothWays(PictureBox *picture, const std::function<void()> &draw)
    {
        picture->setDeviceResolution(true);
        draw();
        const QImage fine = picture->image().copy();
        picture->setDeviceResolution(false);
        draw();
        const QImage plain = picture->image().copy();
        picture->setDeviceResolution(true);
        return {fine, plain};
    }
};

TEST_F(HighDpiWindows, OrbitPicturesAndTheBodyViewHoldEveryDevicePixel)
{
    struct Case {
        const char *name;
        PictureBox *picture;
        bool fine;
    };
    const Case cases[] = {
        {"picTrace", frmTrace::get()->picTrace, true},
        {"picMVEM", frmMVEM::get()->picMVEM, true},
        {"picPlanets", frmPlanets::get()->picPlanets, true},
        {"picView", frmView::get()->picView, true},
        {"picAView", frmAView::get()->picAView, true},
        // Bars, photographs and the splash stay as they are.
        {"picDistance", frmPlanets::get()->picDistance, false},
        {"picActive", frmActive::get()->picActive, false},
        {"picImage", frmImage::get()->picImage, false},
        {"picLogo", frmLogo::get()->picLogo, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picture->deviceResolution(), c.fine);
        c.picture->Cls();
        const int scale = c.fine ? 2 : 1;
        EXPECT_EQ(c.picture->pixelRatio(), scale);
        EXPECT_EQ(c.picture->image().size(), QSize(c.picture->innerWidth(), c.picture->innerHeight()) * scale);
    }
}

// A larger main window gives a larger picture, still at device resolution.
TEST_F(HighDpiWindows, GrownMainPictureKeepsEveryDevicePixel)
{
    frmTrace *t = frmTrace::get();
    t->show();
    t->resize(frmTrace::kDesignedWidth + 100, frmTrace::kDesignedHeight + 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(t->picTrace->width(), frmTrace::kDesignedPicture + 100);
    EXPECT_EQ(t->picTrace->pixelRatio(), 2);
    EXPECT_EQ(t->picTrace->image().size(), QSize(t->picTrace->innerWidth(), t->picTrace->innerHeight()) * 2);
}

TEST_F(HighDpiWindows, TraceAndOutlineDotsAreSingleDevicePixelsWhereTheyWereDrawn)
{
    frmTrace *t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    const QRgb dot = PaletteColor(8).rgb();
    ASSERT_NE(PaletteColor(BodyTable.color_index[0]).rgb(), dot);

    // A run of Mercury to Saturn with traces, a few ticks long, at one
    // fixed scale.
    t->chkVRSS->setChecked(false);
    auto run = [&](bool fine) {
        t->picTrace->setDeviceResolution(fine);
        m->picMVEM->setDeviceResolution(fine);
        ViewSettings.scale_px_per_au = 25;
        for (int i = 0; i < 11; ++i) {
            t->chkPlanets[i]->setChecked(i < 6);
            t->chkDistance[i]->setChecked(false);
        }
        t->optMode[4]->setChecked(true);
        t->chkTrace->setChecked(true);
        t->cmdStart_Click();
        for (int n = 0; n < 30; ++n) t->tmrTrace_Timer();
        t->cmdStop_Click();
        return std::make_pair(t->picTrace->image().copy(), m->picMVEM->image().copy());
    };
    const auto [fineMain, fineInner] = run(true);
    const auto [plainMain, plainInner] = run(false);

    const std::pair<QImage, QImage> pictures[] = {{fineMain, plainMain}, {fineInner, plainInner}};
    for (const auto &[fine, plain] : pictures) {
        ASSERT_EQ(fine.size(), plain.size() * 2);
        const Pixels fineDots = PixelsOf(fine, dot);
        const Pixels plainDots = PixelsOf(plain, dot);
        ASSERT_GT(plainDots.size(), 500u);
        // Every dot lies inside the picture pixel it took at one pixel per
        // picture pixel, and every such pixel keeps a dot.
        EXPECT_EQ(PicturePixelsOf(fineDots), plainDots);
        // A dot is one device pixel, not a block of four: the outlines get
        // finer, not thicker.
        EXPECT_LT(fineDots.size(), plainDots.size() * 5 / 2);
    }
}

TEST_F(HighDpiWindows, GlobeCoversTheSameAreaInDevicePixelsWithoutGaps)
{
    ASSERT_TRUE(FillUvSphere(GlobeMesh, 36, 18));
    rotation_body = 3;
    SimClock.current_jd = spin_ref_jd;
    BodyTable.helio_au[1][3] = 1;
    BodyTable.helio_au[2][3] = BodyTable.helio_au[3][3] = 0;
    frmWCity::get()->chkWCity->setChecked(false);
    frmWCity::get()->chkDistance->setChecked(false);
    frmPlanets *planets = frmPlanets::get();
    const QRgb space = PaletteColor(0).rgb(), outline = PaletteColor(15).rgb();

    for (bool shade : {true, false}) {
        SCOPED_TRACE(shade ? "shaded" : "outlines only");
        RunModel::get().setShading(shade);
        const auto [fine, plain] = BothWays(planets->picPlanets, [&] { planets->tmrPlanets_Timer(); });
        ASSERT_EQ(fine.size(), plain.size() * 2);
        const int plainArea = CountOther(plain, space), fineArea = CountOther(fine, space);
        const int plainLines = int(PixelsOf(plain, outline).size());
        const int fineLines = int(PixelsOf(fine, outline).size());
        ASSERT_GT(plainLines, 1000);
        // Outlines one device pixel wide: about twice as many pixels (the
        // length doubles), far from the four times of doubled lines.
        EXPECT_GT(fineLines, plainLines * 3 / 2);
        EXPECT_LT(fineLines, plainLines * 3);
        if (!shade) continue;

        // The filled disc covers four times the device pixels, centred on
        // the centre's picture pixel.
        EXPECT_NEAR(double(fineArea) / plainArea, 4.0, 0.12);
        const QPointF fineCentre = CentreOfOther(fine, space), plainCentre = CentreOfOther(plain, space);
        EXPECT_NEAR(fineCentre.x(), plainCentre.x() * 2 + 0.5, 1);
        EXPECT_NEAR(fineCentre.y(), plainCentre.y() * 2 + 0.5, 1);
        // No gap inside the disc: every device pixel a little inside its
        // rim is drawn.
        const double c = ViewSettings.planet_center_px * 2 + 0.5;
        const double k = BodyTable.marker_radius_px[3] / BodyTable.marker_radius_px[5];
        const double inside = GLOBE_RADIUS * k * 2 - 3;
        int gaps = 0;
        for (int y = 0; y < fine.height(); ++y)
            for (int x = 0; x < fine.width(); ++x)
                if (std::hypot(x - c, y - c) < inside) gaps += fine.pixel(x, y) == space;
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(HighDpiWindows, SkyLinesStayThinWhileStarsAndCompassPointsGrow)
{
    // The night sky over latitude 35, longitude 139, the zenith built from
    // the same sidereal time, with the program's own star table.
    StarCatalogue stars;
    ASSERT_TRUE(ReadStarCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/stars.csv"), stars));
    PictureBox *pic = frmView::get()->picView;
    const double jd = 2460677.0, eps = 23.45 * PI / 180, lst = GreenwichSiderealDeg(jd) + 139;
    const Vec3 q = EquatorialUnit(lst, 35);
    const Vec3 zenith{q.y * std::cos(eps) + q.z * std::sin(eps), -q.y * std::sin(eps) + q.z * std::cos(eps), q.x};
    const StarChart chart = MakeStarChart(zenith, Vec3{std::sin(eps), std::cos(eps), 0}, 35, 139, jd, pic->innerWidth(),
                                          pic->innerHeight());
    const QRgb night = PaletteColor(0).rgb();
    pic->setBackColor(PaletteColor(0));
    auto chartWith = [&](bool lines) {
        return BothWays(pic, [&] {
            pic->Cls();
            DrawSkyBackdrop(pic, chart, stars, false, lines);
        });
    };
    const auto [fineWith, plainWith] = chartWith(true);
    const auto [fineWithout, plainWithout] = chartWith(false);
    ASSERT_EQ(fineWith.size(), plainWith.size() * 2);

    // Stars and compass points are areas: about four times the device pixels.
    const int plainMarks = CountOther(plainWithout, night), fineMarks = CountOther(fineWithout, night);
    ASSERT_GT(plainMarks, 200);
    EXPECT_GT(fineMarks, plainMarks * 3);
    EXPECT_LT(fineMarks, plainMarks * 6);
    // The compass points' own colour marks the letters: drawn at device
    // resolution, about four times as many solid pixels, in the same place.
    const QRgb compass = QColor(255, 170, 60).rgb();
    const Pixels plainLetters = PixelsOf(plainWithout, compass), fineLetters = PixelsOf(fineWithout, compass);
    ASSERT_GT(plainLetters.size(), 20u);
    EXPECT_GT(fineLetters.size(), plainLetters.size() * 3);
    auto box = [](const Pixels &p) {
        QRect r;
        for (const auto &[x, y] : p) r |= QRect(x, y, 1, 1);
        return r;
    };
    const QRect fineBox = box(fineLetters);
    const QRect scaledPlain(box(plainLetters).topLeft() * 2, box(plainLetters).size() * 2);
    EXPECT_LE(std::abs(fineBox.center().x() - scaledPlain.center().x()), 3);
    EXPECT_LE(std::abs(fineBox.center().y() - scaledPlain.center().y()), 3);

    // Constellation lines are lengths: about twice the pixels touched, far
    // from the four times of lines two device pixels wide.
    const int plainLines = CountOther(plainWith, night) - plainMarks;
    const int fineLines = CountOther(fineWith, night) - fineMarks;
    ASSERT_GT(plainLines, 300);
    EXPECT_GT(fineLines, plainLines * 3 / 2);
    EXPECT_LT(fineLines, plainLines * 3);
}

}  // namespace
