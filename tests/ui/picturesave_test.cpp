// Device resolution of the picture surface at ratio 1 (nothing may change)
// and saving a picture as PNG through the path seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

#include "core/calendar.h"
#include "core/fieldio.h"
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

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QString kDiskFull = QStringLiteral("ディスクの空き容量が足りません");

// The disk fills at the first byte, in the middle, at the last byte or only
// when the file is flushed: an earlier picture stays byte for byte, a new
// name leaves nothing, and the box names the file and the reason.
TEST_F(PictureSave, FullDiskAtAnyPointKeepsTheEarlierPicture)
{
    QWidget host;
    PictureBox pic(64, 64, &host);
    DrawSample(pic);
    QByteArray png;
    ASSERT_TRUE(EncodePng(PictureSnapshot(&pic), png));
    const QByteArray earlier("an earlier picture");
    for (const bool hadOld : {true, false}) {
        for (const qint64 at : {qint64(0), qint64(1), png.size() / 2, png.size() - 1, png.size()}) {
            SCOPED_TRACE(testing::Message() << "fault at " << at << (hadOld ? ", over a picture" : ", new name"));
            RecordedMessages().clear();
            TempWorkDir dir;
            if (hadOld) dir.write("picture.png", earlier);
            answer = dir.file("picture.png");
            SetWriteFault(at, ENOSPC);
            const bool saved = SavePictureAs(&pic);
            SetWriteFault(-1, 0);
            EXPECT_FALSE(saved);
            EXPECT_EQ(Contents(answer), hadOld ? earlier : QByteArray("<missing>"));
            EXPECT_EQ(Entries(dir.path()), hadOld ? QStringList{"picture.png"} : QStringList());
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_EQ(
                RecordedMessages()[0].text,
                QStringLiteral("ファイル「") + answer + QStringLiteral("」を保存できませんでした。\n") + kDiskFull);
            EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
            EXPECT_EQ(pic.findChild<QLabel *>(kSavedNoteName), nullptr) << "no note of a save that failed";
        }
    }
}

// The same on a real full disk, where a buffered writer meets the full disk
// only when the file is closed.
TEST_F(PictureSave, RealFullDiskKeepsTheEarlierPicture)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    QWidget host;
    PictureBox pic(120, 120, &host);
    DrawSample(pic);
    {
        QFile old(disk.file("picture.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(15 * 4096, 'o'));
        // The rest of the disk is taken.
        QFile filler(disk.file("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(64 * 1024, 'f'));
    }
    answer = disk.file("picture.png");
    EXPECT_FALSE(SavePictureAs(&pic));
    EXPECT_EQ(Contents(answer), QByteArray(15 * 4096, 'o'));
    EXPECT_EQ(Entries(disk.path()), (QStringList{"filler", "picture.png"}));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.endsWith(kDiskFull)) << RecordedMessages()[0].text.toStdString();
}

// A named pipe, a device or a folder by the chosen name is refused before
// anything is opened for writing (a pipe would wait for a reader for good;
// the guard releases the test if it does), and is left as it was.
TEST_F(PictureSave, SpecialTargetsAreRefusedWithTheirCause)
{
    TempWorkDir dir;
    QWidget host;
    PictureBox pic(20, 20, &host);
    FifoWithGuard pipe(dir.file("pipe.png"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    // The device through a link: were the link replaced, the device would not be.
    ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(dir.file("device.png")).constData()), 0);
    const QString notRegular = QStringLiteral("通常のファイルではありません");
    struct Case {
        QString name;
        QString reason;
    } cases[] = {
        {"pipe.png", notRegular},
        {"device.png", notRegular},
        {"folder.png", QStringLiteral("フォルダです")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        RecordedMessages().clear();
        answer = dir.file(c.name);
        EXPECT_FALSE(SavePictureAs(&pic));
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].text,
                  QStringLiteral("ファイル「") + answer + QStringLiteral("」を保存できませんでした。\n") + c.reason);
    }
    const QFileInfo pipeInfo(dir.file("pipe.png")), link(dir.file("device.png"));
    EXPECT_FALSE(pipeInfo.isFile());
    EXPECT_TRUE(pipeInfo.exists());
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(Entries(dir.path()), (QStringList{"device.png", "folder.png", "pipe.png"}));
}

// A save is followed by a note over the picture that says where the file
// went and goes away by itself; a second save does not take the note into
// the picture.
TEST_F(PictureSave, ANoteSaysWhereThePictureWentAndClearsItself)
{
    TempWorkDir dir;
    QWidget host;
    PictureBox pic(200, 200, &host);
    DrawSample(pic);
    host.show();
    answer = dir.file("first.png");
    ASSERT_TRUE(SavePictureAs(&pic));
    auto *note = pic.findChild<QLabel *>(kSavedNoteName);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->toolTip(), QStringLiteral("保存しました: ") + answer);
    EXPECT_LE(note->geometry().right(), PictureBox::kBorder + pic.innerWidth());
    EXPECT_TRUE(RecordedMessages().empty());

    answer = dir.file("second.png");
    ASSERT_TRUE(SavePictureAs(&pic));
    EXPECT_EQ(QImage(dir.file("second.png")), QImage(dir.file("first.png")));
    ASSERT_EQ(pic.findChildren<QLabel *>(kSavedNoteName).size(), 1);

    auto *timer = pic.findChild<QTimer *>(QStringLiteral("tmrSavedNote"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), kSavedNoteMs);
    timer->start(0);  // its time has come
    for (int i = 0; i < 100 && pic.findChild<QLabel *>(kSavedNoteName); ++i) FlushEvents();
    EXPECT_EQ(pic.findChild<QLabel *>(kSavedNoteName), nullptr);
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
