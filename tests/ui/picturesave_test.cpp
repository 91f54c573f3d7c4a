// Device resolution of the picture surface at ratio 1 (nothing may change)
// and saving a picture as PNG through the path seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/calendar.h"
#include "core/state.h"
#include "testutil.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/picturesave.h"
#include "ui/services.h"

namespace {

void DrawSample(PictureBox &pic)
{
    pic.Cls();
    pic.setFillColor(PaletteColor(12));
    pic.Circle(30.4, 30.6, 5, PaletteColor(12));
    pic.Line(2, 50, 57.5, 8.2, PaletteColor(9));
    pic.PSet(10.5, 3.49, PaletteColor(15));
    pic.FilledBox(40, 40, 44.5, 47, PaletteColor(13));
    pic.painter().setPen(PaletteColor(14));
    pic.painter().drawText(5, 58, QStringLiteral("地球"));
}

TEST(PictureResolution, AtRatioOneDeviceResolutionChangesNothing)
{
    QWidget host;
    PictureBox plain(64, 64, &host), device(64, 64, &host);
    ASSERT_EQ(device.devicePixelRatioF(), 1.0);
    device.setDeviceResolution(true);
    DrawSample(plain);
    DrawSample(device);
    EXPECT_EQ(device.pixelRatio(), 1.0);
    EXPECT_EQ(device.innerWidth(), 60);
    EXPECT_EQ(device.image().size(), QSize(60, 60));
    EXPECT_EQ(device.image(), plain.image());
    // Direct pixel writes land where PSet puts them.
    QImage &img = device.imageForWriting();
    PutPicturePixel(img, 20.5, 21.4, qRgb(1, 2, 3));
    EXPECT_EQ(img.pixel(21, 21), qRgb(1, 2, 3));
    PutPicturePixel(img, -0.6, 70, qRgb(1, 2, 3));  // outside: nothing happens
}

class PictureSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        RecordedMessages().clear();
        SimClock.current_jd = GD2JD2(2003, 8, 27, 18, 51, 0, 1);
        SetSavePathPrompt([this](QWidget *, const QString &suggested) {
            suggestions.push_back(suggested);
            return answer;
        });
    }
    void TearDown() override { SetSavePathPrompt(nullptr); }
    std::vector<QString> suggestions;
    QString answer;
};

TEST_F(PictureSave, SavesWhatThePictureShowsUnderTheChosenName)
{
    TempWorkDir dir;
    QWidget host;
    PictureBox pic(64, 64, &host);
    pic.setSaveMenuEnabled(true);
    DrawSample(pic);
    // A marker laid over the picture is part of what is saved.
    ShapeCtl marker(&pic);
    marker.setBounds(50, 10, 5, 5);
    marker.setBorderColor(PaletteColor(10));
    marker.setFillColor(PaletteColor(10));
    marker.show();

    answer = dir.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(SavePictureAs(&pic));
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0], QDir::current().filePath(QStringLiteral("plavorix#20030827185100.png")));
    QImage saved(answer);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(60, 60));
    EXPECT_EQ(saved.pixelColor(30, 30), PaletteColor(12));
    EXPECT_EQ(saved.pixelColor(52, 12), PaletteColor(10));
    EXPECT_EQ(saved.pixelColor(1, 1), PaletteColor(0));
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(PictureSave, CancelWritesNothingAndAFailedWriteIsReported)
{
    TempWorkDir dir;
    QWidget host;
    PictureBox pic(20, 20, &host);
    answer.clear();
    EXPECT_FALSE(SavePictureAs(&pic));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(RecordedMessages().empty());

    answer = dir.file(QStringLiteral("no such folder/picture.png"));
    EXPECT_FALSE(SavePictureAs(&pic));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
}

// Picks the menu entry with the given text in the popup menu that opens
// next, as the user would.
void ChooseFromNextMenu(const QString &text, QStringList &seen)
{
    QTimer::singleShot(0, [text, &seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction *a : menu->actions()) {
            seen << a->text();
            if (a->text() == text) menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

TEST_F(PictureSave, ContextMenuOffersSavingOnlyWhereEnabled)
{
    TempWorkDir dir;
    QWidget host;
    PictureBox pic(40, 40, &host);
    host.show();
    answer = dir.file(QStringLiteral("menu.png"));
    QStringList seen;
    const QString save = QStringLiteral("画像を保存…");

    QContextMenuEvent off(QContextMenuEvent::Mouse, QPoint(10, 10), pic.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&pic, &off);
    EXPECT_TRUE(suggestions.empty()) << "no menu unless enabled";

    pic.setSaveMenuEnabled(true);
    ChooseFromNextMenu(save, seen);
    QContextMenuEvent on(QContextMenuEvent::Mouse, QPoint(10, 10), pic.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&pic, &on);
    EXPECT_EQ(seen, QStringList{save});
    EXPECT_EQ(suggestions.size(), 1u);
    EXPECT_TRUE(QFile::exists(answer));
}

TEST(PictureFileName, AfterTheSimulatedLocalDateAndTime)
{
    EXPECT_EQ(PictureFileName(GD2JD2(2021, 9, 14, 11, 51, 5, 1)), QStringLiteral("plavorix#20210914115105.png"));
    EXPECT_EQ(PictureFileName(GD2JD2(987, 1, 2, 0, 0, 0, 1)), QStringLiteral("plavorix#09870102000000.png"));
    // A whole minute never reads as the minute before with second 60.
    EXPECT_EQ(PictureFileName(GD2JD2(1899, 9, 22, 8, 27, 0, 0) - 0.375), QStringLiteral("plavorix#18990922082700.png"));
}

}  // namespace
