// Where secondary windows and dialogs open: beside the main window where
// the screen has room, never off the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "testutil.h"
#include "ui/placement.h"
#include "ui/services.h"

namespace {

struct BesideCase {
    const char *what;
    QRect available;
    QRect main;
    QSize window;
    std::vector<QRect> occupied;
    QPoint expected;
};

TEST(WindowPlacement, BesideTheMainWindow)
{
    const QRect sxga(0, 0, 1280, 984);
    const QRect main(0, 0, 820, 700);
    const QRect column0(820, 0, 300, 300), column1(820, 300, 300, 300), column2(820, 600, 300, 300);
    const BesideCase cases[] = {
        {"right of it", sxga, main, {300, 300}, {}, {820, 0}},
        {"under the first window on the right", sxga, main, {300, 300}, {column0}, {820, 300}},
        {"right column full: below", sxga, main, {300, 280}, {column0, column1, column2}, {0, 700}},
        {"too wide for the right: below", sxga, main, {500, 200}, {}, {0, 700}},
        {"below, beside a window already there", sxga, main, {500, 200}, {QRect(0, 700, 500, 200)}, {500, 700}},
        {"no room right or below: cascaded", sxga, main, {500, 400}, {}, {30, 30}},
        {"cascade steps with each open window", sxga, main, {500, 400}, {QRect(30, 30, 500, 400)}, {60, 60}},
        {"main window at the right edge: below it", sxga, QRect(460, 0, 820, 700), {300, 200}, {}, {460, 700}},
        {"tall window slides up in the right column", sxga, QRect(0, 400, 820, 500), {300, 700}, {}, {820, 284}},
        {"second screen to the right",
         QRect(1280, 0, 1920, 1040),
         QRect(1300, 100, 820, 700),
         {300, 300},
         {},
         {2120, 100}},
        {"main window partly above the screen", sxga, QRect(-100, -50, 820, 700), {300, 300}, {}, {720, 0}},
        {"larger than the screen: its corner", sxga, main, {2000, 1200}, {}, {0, 0}},
    };
    for (const BesideCase &c : cases) {
        const QPoint got = PlaceBeside(c.main, c.available, c.window, c.occupied);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x() << "," << got.y();
        if (c.window.width() <= c.available.width() && c.window.height() <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(QRect(got, c.window))) << c.what << ": not wholly on the screen";
        }
    }
}

// Whether a window's frame stands free: wholly on the area, clear of the
// main window and of every window already open.
bool Free(const QRect &r, const QRect &available, const QRect &main, const std::vector<QRect> &occupied)
{
    if (!available.contains(r) || r.intersects(main)) return false;
    for (const QRect &o : occupied)
        if (r.intersects(o)) return false;
    return true;
}

// Whether a free place exists right of the main window (any height) or
// below it (any left edge), by trying every pixel.
bool RoomBeside(const QRect &main, const QRect &available, const QSize &frame, const std::vector<QRect> &occupied)
{
    for (int y = available.top(); y + frame.height() <= available.bottom() + 1; ++y)
        if (Free(QRect(QPoint(main.right() + 1, y), frame), available, main, occupied)) return true;
    for (int x = available.left(); x + frame.width() <= available.right() + 1; ++x)
        if (Free(QRect(QPoint(x, main.bottom() + 1), frame), available, main, occupied)) return true;
    return false;
}

// Windows opened one after another on a table of screens (each with its
// own origin and panel) beside main windows anywhere on them: each lands
// wholly on the screen; where there is room beside the main window it
// covers neither that nor an earlier window; and a window only overlaps
// when none would fit.
TEST(WindowPlacement, EveryWindowWhollyOnItsScreenAndFreeWhereThereIsRoom)
{
    const QRect screens[] = {
        QRect(0, 0, 1280, 984),      QRect(0, 0, 1024, 738), QRect(1280, 0, 1920, 1040),
        QRect(-1920, 0, 1920, 1050), QRect(0, 32, 800, 568), QRect(100, -800, 1200, 760),
    };
    const QSize windows[] = {{300, 300}, {420, 520}, {640, 180}, {200, 700}, {900, 900}};
    for (const QRect &screen : screens) {
        // Main windows: at the corner, at the right and bottom edges, partly
        // off on each side, and nearly as large as the screen.
        const QRect mains[] = {
            QRect(screen.topLeft(), QSize(820, 700)).intersected(screen),
            QRect(screen.right() + 1 - 500, screen.top() + 40, 500, 400),
            QRect(screen.left() + 50, screen.bottom() + 1 - 300, 600, 300),
            QRect(screen.left() - 120, screen.top() - 60, 700, 500),
            QRect(screen.right() - 300, screen.bottom() - 200, 700, 500),
            QRect(screen.left() + 10, screen.top() + 10, screen.width() - 60, screen.height() - 60),
        };
        for (const QRect &main : mains) {
            for (const QSize &size : windows) {
                std::vector<QRect> open;
                for (int n = 0; n < 4; ++n) {
                    SCOPED_TRACE(testing::Message()
                                 << "screen " << screen.x() << "," << screen.y() << " " << screen.width() << "x"
                                 << screen.height() << "; main " << main.x() << "," << main.y() << " " << main.width()
                                 << "x" << main.height() << "; window " << size.width() << "x" << size.height() << " #"
                                 << n);
                    const QRect got(PlaceBeside(main, screen, size, open), size);
                    // On each axis wholly on the screen, or at its start
                    // where the window is the larger.
                    if (size.width() <= screen.width()) {
                        ASSERT_TRUE(got.left() >= screen.left() && got.right() <= screen.right())
                            << "partly off the screen at x " << got.x();
                    } else {
                        EXPECT_EQ(got.x(), screen.x());
                    }
                    if (size.height() <= screen.height()) {
                        ASSERT_TRUE(got.top() >= screen.top() && got.bottom() <= screen.bottom())
                            << "partly off the screen at y " << got.y();
                    } else {
                        EXPECT_EQ(got.y(), screen.y());
                    }
                    if (RoomBeside(main, screen, size, open)) {
                        EXPECT_TRUE(Free(got, screen, main, open))
                            << "covers a window at " << got.x() << "," << got.y();
                    }
                    open.push_back(got);
                }
            }
        }
    }
}

TEST(WindowPlacement, RememberedPositionsAndDialogs)
{
    const QRect xga(0, 0, 1024, 738);
    // A position remembered from a larger screen moves the least distance.
    EXPECT_EQ(FitOnScreen({1000, 600}, {400, 300}, xga), QPoint(624, 438));
    EXPECT_EQ(FitOnScreen({-40, -10}, {400, 300}, xga), QPoint(0, 0));
    EXPECT_EQ(FitOnScreen({100, 200}, {400, 300}, xga), QPoint(100, 200));
    EXPECT_EQ(FitOnScreen({300, 300}, {1200, 300}, xga), QPoint(0, 300));
    EXPECT_EQ(FitOnScreen({1500, 20}, {400, 300}, QRect(1024, 0, 1280, 1024)), QPoint(1500, 20));
    // Dialogs centre over their parent, but stay on the screen.
    EXPECT_EQ(CentreOver(QRect(100, 100, 800, 600), {200, 100}, xga), QPoint(400, 350));
    EXPECT_EQ(CentreOver(QRect(700, 500, 300, 200), {500, 400}, xga), QPoint(524, 338));
}

TEST(WindowPlacement, RealWindowsStayOnTheMainWindowsScreen)
{
    QWidget main, first, second;
    main.resize(500, 400);
    main.move(AvailableAreaOf(&main).topLeft());
    main.show();
    first.resize(200, 150);
    second.resize(200, 150);
    OpenBeside(&first, &main, {&first, &second});
    first.show();
    OpenBeside(&second, &main, {&first, &second});
    second.show();
    FlushEvents();
    const QRect area = AvailableAreaOf(&main);
    for (QWidget *w : {&first, &second}) EXPECT_TRUE(area.contains(w->frameGeometry()));
    EXPECT_FALSE(first.frameGeometry().intersects(second.frameGeometry()));
    EXPECT_FALSE(first.frameGeometry().intersects(main.frameGeometry()));

    QWidget dialog;
    dialog.resize(100, 60);
    CentreOverParent(&dialog, &main);
    EXPECT_EQ(dialog.frameGeometry().center(), main.frameGeometry().center());
}

// A window that opens where it stands only when it is wholly on the main
// window's screen and clear of it; one partly off the screen on any side, or
// over the main window, is moved beside it, wholly on the screen.
TEST(WindowPlacement, OpeningWindowPartlyOffTheScreenIsMovedOnto)
{
    QWidget main;
    main.resize(300, 200);
    const QRect area = AvailableAreaOf(&main);
    main.move(area.topLeft());
    main.show();
    FlushEvents();
    SetPlacementAnchor(&main);
    const QRect mainFrame = main.frameGeometry();
    const QSize size(150, 120);
    const int right = area.right() + 1 - size.width(), bottom = area.bottom() + 1 - size.height();
    const struct {
        const char *what;
        QPoint at;
        bool stays;
    } cases[] = {
        {"clear, inside", {mainFrame.right() + 20, area.top() + 10}, true},
        {"flush with the bottom-right corner", {right, bottom}, true},
        {"one pixel off the right", {right + 1, bottom}, false},
        {"one pixel off the bottom", {right, bottom + 1}, false},
        {"one pixel off the left", {area.left() - 1, bottom}, false},
        {"one pixel off the top", {right, area.top() - 1}, false},
        {"half off the right", {area.right() - size.width() / 2, area.top() + 50}, false},
        {"over the main window", {mainFrame.left() + 10, mainFrame.top() + 10}, false},
        {"touching the main window's corner", {mainFrame.right(), mainFrame.bottom()}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(size);
        window.move(c.at);
        const QRect before = window.frameGeometry();
        EXPECT_EQ(ClearOfAnchor(before), c.stays);
        PlaceOnOpen(&window);
        const QRect after = window.frameGeometry();
        if (c.stays) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_TRUE(area.contains(after)) << after.x() << "," << after.y();
            EXPECT_FALSE(after.intersects(mainFrame)) << after.x() << "," << after.y();
            EXPECT_TRUE(ClearOfAnchor(after));
        }
    }
    SetPlacementAnchor(nullptr);
}

}  // namespace

namespace {

// Runs act on the first message box shown, from the event loop of its exec.
void WhenMessageBoxOpens(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                poll->deleteLater();
                poll->stop();
                act(box);
                return;
            }
        }
    });
    poll->start(10);
}

// A message box opens centred over the window the user is working in, and
// stays until answered when that window closes meanwhile.
TEST(MessageBoxPlacement, OverTheActiveWindow)
{
    auto *window = new QWidget;
    window->setGeometry(20, 30, 400, 300);  // off the screen's centre
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    StopRecordingMessages();

    QPoint boxCentre;
    WhenMessageBoxOpens([&](QMessageBox *box) {
        boxCentre = box->frameGeometry().center();
        box->accept();
    });
    MsgBox(QStringLiteral("本文"), MB_ERROR, QStringLiteral("error"));
    EXPECT_LE((boxCentre - window->frameGeometry().center()).manhattanLength(), 4);

    // The window closes while its box is open: the box stays until answered.
    bool stayed = false;
    WhenMessageBoxOpens([&](QMessageBox *box) {
        QPointer<QMessageBox> guard(box);
        delete window;
        stayed = guard && guard->isVisible();
        if (guard) guard->accept();
    });
    MsgBox(QStringLiteral("本文"), MB_ERROR, QStringLiteral("error"));
    EXPECT_TRUE(stayed);
    StartRecordingMessages();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
