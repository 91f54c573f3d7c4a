// The main window in a person's hands: clicks land on the control under the
// pointer, keys go to whatever holds the focus after those clicks, the wheel
// turns in fractions of a notch.
#include "simfixture.h"

#include "core/calendar.h"
#include "core/forecast.h"
#include "core/state.h"
#include "approach/frmApproach.h"
#include "elements/frmOrbitE.h"
#include "sim/frmDate.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "startup/frmTLEDL.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// The widget the pointer finds at the centre of a control.
QWidget *UnderCentre(QWidget *control)
{
    return QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
}

// A key pressed on the keyboard: it goes to the widget holding the focus.
void Key(QWidget *window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key(key), mods);
    FlushEvents();
}

// A wheel turned over the middle of a widget by the given eighths of a degree.
void Wheel(QWidget *w, int delta)
{
    const QPoint at = w->rect().center();
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

bool IsOrInside(const QWidget *w, const QWidget *control) { return w == control || (w && control->isAncestorOf(w)); }

// Every visible control of a window whose centre the pointer does not
// reach: something else lies over it.
QStringList HiddenControls(QWidget *window)
{
    QStringList hidden;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QWidget *under = UnderCentre(w);
        if (!IsOrInside(under, w))
            hidden << w->objectName() + QStringLiteral(" under ") +
                    (under ? under->objectName() + u'(' + under->metaObject()->className() + u')'
                           : QStringLiteral("nothing"));
    }
    return hidden;
}

TEST_F(SimTest, NoControlIsHiddenByAnother)
{
    // Every body ticked, so that every closest-approach box shows (the user
    // slots' as after the editor's OK).
    Choose({1, 2, 3, 4, 5, 6, 7, 8});
    for (int k = 8; k < 11; ++k) t->chkDistance[k]->show();
    t->lblForecast->setText(QStringLiteral("次の最接近：2003/8/27\n0.373 AU\n100年以内の最接近：2287/8/28\n0.373 AU"));
    t->optPlanets[3]->setChecked(true);

    const std::vector<std::pair<const char *, std::function<QWidget *()>>> windows = {
        {"frmTrace", [] { return static_cast<QWidget *>(frmTrace::get()); }},
        {"frmMVEM", [] { return static_cast<QWidget *>(frmMVEM::get()); }},
        {"frmPlanets", [] { return static_cast<QWidget *>(frmPlanets::get()); }},
        {"frmView", [] { return static_cast<QWidget *>(frmView::get()); }},
        {"frmAView", [] { return static_cast<QWidget *>(frmAView::get()); }},
        {"frmOrbitData", [] { return static_cast<QWidget *>(frmOrbitData::get()); }},
        {"frmWCity", [] { return static_cast<QWidget *>(frmWCity::get()); }},
        {"frmDate", [] { return static_cast<QWidget *>(frmDate::get()); }},
        {"frmOrbitE", [] { return static_cast<QWidget *>(frmOrbitE::get()); }},
        {"frmTLEDL", [] { return static_cast<QWidget *>(frmTLEDL::get()); }},
        {"frmApproach", [] { return static_cast<QWidget *>(frmApproach::get()); }},
    };
    for (const auto &[name, get] : windows) {
        QWidget *w = get();
        const QSize designed = w->size();
        for (const QSize grow : {QSize(0, 0), QSize(240, 180)}) {
            SCOPED_TRACE(std::string(name) + (grow.isEmpty() ? " at its designed size" : " grown"));
            for (QWidget *other : QApplication::topLevelWidgets())
                if (other != w) other->hide();
            w->resize(designed + grow);
            Activate(w);
            FlushEvents();
            EXPECT_EQ(HiddenControls(w).join(QStringLiteral(", ")).toStdString(), "");
            w->resize(designed);
        }
        w->hide();
    }
}

// After a click on any of these, the window's keys act as its key table
// says: Space pauses, the arrows step a paused run, + scales, Up tilts.
TEST_F(SimTest, KeysActAfterAClickOnAnyControl)
{
    struct Case {
        const char *what;
        std::function<QWidget *()> control;
        double step_days;  // one tick of the rate in force after the click
    };
    const Case cases[] = {
        {"a rate", [this] { return static_cast<QWidget *>(t->optMode[2]); }, 0.2},
        {"a check box", [this] { return static_cast<QWidget *>(t->chkP); }, 1},
        {"the reverse box", [this] { return static_cast<QWidget *>(t->chkReverse); }, 1},
        {"the tilt bar", [this] { return static_cast<QWidget *>(t->scrXRotate); }, 1},
        {"the scale bar", [this] { return static_cast<QWidget *>(t->scrSS); }, 1},
        {"the picture", [this] { return static_cast<QWidget *>(t->picTrace); }, 1},
        {"stop", [this] { return static_cast<QWidget *>(t->cmdWait); }, 1},
    };
    Choose({3, 4});
    t->optMode[1]->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Click(t->cmdStart);
        ASSERT_TRUE(t->running());
        Click(c.control());
        if (t->running()) {  // "stop" clicked has paused by itself
            Key(t, Qt::Key_Space);
            EXPECT_FALSE(t->running()) << "Space pauses";
        }
        ASSERT_FALSE(t->running());
        // → is one tick forward, also running in reverse.
        const double paused = SimClock.current_jd;
        Key(t, Qt::Key_Right);
        Key(t, Qt::Key_Right);
        Key(t, Qt::Key_Left);
        EXPECT_NEAR(SimClock.current_jd, paused + c.step_days, 1e-9) << "the arrows step";
        const int scale = t->scrSS->value(), tilt = t->scrXRotate->value();
        Key(t, Qt::Key_Plus);
        Key(t, Qt::Key_Up);
        EXPECT_EQ(t->scrSS->value(), std::min(450, scale + 10));
        EXPECT_EQ(t->scrXRotate->value(), std::min(90, tilt + 5));
        Key(t, Qt::Key_Home);
        EXPECT_EQ(t->scrXRotate->value(), 15);
        EXPECT_EQ(t->scrSS->value(), 120);
        Key(t, Qt::Key_Space);
        EXPECT_TRUE(t->running()) << "Space resumes";
        // Help opens the manual (or says why it cannot).
        const size_t answers = RecordedLaunches().size() + RecordedMessages().size();
        Key(t, Qt::Key_F1);
        EXPECT_EQ(RecordedLaunches().size() + RecordedMessages().size(), answers + 1);
        const int ends = EndRequests();
        Key(t, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(EndRequests(), ends + 1);
        if (t->chkReverse->isChecked()) Click(t->chkReverse);
        Click(t->cmdStop);
        ASSERT_FALSE(t->cmdWait->isEnabled());
        t->optMode[1]->setChecked(true);
    }

    // Before a run, a click on a body's box leaves Enter to "start".
    Click(t->chkPlanets[4]);
    EXPECT_TRUE(t->chkPlanets[4]->isChecked());
    Key(t, Qt::Key_Return);
    EXPECT_TRUE(t->running());
}

TEST_F(SimTest, AControlFocusedByTabKeepsItsOwnKeys)
{
    Choose({3});
    Activate(t);
    // Tab on until the traces box has the focus.
    for (int n = 0; n < 60 && QApplication::focusWidget() != t->chkTrace; ++n) Key(t, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), t->chkTrace);
    Key(t, Qt::Key_Space);
    EXPECT_TRUE(t->chkTrace->isChecked());
    // A click elsewhere gives the keys back to the window: Space now
    // starts nothing (stop is disabled) and leaves the box alone.
    Click(t->picTrace);
    Key(t, Qt::Key_Space);
    EXPECT_TRUE(t->chkTrace->isChecked());
    EXPECT_FALSE(t->running());
}

TEST_F(SimTest, FractionsOfANotchScaleOnceTheyMakeANotch)
{
    Choose({3});
    StartRun(1);
    t->scrSS->setValue(197);
    Activate(t);
    QWidget *pic = UnderCentre(t->picTrace);
    ASSERT_TRUE(IsOrInside(pic, t->picTrace));
    Wheel(pic, 40);
    Wheel(pic, 40);
    EXPECT_EQ(t->scrSS->value(), 197);
    Wheel(pic, 40);
    EXPECT_EQ(t->scrSS->value(), 207);
    // Back by a notch in halves, and a whole notch at once.
    Wheel(pic, -60);
    Wheel(pic, -60);
    EXPECT_EQ(t->scrSS->value(), 197);
    Wheel(pic, 120);
    EXPECT_EQ(t->scrSS->value(), 207);
}

TEST_F(SimTest, ARateClickedDuringARunSetsThePaceFromTheNextTick)
{
    struct Case {
        int mode;
        int interval_ms;
        double step_days;
    };
    const Case cases[] = {{6, 40, 4}, {5, 40, 0.4}, {1, 1000, 1}, {4, 1000, 1.0 / 300}, {6, 40, 4}};
    Choose({3});
    t->chkStartNow->setChecked(false);
    t->dtpStart->setDateTime(QDateTime(QDate(2003, 8, 1), QTime(0, 0), Qt::UTC));
    t->optMode[5]->setChecked(true);
    Click(t->cmdStart);
    ASSERT_TRUE(t->running());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Click(t->optMode[c.mode]);
        EXPECT_TRUE(t->optMode[c.mode]->isChecked());
        EXPECT_TRUE(t->running());
        EXPECT_EQ(t->tmrTrace->interval(), c.interval_ms);
        double before = SimClock.current_jd;
        t->tmrTrace_Timer();
        EXPECT_NEAR(SimClock.current_jd - before, c.step_days, 1e-9);
        // Also while paused, and after resuming.
        Key(t, Qt::Key_Space);
        ASSERT_FALSE(t->running());
        Key(t, Qt::Key_Space);
        ASSERT_TRUE(t->running());
        before = SimClock.current_jd;
        t->tmrTrace_Timer();
        EXPECT_NEAR(SimClock.current_jd - before, c.step_days, 1e-9);
    }
    // Chosen while paused: the rate holds after resuming.
    Key(t, Qt::Key_Space);
    Click(t->optMode[2]);
    Key(t, Qt::Key_Space);
    EXPECT_EQ(t->tmrTrace->interval(), 1000);
    const double before = SimClock.current_jd;
    t->tmrTrace_Timer();
    EXPECT_NEAR(SimClock.current_jd - before, 0.2, 1e-9);
    // Real time goes on from the instant reached, at the clock's rate.
    Click(t->optMode[0]);
    const double reached = SimClock.current_jd;
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 10)));
    t->tmrTrace_Timer();
    EXPECT_NEAR(SimClock.current_jd - reached, 10.0 / 86400, 1.0 / 86400);
}

// Selects the whole field as a person does (click, Ctrl+A) and types.
void TypeInstant(frmTrace *t, const QString &text, bool paste)
{
    Click(t->dtpStart);
    ASSERT_TRUE(IsOrInside(QApplication::focusWidget(), t->dtpStart));
    Key(t, Qt::Key_A, Qt::ControlModifier);
    if (paste) {
        QApplication::clipboard()->setText(text);
        Key(t, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Each key goes where the focus is as it is pressed.
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

TEST_F(SimTest, AnInstantTypedOrPastedIntoTheStartField)
{
    struct Case {
        const char *text;
        bool paste;
        bool taken;
    };
    const Case cases[] = {
        {"2003/08/01 00:00:00", false, true},
        {"2003-08-01 00:00:00", false, true},
        {"2003-08-01 00:00:00", true, true},
        {"  2003/8/1 0:0:0 ", true, true},
        {"2003/08/01 00:00", false, false},     // no seconds
        {"2023-02-30 00:00:00", false, false},  // no such day
        {"2003/08/01 24:00:00", true, false},   // no such hour
        {"5001-01-01 00:00:00", false, false},  // past the years a run may show
        {"yesterday", true, false},
    };
    Choose({3, 4}, {3, 4});
    Click(t->chkStartNow);
    ASSERT_FALSE(t->chkStartNow->isChecked());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.paste ? " pasted" : " typed"));
        t->dtpStart->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
        RecordedMessages().clear();
        TypeInstant(t, QString::fromUtf8(c.text), c.paste);
        Key(t, Qt::Key_Return);
        if (c.taken) {
            ASSERT_TRUE(t->running());
            EXPECT_FALSE(t->dtpStart->refused());
            EXPECT_EQ(t->dtpStart->dateTime(), QDateTime(QDate(2003, 8, 1), QTime(0, 0), Qt::UTC));
            EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2003/8/1"));
            EXPECT_DOUBLE_EQ(SimClock.start_jd, GD2JD2(2003, 8, 1, 0, 0, 0, 1));
            EXPECT_TRUE(RecordedMessages().empty());
            Click(t->cmdStop);
        } else {
            // Refused where it stands: the text stays, marked, and no run.
            EXPECT_FALSE(t->running());
            EXPECT_TRUE(t->dtpStart->refused());
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("開始日時が不正です。"));
            // Leaving the field keeps the refusal; "start" still refuses.
            Click(t->picTrace);
            EXPECT_TRUE(t->dtpStart->refused());
            Click(t->cmdStart);
            EXPECT_FALSE(t->running());
            EXPECT_EQ(RecordedMessages().size(), 2u);
        }
    }
    // Starting from now again sets the refused text aside.
    Click(t->chkStartNow);
    EXPECT_FALSE(t->dtpStart->refused());
    Click(t->cmdStart);
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2021/9/4"));
}

TEST_F(SimTest, TheStartLabelsShowTheChosenInstantBeforeTheRun)
{
    EXPECT_EQ(t->lblDate0->text(), QString());
    Click(t->chkStartNow);
    TypeInstant(t, QStringLiteral("2003-08-01 21:30:05"), false);
    Click(t->picTrace);  // leaving the field takes the text in
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2003/8/1"));
    EXPECT_EQ(t->lblDT->text(), QStringLiteral("日時： 2003/8/1 21:30:5"));
    Click(t->chkStartNow);
    EXPECT_EQ(t->lblDate0->text(), QString());
}

// At a hundred days a second the running minimum is sampled every four
// days; refined between the ticks it names the forecast's date.
TEST_F(SimTest, TheRunningClosestApproachAgreesWithTheForecastAtEveryRate)
{
    for (int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        Choose({3, 4}, {3, 4});
        t->chkStartNow->setChecked(false);
        t->dtpStart->setDateTime(QDateTime(QDate(2003, 8, 1), QTime(0, 0), Qt::UTC));
        StartRun(mode);
        ASSERT_TRUE(WaitForForecast(t));
        ASSERT_TRUE(t->lblForecast->text().contains(QStringLiteral("2003/8/27")));
        const int ticks = mode == 6 ? 15 : 150;
        for (int n = 0; n < ticks; ++n) {
            t->tmrTrace_Timer();
            ASSERT_FALSE(t->lblDT->text().contains(QStringLiteral(":60"))) << t->lblDT->text().toStdString();
        }
        EXPECT_EQ(t->lblDistance[0]->text(), QStringLiteral("2003/8/27"));
        EXPECT_TRUE(t->lblDistance[1]->text().startsWith(QStringLiteral("0.373 AU")))
            << t->lblDistance[1]->text().toStdString();
        t->cmdStop_Click();
    }
}

// A person's session: choose the pair with the mouse, type the start
// instant, pick a rate, start with Enter, pause, turn the picture, step,
// change the rate, zoom, go home, resume, tick a box, pause, quit.
TEST_F(SimTest, AWalkThroughWithKeyboardAndMouse)
{
    Activate(t);
    Click(t->chkPlanets[3]);   // Mars
    Click(t->chkDistance[2]);  // Earth's closest-approach box
    Click(t->chkDistance[3]);  // Mars's
    Click(t->chkStartNow);
    TypeInstant(t, QStringLiteral("2003-08-01 00:00:00"), false);
    Click(t->optMode[6]);  // 100日
    Key(t, Qt::Key_Return);
    ASSERT_TRUE(t->running());
    EXPECT_EQ(t->tmrTrace->interval(), 40);
    EXPECT_EQ(t->lblDate0->text(), QStringLiteral("2003/8/1"));
    EXPECT_EQ(pair_count, 2);
    ASSERT_TRUE(WaitForForecast(t));
    EXPECT_TRUE(t->lblForecast->text().contains(QStringLiteral("2003/8/27")));

    // The view from Mars opened and took the keys: back to the main window.
    Click(t->lblDT);
    Key(t, Qt::Key_Space);
    ASSERT_FALSE(t->running());
    const double paused = SimClock.current_jd;
    Click(t->picTrace);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 15);
    Key(t, Qt::Key_Right);
    EXPECT_NEAR(SimClock.current_jd, paused + 4, 1e-9);
    Click(t->optMode[5]);  // 10日, still paused
    EXPECT_FALSE(t->running());
    Key(t, Qt::Key_Right);
    EXPECT_NEAR(SimClock.current_jd, paused + 4.4, 1e-9);
    Key(t, Qt::Key_Left);
    EXPECT_NEAR(SimClock.current_jd, paused + 4, 1e-9);
    const int scale = t->scrSS->value();
    Key(t, Qt::Key_Minus);
    EXPECT_EQ(t->scrSS->value(), scale - 10);
    Key(t, Qt::Key_Down);
    EXPECT_EQ(t->scrXRotate->value(), 10);
    Key(t, Qt::Key_Home);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 0);
    EXPECT_EQ(t->scrXRotate->value(), 15);
    Key(t, Qt::Key_Space);
    EXPECT_TRUE(t->running());
    Click(t->chkTrace);
    EXPECT_TRUE(t->chkTrace->isChecked());
    Key(t, Qt::Key_Space);
    EXPECT_FALSE(t->running());
    EXPECT_TRUE(t->chkTrace->isChecked());
    const int ends = EndRequests();
    Key(t, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(EndRequests(), ends + 1);
}

}  // namespace
