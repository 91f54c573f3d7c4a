// The splash countdown, the download prompt and the main window's about,
// help, explanation and quit commands.
#include <gtest/gtest.h>

#include "core/state.h"
#include "sim/frmTrace.h"
#include "startup/frmLogo.h"
#include "startup/frmTLEDL.h"
#include "core/fieldio.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "testutil.h"

#include <QDateTime>
#include <QTest>
#include <functional>
#include <QFile>
#include <QFileInfo>

namespace {

// Each test starts from the same state: the splash and the download prompt unloaded, the main
// window hidden, no messages, launches recorded as starting, the splash tick count at zero, and an
// ast_com.csv whose modification time is 2021/9/14 10:00. A dim.csv elements date of 2021/9/14
// then counts as not newer and 2021/9/15 as newer, as the tests below expect.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmLogo::unload();
        frmTLEDL::unload();
        frmTrace::get()->hide();
        FlushEvents();
        RecordedMessages().clear();
        StartRecordingLaunches(true);
        // EndRequests keeps counting across tests, so each test checks how far it moved from this
        // baseline, not its absolute value.
        endsBefore = EndRequests();
        splash_ticks = 0;
        dir.write(QStringLiteral("ast_com.csv"), "x");
        QFile f(dir.file(QStringLiteral("ast_com.csv")));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2021, 9, 14), QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    void TearDown() override
    {
        // Put launches back to starting, so a test that made them fail does not affect the next
        // one.
        StartRecordingLaunches(true);
        frmLogo::unload();
        frmTLEDL::unload();
        frmTrace::get()->hide();
        FlushEvents();
    }
    // dim.csv is written as CP932 bytes, so the Japanese text reaches the update check in that
    // encoding.
    void WriteDim(const char *utf8) { dir.write(QStringLiteral("dim.csv"), EncodeCp932(QString::fromUtf8(utf8))); }

    int endsBefore = 0;
    TempWorkDir dir;
};

TEST_F(WindowsTest, CountdownMovesTheBlockThenChecksForUpdates)
{
    // The elements date matches the date of ast_com.csv, so the check at the end finds nothing
    // newer and opens no prompt.
    WriteDim("Plavoria,1.0\r\n潜在的危険小惑星の軌道要素,2021/9/14\r\n");
    frmLogo *logo = frmLogo::get();
    logo->tmrLogo->start();
    ShapeCtl *block = logo->shaCDWN;
    EXPECT_EQ(block->left(), 40);
    EXPECT_EQ(block->top(), 64);
    EXPECT_EQ(block->shapeWidth(), 9);
    EXPECT_FALSE(block->fillSolid());

    // Each tick moves the block 98.5 right, and every fifth tick returns it to 40 on the lower
    // row. Tick 3 reads lefts[3 % 5] = 237 at top 64; tick 7 reads lefts[2] = 237 at top 160; tick
    // 5 uses lefts[0] = 40. Only tick 9 fills the block.
    const double lefts[5] = {40, 138.5, 237, 335.5, 434};
    for (int tick = 1; tick <= 9; ++tick) {
        logo->tmrLogo_Timer();
        SCOPED_TRACE(tick);
        EXPECT_EQ(splash_ticks, tick);
        EXPECT_DOUBLE_EQ(block->left(), lefts[tick % 5]);
        EXPECT_EQ(block->top(), tick < 5 ? 64 : 160);
        EXPECT_EQ(block->fillSolid(), tick == 9);
        EXPECT_TRUE(frmLogo::loaded());
    }
    EXPECT_EQ(block->fillColor(), PaletteColor(12));
    EXPECT_TRUE(RecordedMessages().empty());

    // The tenth tick ends the countdown: the update check reads and deletes dim.csv, then the main
    // window opens because nothing is newer.
    logo->tmrLogo_Timer();
    EXPECT_FALSE(frmLogo::loaded());
    EXPECT_FALSE(logo->tmrLogo->isActive());
    EXPECT_TRUE(frmTrace::get()->isVisible());
    // The prompt counts as absent whether it is unloaded or only hidden.
    EXPECT_FALSE(frmTLEDL::loaded() && frmTLEDL::get()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("dim.csv"))));
    EXPECT_TRUE(RecordedMessages().empty());
    FlushEvents();
}

TEST_F(WindowsTest, ClickEnterOrEscapeEndsTheCountdownAtOnce)
{
    struct Case {
        const char *what;
        std::function<void(frmLogo *)> act;
    };
    // Clicks whatever child lies at w's centre in window coordinates, so a label or shape covering
    // w gets the click as it would from a real pointer. When there is no child there, the window
    // itself gets the click.
    auto click = [](QWidget *w) {
        // On whatever lies under the middle of w.
        QWidget *window = w->window();
        const QPoint at = w->mapTo(window, w->rect().center());
        QWidget *under = window->childAt(at);
        if (!under) under = window;
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
    };
    // Builds an action that sends key k to the logo's focused control, or to the logo when nothing
    // has focus.
    auto key = [](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return [k, mods](frmLogo *logo) {
            QWidget *focus = logo->focusWidget() ? logo->focusWidget() : logo;
            QTest::keyClick(focus, Qt::Key(k), mods);
        };
    };
    const Case cases[] = {
        {"click on the picture", [&](frmLogo *logo) { click(logo->picLogo); }},
        {"click on the countdown block", [&](frmLogo *logo) { click(logo->shaCDWN); }},
        {"click on the caption", [&](frmLogo *logo) { click(logo->lblLogo); }},
        {"Enter", key(Qt::Key_Return)},
        {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier)},
        {"Escape", key(Qt::Key_Escape)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteDim("Plavoria,1.0\r\n潜在的危険小惑星の軌道要素,2021/9/14\r\n");
        frmTrace::get()->hide();
        splash_ticks = 0;
        frmLogo *logo = frmLogo::get();
        logo->show();
        // The window is activated before its keys are sent; whether the wait succeeds is ignored
        // because the key action falls back to the logo.
        logo->activateWindow();
        (void)QTest::qWaitForWindowActive(logo);
        logo->tmrLogo->start();
        // One tick first, so the key or click ends the countdown partway through rather than
        // before it starts.
        logo->tmrLogo_Timer();  // a second has gone by
        c.act(logo);
        // The update check ran (it reads and deletes dim.csv) and the main
        // window follows, without waiting for the other eight seconds.
        EXPECT_FALSE(frmLogo::loaded());
        EXPECT_FALSE(logo->tmrLogo->isActive());
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("dim.csv"))));
        EXPECT_TRUE(frmTrace::get()->isVisible());
        EXPECT_TRUE(RecordedMessages().empty());
        FlushEvents();
    }
}

TEST_F(WindowsTest, OtherKeysLeaveTheCountdownRunning)
{
    WriteDim("Plavoria,1.0\r\n潜在的危険小惑星の軌道要素,2021/9/14\r\n");
    frmLogo *logo = frmLogo::get();
    logo->show();
    logo->activateWindow();
    (void)QTest::qWaitForWindowActive(logo);
    logo->tmrLogo->start();
    // Space, A, Tab and a right click do not end it; the dim.csv that still exists below shows
    // that the update check has not run.
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_A, Qt::Key_Tab}) QTest::keyClick(logo, k);
    QTest::mouseClick(logo->picLogo, Qt::RightButton);
    EXPECT_TRUE(frmLogo::loaded());
    EXPECT_TRUE(logo->tmrLogo->isActive());
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("dim.csv"))));
    EXPECT_FALSE(frmTrace::get()->isVisible());
    // Its own ten seconds still end it.
    for (int tick = 1; tick <= 10; ++tick) logo->tmrLogo_Timer();
    EXPECT_FALSE(frmLogo::loaded());
    EXPECT_TRUE(frmTrace::get()->isVisible());
}

TEST_F(WindowsTest, NewerElementsOpenTheDownloadPrompt)
{
    // Without the "Plavoria,1.0" line, and with an elements date one day after the file time, the
    // check opens the prompt and keeps the main window hidden.
    WriteDim("潜在的危険小惑星の軌道要素,2021/9/15\r\n");
    frmLogo *logo = frmLogo::get();
    for (int tick = 1; tick <= 10; ++tick) logo->tmrLogo_Timer();
    ASSERT_TRUE(frmTLEDL::loaded());
    EXPECT_TRUE(frmTLEDL::get()->isVisible());
    EXPECT_FALSE(frmTrace::get()->isVisible());
}

TEST_F(WindowsTest, WithoutUpdateInformationTheMainWindowFollowsTheMessages)
{
    // No dim.csv was written, so two messages are recorded before the main window opens.
    frmLogo *logo = frmLogo::get();
    for (int tick = 1; tick <= 10; ++tick) logo->tmrLogo_Timer();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_TRUE(RecordedMessages()[0].text.startsWith(QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄ")));
    EXPECT_EQ(RecordedMessages()[1].text, QStringLiteral("軌道要素の更新日付が検索できません。"));
    EXPECT_TRUE(frmTrace::get()->isVisible());
}

TEST_F(WindowsTest, PromptShowsItsSevenLines)
{
    const QString expected = QStringLiteral(
        "更新された軌道要素ﾃﾞｰﾀがあります。\r\n"
        "ﾀﾞｳﾝﾛｰﾄﾞしますか？\r\n"
        "ﾀﾞｳﾝﾛｰﾄﾞする場合は、一旦ﾌﾟﾛｸﾞﾗﾑが終了します。\r\n"
        "ﾀﾞｳﾝﾛｰﾄﾞの完了後、ﾌﾟﾛｸﾞﾗﾑが再起動されます。\r\n"
        "【注】ﾀﾞｳﾝﾛｰﾄﾞする場合は、\r\n"
        " ｢Microsoft .NET Framework 4 (Client Profile)｣\r\n"
        "の実装が必要です。");
    frmTLEDL *prompt = frmTLEDL::get();
    EXPECT_EQ(prompt->lblComment->text(), expected);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Plavoria (軌道要素 download)"));
    // No is the default button, which is what makes plain Enter answer no.
    EXPECT_TRUE(prompt->cmdNo->isDefault());
}

TEST_F(WindowsTest, YesStartsTheDownloadToolAndEnds)
{
    // Yes launches ELEMFETCH minimised with the program's own name as its only argument, then
    // requests exactly one end.
    frmTLEDL::showForm();
    frmTLEDL::get()->cmdYes_Click();
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0].program, QStringLiteral("ELEMFETCH"));
    EXPECT_EQ(RecordedLaunches()[0].arguments, QStringList{AppExeName()});
    EXPECT_EQ(RecordedLaunches()[0].style, WindowStyle::Minimized);
    EXPECT_EQ(EndRequests(), endsBefore + 1);
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(WindowsTest, YesWithoutTheToolGoesOnToTheMainWindow)
{
    // With launches failing, Yes shows an error naming ELEMFETCH, requests no end, and falls
    // through to the main window.
    StartRecordingLaunches(false);
    frmTLEDL::showForm();
    frmTLEDL::get()->cmdYes_Click();
    EXPECT_EQ(EndRequests(), endsBefore);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(QStringLiteral("ELEMFETCH")));
    EXPECT_FALSE(frmTLEDL::loaded());
    EXPECT_TRUE(frmTrace::get()->isVisible());
}

TEST_F(WindowsTest, NoAndTheCloseBoxOpenTheMainWindow)
{
    frmTLEDL::showForm();
    frmTLEDL::get()->cmdNo_Click();
    EXPECT_FALSE(frmTLEDL::loaded());
    EXPECT_TRUE(frmTrace::get()->isVisible());
    FlushEvents();

    frmTrace::get()->hide();
    // Closing the prompt through its close box acts like No: the prompt unloads, the main window
    // opens, and no end is requested.
    frmTLEDL::showForm();
    frmTLEDL::get()->close();
    EXPECT_FALSE(frmTLEDL::loaded());
    EXPECT_TRUE(frmTrace::get()->isVisible());
    EXPECT_EQ(EndRequests(), endsBefore);
}

TEST_F(WindowsTest, AboutShowsTitleVersionAndTwoNotices)
{
    frmTrace::get()->cmdAbout_Click();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const RecordedMessage &m = RecordedMessages()[0];
    EXPECT_EQ(m.style, MB_INFORMATION);
    EXPECT_EQ(m.title, QStringLiteral("version"));
    // The about text must split on CRLF into exactly three lines: the title and version, a
    // non-empty notice, and a second notice indented by exactly six spaces.
    const QStringList lines = m.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Plavoria 1.00"));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("      ")));
    EXPECT_NE(lines[2].at(6), QLatin1Char(' '));
}

TEST_F(WindowsTest, QuitDeletesDimCsvAndEnds)
{
    // Quitting deletes dim.csv before ending. The second call finds no file, shows no message, and
    // still counts as a second end.
    WriteDim("Plavoria,1.0\r\n");
    frmTrace::get()->cmdEnd_Click();
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("dim.csv"))));
    EXPECT_EQ(EndRequests(), endsBefore + 1);

    frmTrace::get()->cmdEnd_Click();  // nothing to delete: still no message
    EXPECT_EQ(EndRequests(), endsBefore + 2);
    EXPECT_TRUE(RecordedMessages().empty());
}

}  // namespace
