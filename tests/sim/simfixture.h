// A fixture that sets the program up the way its entry procedure does for
// the main window (constants, picture centres, markers, window home
// positions), with a fixed clock, and unloads every window afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

class frmTrace;

class SimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the clock the program reads.
    static void SetClock(const QDateTime &local);
    // Ticks exactly the given bodies (BodyIds 1..8) in the main window;
    // closest-approach boxes of pairBodies are ticked too.
    static void Choose(std::initializer_list<int> bodies, std::initializer_list<int> pairBodies = {});
    // Starts a run in speed mode 0..4 with the traces switched as given.
    static void StartRun(int mode, bool traces = false);

    frmTrace *t = nullptr;
};

// The text lblForecast shows while the forecast is being searched for.
extern const QString kSearching;

// Lets the forecast's answer arrive in the main window's label, up to the
// test's own time limit. Every text the label shows meanwhile is added to
// seen.
bool WaitForForecast(frmTrace *t, QStringList *seen = nullptr);

// The number of pixels of an image that have the given colour.
int CountPixels(const class QImage &img, const class QColor &c);

// A click into a text line, its text selected and replaced by typing:
// Latin text key by key, Japanese text committed as an input method
// commits it.
class QWidget;
void Type(QWidget *line, const QString &text);
