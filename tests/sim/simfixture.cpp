/*
 * Builds the fixture that the simulation tests share. SetUp prepares the model, then sizes and
 * colours the body markers in the trace and inner-planets windows. It records five windows' home
 * positions, unloads the start-up windows and fixes the clock. TearDown stops the running timers,
 * unloads every window and clears the clock source and recorded messages. Free helpers tick body
 * boxes, start runs, count pixels of one colour, wait for the forecast label and type into text
 * lines.
 */
#include "simfixture.h"

#include "approach/frmApproach.h"
#include "core/clock.h"
#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/drawing.h"
#include "sim/frmActive.h"
#include "sim/frmDate.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <cmath>

namespace {

// The main window and its screen layouts are larger than the offscreen
// platform's 800×600 screen: these tests run on a 1920×1200 one. Set
// before the application starts (static initialisation runs before main).
const bool kWideScreen =
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PLAVORIA_SOURCE_DIR "/tests/fixtures/screen-1920x1200.json");

}  // namespace

void SimTest::SetUp()
{
    // kWideScreen holds qputenv's result, so a false value means the screen setting was not stored
    // and the test stops here.
    ASSERT_TRUE(kWideScreen);
    PrepareModel();

    t = frmTrace::get();
    frmMVEM *m = frmMVEM::get();
    SetPictureCentres();
    // The view settings are read back from the trace window's bars, so the model and the controls
    // start out agreeing.
    ViewSettings.tilt_deg = t->scrXRotate->value();
    ViewSettings.scale_px_per_au = t->scrSS->value();
    ViewSettings.y_rotate_deg = 0;

    for (int k = 1; k <= 11; ++k) {
        // The marker diameter is 2r+1: a radius of 3 gives a 7-pixel square, which has a centre
        // pixel.
        const double d = 2 * BodyTable.marker_radius_px[k] + 1;
        const QColor c = PaletteColor(BodyTable.color_index[k]);
        // The same bounds and colours go to both windows, so body k looks alike in each.
        for (ShapeCtl *s : {t->shaPlanets[k - 1], m->shaPlanets[k - 1]}) {
            s->setBounds(0, 0, d, d);
            s->setBorderColor(c);
            s->setFillColor(c);
        }
        SetForeColor(t->chkPlanets[k - 1], c);
        SetForeColor(t->lblPlanets[k - 1], c);
        t->chkDistance[k - 1]->setToolTip(t->chkPlanets[k - 1]->text());
    }
    const QWidget *homes[5] = {t, m, frmPlanets::get(), frmView::get(), frmAView::get()};
    for (int w = 0; w < 5; ++w) {
        // Row 1 holds x and row 2 holds y, with one column per window in the order of homes.
        // Pixels are converted to twips and rounded into int16.
        window_home[1][w] = static_cast<int16_t>(std::lround(PxToTwips(homes[w]->x())));
        window_home[2][w] = static_cast<int16_t>(std::lround(PxToTwips(homes[w]->y())));
    }
    // The start-up windows are built fresh by the runs under test.
    frmPlanets::unload();
    frmView::unload();
    frmAView::unload();
    FlushEvents();

    // With this fixed clock, a "start now" run begins at 2021/9/4 7:05:00.
    SetClock(QDateTime(QDate(2021, 9, 4), QTime(7, 5, 0)));
    RecordedMessages().clear();
}

void SimTest::TearDown()
{
    // Timers are stopped only on windows that are still loaded.
    if (frmTrace::loaded()) {
        frmTrace::get()->tmrTrace->stop();
        frmTrace::get()->tmrActive->stop();
    }
    if (frmPlanets::loaded()) frmPlanets::get()->tmrPlanets->stop();
    frmApproach::unload();
    frmWCity::unload();
    frmPlanets::unload();
    frmView::unload();
    frmDate::unload();
    frmOrbitE::unload();
    frmAView::unload();
    frmOrbitData::unload();
    frmActive::unload();
    frmMVEM::unload();
    frmTrace::unload();
    FlushEvents();
    // The empty source replaces the fixed clock installed by SetClock.
    SetClockSource({});
    RecordedMessages().clear();
}

void SimTest::SetClock(const QDateTime &local)
{
    SetClockSource([local] { return local; });
}

void SimTest::Choose(std::initializer_list<int> bodies, std::initializer_list<int> pairBodies)
{
    frmTrace *t = frmTrace::get();
    // All 11 boxes are cleared first, so ticks from an earlier Choose do not carry over. The body
    // numbers are 1-based.
    for (int i = 0; i < 11; ++i) {
        t->chkPlanets[i]->setChecked(false);
        t->chkDistance[i]->setChecked(false);
    }
    for (int b : bodies) t->chkPlanets[b - 1]->setChecked(true);
    for (int b : pairBodies) t->chkDistance[b - 1]->setChecked(true);
}

void SimTest::StartRun(int mode, bool traces)
{
    frmTrace *t = frmTrace::get();
    t->optMode[mode]->setChecked(true);
    t->chkTrace->setChecked(traces);
    t->cmdStart_Click();
}

int CountPixels(const QImage &img, const QColor &c)
{
    int n = 0;
    // The comparison uses the whole QRgb value, alpha included.
    const QRgb want = c.rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == want) ++n;
    return n;
}

const QString kSearching = QStringLiteral("計算中…");

// Lets the forecast's answer arrive, however long a busy machine takes (up to
// the test's own limit). Every text the label shows meanwhile is added to seen.
bool WaitForForecast(frmTrace *t, QStringList *seen)
{
    return WaitUntil([&] {
        const QString text = t->lblForecast->text();
        // Only changes are recorded: repeated polls of the same text add nothing, so a search
        // followed by its answer gives two entries.
        if (seen && (seen->isEmpty() || seen->back() != text)) seen->append(text);
        // Any text other than kSearching ends the wait, an empty label included.
        return text != kSearching;
    });
}

void Type(QWidget *line, const QString &text)
{
    Click(line);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Ctrl+A selects the existing text, so the new text replaces it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    bool latin = true;
    // The text counts as Latin only when every character is below 128.
    for (QChar c : text) latin = latin && c.unicode() < 128;
    if (latin) {
        QTest::keyClicks(focus, text);
    } else {
        // Other text arrives as one input-method commit rather than as key presses.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
    }
    // Queued events are processed before returning, so callers see the result at once.
    FlushEvents();
}
