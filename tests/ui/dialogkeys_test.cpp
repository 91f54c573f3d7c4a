// Enter and Escape in a window given dialog keys: which button each key
// clicks, whatever control holds the focus.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "testutil.h"
#include "ui/dialogkeys.h"

namespace {

// A window with one control of each kind the program's windows use, a
// default button, another command button and a cancel button; each click is
// counted.
struct KeyWindow : QWidget {
    // The nine controls are children of the window, so they are deleted with it; this order is
    // also the order they are laid out in below.
    QLineEdit *text = new QLineEdit(this);
    QComboBox *list = new QComboBox(this);
    QComboBox *editableList = new QComboBox(this);
    QCheckBox *check = new QCheckBox(QStringLiteral("check"), this);
    QRadioButton *option = new QRadioButton(QStringLiteral("option"), this);
    QScrollBar *scroll = new QScrollBar(Qt::Horizontal, this);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), this);
    QPushButton *other = new QPushButton(QStringLiteral("other"), this);
    QPushButton *cancel = new QPushButton(QStringLiteral("cancel"), this);
    // Bumped by the lambdas connected to each button's clicked signal and read back by clicked().
    int okClicks = 0, otherClicks = 0, cancelClicks = 0;

    // Passing false hands UseDialogKeys a null cancel button, which the Escape test uses to check
    // that Escape then clicks nothing.
    explicit KeyWindow(bool withCancel = true)
    {
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        editableList->setEditable(true);
        editableList->addItems({QStringLiteral("a"), QStringLiteral("b")});
        int y = 0;
        // y grows by 28 before each use, so the nine 120x24 controls sit at 28, 56, … 252 and
        // never overlap.
        for (QWidget *w :
             std::initializer_list<QWidget *>{text, list, editableList, check, option, scroll, ok, other, cancel})
            w->setGeometry(4, y += 28, 120, 24);
        // Auto-default is switched off on all three buttons and only ok is made default, so ok is
        // the button the Enter cases expect unless a focused button takes the key.
        for (QPushButton *b : {ok, other, cancel}) b->setAutoDefault(false);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { ++okClicks; });
        connect(other, &QPushButton::clicked, this, [this] { ++otherClicks; });
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancelClicks; });
        UseDialogKeys(this, withCancel ? cancel : nullptr);
    }
    // Maps a case's focus name to a widget; any name not listed falls through to the cancel
    // button, so a misspelt name would silently target cancel.
    QWidget *control(const std::string &kind)
    {
        if (kind == "window") return this;
        if (kind == "text") return text;
        if (kind == "list") return list;
        if (kind == "editable list") return editableList;
        if (kind == "check") return check;
        if (kind == "option") return option;
        if (kind == "scroll") return scroll;
        if (kind == "OK") return ok;
        if (kind == "other") return other;
        return cancel;
    }
    // Builds the string the tests compare: one OK click gives "OK1", two clicks of other and one
    // of cancel give "other2cancel1", no clicks give "nothing".
    std::string clicked() const
    {
        std::string s;
        if (okClicks) s += "OK" + std::to_string(okClicks);
        if (otherClicks) s += "other" + std::to_string(otherClicks);
        if (cancelClicks) s += "cancel" + std::to_string(cancelClicks);
        return s.empty() ? "nothing" : s;
    }
};

}  // namespace

// Each case builds a fresh window so every count starts at zero and one key press must give
// exactly the expected string; a second click of any button would show as, for example, "OK2".
TEST(DialogKeys, EachKeyClicksItsButtonWhateverHoldsTheFocus)
{
    struct Case {
        const char *focus;
        int key;
        const char *clicked;
    };
    const Case cases[] = {
        {"window", Qt::Key_Return, "OK1"},
        {"text", Qt::Key_Return, "OK1"},
        {"text", Qt::Key_Enter, "OK1"},  // the keypad's Enter
        {"list", Qt::Key_Return, "OK1"},
        {"editable list", Qt::Key_Return, "OK1"},
        {"check", Qt::Key_Return, "OK1"},
        {"option", Qt::Key_Return, "OK1"},
        {"scroll", Qt::Key_Return, "OK1"},
        {"OK", Qt::Key_Return, "OK1"},
        // A focused command button takes Enter itself.
        {"other", Qt::Key_Return, "other1"},
        {"cancel", Qt::Key_Enter, "cancel1"},
        {"window", Qt::Key_Escape, "cancel1"},
        {"text", Qt::Key_Escape, "cancel1"},
        {"check", Qt::Key_Escape, "cancel1"},
        {"other", Qt::Key_Escape, "cancel1"},
        {"text", Qt::Key_A, "nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " key " + std::to_string(c.key));
        KeyWindow w;
        PressKey(w.control(c.focus), c.key);
        EXPECT_EQ(w.clicked(), c.clicked);
    }
}

// One window serves all three presses, so counts accumulate: nothing after the disabled OK, then
// "other1", and the Escape with cancel disabled must leave it at "other1".
TEST(DialogKeys, EnterFollowsTheDefaultOnlyWhileItIsEnabled)
{
    KeyWindow w;
    w.ok->setEnabled(false);
    PressKey(w.text, Qt::Key_Return);
    EXPECT_EQ(w.clicked(), "nothing");

    // The default moves at run time.
    w.ok->setEnabled(true);
    // Clearing ok's default first leaves other as the only default button when Return is pressed
    // on the check box.
    w.ok->setDefault(false);
    w.other->setDefault(true);
    PressKey(w.check, Qt::Key_Return);
    EXPECT_EQ(w.clicked(), "other1");

    w.cancel->setEnabled(false);
    PressKey(w.text, Qt::Key_Escape);
    EXPECT_EQ(w.clicked(), "other1");
}

TEST(DialogKeys, EscapeDoesNothingWithoutACancelButton)
{
    // Escape is pressed both on the text field and on the window itself, and neither may click
    // anything.
    KeyWindow w(false);
    PressKey(w.text, Qt::Key_Escape);
    PressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.clicked(), "nothing");
}

// The keypad's Enter arrives as Key_Enter with the keypad modifier set; it
// acts as Return does wherever the focus is.
TEST(DialogKeys, KeypadEnterActsAsReturn)
{
    const struct {
        const char *focus;
        const char *clicked;
    } cases[] = {
        {"window", "OK1"}, {"text", "OK1"},   {"list", "OK1"},     {"editable list", "OK1"}, {"check", "OK1"},
        {"option", "OK1"}, {"scroll", "OK1"}, {"other", "other1"}, {"cancel", "cancel1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        KeyWindow w;
        QWidget *focus = w.control(c.focus);
        PressKey(focus, Qt::Key_Shift);  // shows the window and puts the focus there
        // The keypad press goes to whichever widget really holds the focus, or to the window if
        // none does.
        QWidget *target = w.focusWidget();
        // QTest::keyClick is used here because it takes the KeypadModifier along with Key_Enter.
        QTest::keyClick(target ? target : static_cast<QWidget *>(&w), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(w.clicked(), c.clicked);
    }
}
