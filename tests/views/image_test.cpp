// The picture popup of the rotation-view body.
#include "views_fixture.h"

#include <QDir>
#include <QImage>

namespace {

// Each test gets its own work folder with an empty images directory, so no picture carries over
// between tests.
class ImagePopup : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        QDir().mkpath(work.file(QStringLiteral("images")));
    }

    // A small single-colour picture in images/<name>.
    void WritePicture(const QString &name, const QColor &colour)
    {
        // JPEG shifts colours slightly, so Near accepts a difference under 12 in each channel
        // rather than an exact match.
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(work.file(QStringLiteral("images/") + name), "JPG"));
    }

    // Samples the middle of the 40×40 picture.
    QRgb ShownPixel() { return frmImage::get()->picImage->image().pixel(20, 20); }

    TempWorkDir work;
};

bool Near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
        std::abs(qBlue(a) - b.blue()) < 12;
}

TEST_F(ImagePopup, PlanetPictureAndName)
{
    WritePicture(QStringLiteral("3.jpg"), QColor(0, 200, 0));
    // The popup loads images/<rotation_body>.jpg and labels it with the body's name. The timer it
    // starts is what later closes it.
    rotation_body = 3;
    frmPlanets::get()->picPlanets_Click();
    frmImage *popup = frmImage::get();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->lblImage->text(), QStringLiteral("地球"));
    EXPECT_TRUE(Near(ShownPixel(), QColor(0, 200, 0)));
    EXPECT_TRUE(popup->tmrImage->isActive());
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("惑星"));
}

TEST_F(ImagePopup, UserBodiesPickPlutoOrTheGenericPicture)
{
    WritePicture(QStringLiteral("9.jpg"), QColor(200, 0, 0));
    WritePicture(QStringLiteral("Q.jpg"), QColor(0, 0, 200));
    const struct {
        const char *name;
        QColor colour;
        const char *label;
    } cases[] = {
        {"134340 Pluto", QColor(200, 0, 0), "134340 Pluto"},
        {"134340 pluto", QColor(0, 0, 200), "134340 pluto"},
        {"134340 Pluto ", QColor(0, 0, 200), "134340 Pluto "},
        {"C/2020 F3 (NEOWISE)", QColor(0, 0, 200), "C/2020 F3 (NEOW"},
    };
    // With rotation_body 10 the popup reads BodyTable.user_name[2]. Only the exact text "134340
    // Pluto" picks 9.jpg; a change of case or a trailing space falls back to Q.jpg.
    rotation_body = 10;
    for (const auto &c : cases) {
        BodyTable.user_name[2] = QString::fromUtf8(c.name);
        frmPlanets::get()->picPlanets_Click();
        EXPECT_TRUE(Near(ShownPixel(), c.colour)) << c.name;
        // The label keeps the first 15 characters: "C/2020 F3 (NEOW".
        EXPECT_EQ(frmImage::get()->lblImage->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(ImagePopup, MissingPictureStillShowsTheWindow)
{
    WritePicture(QStringLiteral("5.jpg"), QColor(0, 200, 0));
    rotation_body = 5;
    frmPlanets::get()->picPlanets_Click();
    // A missing file must clear the old image rather than leave body 5's green on show.
    rotation_body = 6;  // no 6.jpg: the previous picture must not linger
    frmPlanets::get()->picPlanets_Click();
    frmImage *popup = frmImage::get();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->lblImage->text(), QStringLiteral("土星"));
    EXPECT_FALSE(Near(ShownPixel(), QColor(0, 200, 0)));
    // An unreadable file still opens the window. EndRequests() of 0 means nothing asked the
    // program to end.
    work.write(QStringLiteral("images/7.jpg"), QByteArray("not a picture"));
    rotation_body = 7;
    frmPlanets::get()->picPlanets_Click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(EndRequests(), 0);
}

}  // namespace
