// The main window: the orbit picture, the body selection, the run controls,
// the view controls, the closest-approach figures and the active-body panel.
#pragma once

#include "core/position.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/instantedit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <utility>
#include <vector>

struct ApproachPick;

class frmTrace : public FormWindow, public Form<frmTrace> {
    Q_OBJECT
public:
    frmTrace();

    // Before the first run: each body's marker sized and coloured as its
    // body, its box and its panel label in its colour, each closest-approach
    // box's tip naming it.
    void ColourBodies();
    // As the window stands before a run: the tilt and the scale of the view
    // settings in their captions, the date of the clock's present moment,
    // and the Sun alone on the picture.
    void ShowBeforeRun();

    // Orbit picture and what lies on it.
    PictureBox *picTrace;
    std::array<ShapeCtl *, 11> shaPlanets;  // index BodyId − 1
    std::array<ClickLabel *, 11> lblP;
    LineCtl *linDistance;
    LineCtl *linActive;
    ClickLabel *lblYRotate;

    // Bodies.
    ClickFrame *fraPlanets;
    std::array<QCheckBox *, 11> chkPlanets;
    std::array<QRadioButton *, 11> optPlanets;

    // Closest approach.
    QGroupBox *fraDistance;
    std::array<QCheckBox *, 11> chkDistance;
    std::array<QLabel *, 3> lblDistance;

    // Speed modes.
    QGroupBox *fraMode;
    std::array<QRadioButton *, 7> optMode;
    QCheckBox *chkReverse;

    // Dates.
    QGroupBox *fraDate;
    ClickLabel *lblDate0;
    ClickLabel *lblDate1;
    QLabel *lblDT;
    QCheckBox *chkStartNow;
    QCheckBox *chkEphemeris;
    InstantEdit *dtpStart;
    QLabel *lblForecast;

    // Tilt and scale.
    QGroupBox *fraXRotate;
    QScrollBar *scrXRotate;
    QLabel *lblXRotate;
    QGroupBox *fraSS;
    QScrollBar *scrSS;
    QLabel *lblSS;

    // Active-body panel.
    QGroupBox *fraActive;
    std::array<ClickLabel *, 11> lblPlanets;

    // Switches.
    QCheckBox *chkTrace;
    QCheckBox *chkP;
    QCheckBox *chkShade;
    QCheckBox *chkVRSS;
    QCheckBox *chkMVEM;
    QCheckBox *chkMonSize;

    // Commands.
    QPushButton *cmdStart;
    QPushButton *cmdWait;
    QPushButton *cmdStop;
    QPushButton *cmdOrbit;
    QPushButton *cmdAbout;
    QPushButton *cmdHelp;
    QPushButton *cmdExplan;
    QPushButton *cmdEnd;
    QPushButton *cmdApproach;  // opens the close-approach finder
    QPushButton *cmdDefaults;  // forgets the remembered choices

    QTimer *tmrTrace;
    QTimer *tmrActive;

    // ---- Handlers -------------------------------------------------------
    // Run start, tick, stop and pause.
    void cmdStart_Click();
    void tmrTrace_Timer();
    void cmdStop_Click();
    void cmdWait_Click();
    void chkStartNow_Click();
    // Before a run: the start labels show the instant chosen in dtpStart.
    void ShowChosenStart();
    void chkReverse_Click();
    void optMode_Click();
    // While paused in an accelerated mode: one tick forward (+1) or back (−1).
    void StepTick(int direction);
    // The model advanced: the date labels and the bodies on the orbit picture.
    void ShowInstant();
    // Keys and mouse on the main window, each acting as the control it
    // stands for: a key that reached the window (true when used), wheel
    // notches over the picture (scale), a drag in rotation and tilt steps.
    bool TraceKey(int key, Qt::KeyboardModifiers mods);
    void TraceWheel(int notches);
    void TraceDrag(int rotateSteps, int tiltSteps);
    // The y-rotation moved on by steps of 15° as one view change.
    void RotateYSteps(int steps);
    void lblDate1_Click();
    // View controls.
    void scrXRotate_Change();
    void scrSS_Change();
    void picTrace_Click();
    void lblYRotate_Click();
    void chkTrace_Click();
    void fraPlanets_Click();
    void chkPlanets_Click(int index);
    void picTrace_MouseMove(int x, int y);
    void chkMonSize_Click();
    void cmdOrbit_Click();
    void chkMVEM_Click();
    // Active-body panel.
    void lblPlanets_Click(int index);
    void tmrActive_Timer();
    // About, help, explanation, quit.
    void cmdAbout_Click();
    void cmdHelp_Click();
    void cmdExplan_Click();
    void cmdEnd_Click();
    // The close-approach finder: its window, and the one way it reaches the
    // main window. RunApproach puts a catalogue body into a user slot (the
    // slot already holding it, a free one, or the third after asking), ticks
    // the pair for the closest approach and starts a run three days before
    // jd at one day a second, ending a run that is going first.
    void cmdApproach_Click();
    // Forgets every remembered choice (after asking) and puts the window's
    // choices back to the design; only between runs.
    void cmdDefaults_Click();
    void RunApproach(const ApproachPick &a, const ApproachPick &b, double jd, Ephemeris model, double distance_au);

    // The element editor closed on user slot k (accepted or cancelled):
    // the slot's box, names and the controls held while it was open.
    void SlotEditEnded(int k, bool accepted);

    // A run is going while the simulation timer is enabled.
    bool running() const { return tmrTrace->isActive(); }

    // The designed size of the window and of its picture; the window may be
    // made larger, and the picture then grows with it, kept square.
    static constexpr int kDesignedWidth = 888;
    static constexpr int kDesignedHeight = 576;
    static constexpr int kDesignedPicture = 505;
    // Sets the automatic scale for the picture's present centre and the
    // outermost ticked planet.
    void ApplyAutoScale(int outermost);

    // The instant the last tick showed, local time.
    int16_t shown_date[4] = {0, 0, 0, 0};
    int16_t shown_time[4] = {0, 0, 0, 0};

private:
    // The window built area by area, in this order, by the constructor.
    void BuildPicture();
    void BuildStartControls();
    void BuildBodyControls();
    void BuildSpeedModes();
    void BuildDateLabels();
    void BuildViewBars();
    void BuildActivePanel();
    void BuildViewSwitches();
    void BuildCommands();
    void BuildTimersAndStart();
    void WireControls();
    void WireViewChoices();
    void WireRunModel();
    void WireCommands();
    // A run's start, step by step (cmdStart_Click).
    bool ChooseStartPair();
    bool TakeShownBodies(bool ticked[12]);
    void TakeStartInstant(const bool ticked[12]);
    void StartBodies(const bool ticked[12]);
    void ShowRunControls();
    void DrawFirstFrame();
    void StartPaceAndPairView();
    void StartRotationView();
    void UseTraceInput();
    // The run's pace for speed mode 0..6: the timer's interval and the
    // ticks per simulated day.
    void SetPace(int mode);
    // Lays the controls out for the window's present size: the picture
    // takes the larger square the window leaves, the controls right of it
    // move right and those below it move down by its growth.
    void LayoutForSize();
    // After the picture changed size: the centre follows, the automatic
    // scale follows during a run, and the picture starts afresh.
    void PictureResized();
    std::vector<std::pair<QWidget *, QRect>> designed_;  // each control's designed place
    bool stepping_ = false;                              // a tick taken by hand while paused
    // Run start: the closest-approach forecast is searched for in the
    // background; lblForecast says so until the answer comes.
    void StartForecast();
    class BackgroundText *forecastSearch_ = nullptr;
    // A precise run whose small bodies' outlines were drawn from their
    // elements while their paths were still being integrated.
    bool outlinesFromElements_ = false;

protected:
    // Closing the main window through its frame quits the program.
    void unloadSelf() override { cmdEnd_Click(); }
    void resizeEvent(QResizeEvent *event) override;
};
