// Qt's own texts in Japanese: the context menus a right click opens on a
// text field and on the date-time editor, and the file dialog's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "testutil.h"
#include "ui/translations.h"

namespace {

bool HasJapanese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000) return true;
    return false;
}

// The texts of the menu a right click on w opens (closed again). The
// window system turns the click into a context-menu event for the widget;
// a menu that waits in a loop of its own is read and closed from there.
QStringList ContextMenuTexts(QWidget *w)
{
    QStringList texts;
    bool read = false;
    QTimer::singleShot(0, w, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && a->isVisible()) texts << a->text();
            menu->close();
        }
        read = true;
    });
    const QPoint at = w->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &click);
    while (!read) QCoreApplication::processEvents();
    FlushEvents();
    return texts;
}

TEST(ToolkitTexts, MenusAndFileDialogSpeakJapanese)
{
    ASSERT_TRUE(LoadToolkitTranslations()) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(LoadToolkitTranslations());  // a second call changes nothing

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(QStringLiteral("1 Ceres"), &window);
    auto *when = new QDateTimeEdit(&window);
    layout->addWidget(field);
    layout->addWidget(when);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(when)}) {
        const QStringList texts = ContextMenuTexts(w);
        ASSERT_FALSE(texts.isEmpty()) << w->metaObject()->className();
        for (const QString &t : texts) EXPECT_TRUE(HasJapanese(t)) << t.toStdString();
    }

    QFileDialog dialog(&window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton *b : buttons->buttons()) EXPECT_TRUE(HasJapanese(b->text())) << b->text().toStdString();
}

}  // namespace
