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
        {"second screen to the right", QRect(1280, 0, 1920, 1040), QRect(1300, 100, 820, 700), {300, 300}, {},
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
