// Instants typed by hand, in every time zone the machine may be set to: the
// run starts at the instant typed, read as Japan time, and the labels and the
// pause date show Japan time. Instants a zone with daylight saving skips or
// repeats are ordinary instants here. The keys come from the main keyboard
// and from the keypad alike, as real key events to the focused control.
#include "simfixture.h"

#include "core/calendar.h"
#include "core/cmdline.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmDate.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/services.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class SimAnyZone : public SimTest {};

// The keys of text, each to the control holding the focus as it is
// pressed. From the keypad, the keys it has (digits, "/", "-", ".") carry
// the keypad modifier; the others come from the main keyboard.
void TypeKeys(const QString &text, bool keypad)
{
    for (const QChar c : text) {
        const bool onKeypad = keypad && (c.isDigit() || c == u'/' || c == u'-' || c == u'.');
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.toLatin1(), onKeypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

// Enter from either keyboard: Return on the main one, Enter on the keypad.
void PressEnter(bool keypad)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (keypad)
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(focus, Qt::Key_Return);
    FlushEvents();
}

// Selects all of the focused control's text, as Ctrl+A does.
void SelectAll()
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
}

TEST_F(SimAnyZone, InstantsTypedFromEitherKeyboardStartTheRunInJapanTime)
{
    struct Case {
        const char *text;
        int y, mo, d, h, mi, s;
        const char *shown;  // lblDT after one tick of a day
    };
    const Case cases[] = {
        // New York skips 2:00–3:00 on this day and repeats 1:00–2:00 on the next one.
        {"2026/03/08 02:30:00", 2026, 3, 8, 2, 30, 0, "日時： 2026/3/9 2:30:0"},
        {"2026-11-01 01:30:00", 2026, 11, 1, 1, 30, 0, "日時： 2026/11/2 1:30:0"},
        // The last second of a leap day; a date that is Universal midnight.
        {"2024/02/29 23:59:59", 2024, 2, 29, 23, 59, 59, "日時： 2024/3/1 23:59:59"},
        {"2003-08-01 09:00:00", 2003, 8, 1, 9, 0, 0, "日時： 2003/8/2 9:0:0"},
        // The first and the last instant a run may show.
        {"0001/01/01 00:00:00", 1, 1, 1, 0, 0, 0, "日時： 1/1/2 0:0:0"},
        {"5000/12/31 23:59:59", 5000, 12, 31, 23, 59, 59, "日時： 5000/12/31 23:59:59"},
    };
    Choose({3, 4}, {3, 4});
    Click(t->chkStartNow);
    ASSERT_FALSE(t->chkStartNow->isChecked());
    t->optMode[1]->setChecked(true);
    for (const bool keypad : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (keypad ? " from the keypad" : " from the main keyboard"));
            RecordedMessages().clear();
            Click(t->dtpStart);
            SelectAll();
            TypeKeys(QString::fromUtf8(c.text), keypad);
            PressEnter(keypad);
            ASSERT_TRUE(t->running()) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text.toStdString());
            EXPECT_DOUBLE_EQ(
                SimClock.start_jd,
                GD2JD2(int16_t(c.y), int16_t(c.mo), int16_t(c.d), int16_t(c.h), int16_t(c.mi), int16_t(c.s), 1));
            EXPECT_EQ(t->lblDate0->text(), QStringLiteral("%1/%2/%3").arg(c.y).arg(c.mo).arg(c.d));
            t->tmrTrace_Timer();
            EXPECT_EQ(t->lblDT->text(), QString::fromUtf8(c.shown));
            Click(t->cmdStop);
        }
    }
}

// The pause date typed into the date dialog from either keyboard and
// accepted with Enter: the run pauses at 0:00 Japan time of that day, in any
// zone.
TEST_F(SimAnyZone, PauseDateTypedFromEitherKeyboardPausesAtJapanMidnight)
{
    Choose({3});
    Click(t->chkStartNow);
    t->dtpStart->setDateTime(QDateTime(QDate(2026, 3, 6), QTime(12, 0, 0), Qt::UTC));
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad" : "main keyboard");
        Click(t->lblDate1);
        ASSERT_TRUE(frmDate::loaded());
        frmDate *d = frmDate::get();
        const std::pair<QLineEdit *, const char *> fields[] = {{d->txtYY, "2026"}, {d->txtMM, "3"}, {d->txtDD, "8"}};
        for (const auto &[field, text] : fields) {
            Click(field);
            SelectAll();
            TypeKeys(QString::fromUtf8(text), keypad);
            EXPECT_EQ(field->text(), QString::fromUtf8(text));
        }
        PressEnter(keypad);
        ASSERT_FALSE(frmDate::loaded());
        EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2026/3/8"));
        EXPECT_DOUBLE_EQ(SimClock.pause_jd, GD2JD2(2026, 3, 8, 0, 0, 0, 1));
        StartRun(2);  // a fifth of a day a tick
        int ticks = 0;
        while (t->running() && ticks < 20) {
            t->tmrTrace_Timer();
            ++ticks;
        }
        EXPECT_EQ(ticks, 8);  // 6 March 12:00 + 8 × 4.8 h = 8 March 2:24
        EXPECT_EQ(t->lblDate1->text(), QStringLiteral("2026/3/8"));
        Click(t->cmdStop);
    }
}

}  // namespace
