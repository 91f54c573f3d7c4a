// The run: the simulated instant, which bodies take part, and where every
// body stands. Windows read it and draw; only this module moves the bodies.
//
// Frame of every heliocentric position: x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox; AU.
// Instants are Julian Days (UT); angles are degrees.
#pragma once

#include "core/position.h"
#include "core/runyears.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>

// How the simulated time moves besides its rate: backward in the
// accelerated modes, and in real time an offset from the clock (a run
// started at a chosen instant runs at the real rate from there). Both are
// off unless the user asks for them.
struct RunPaceT {
    bool reverse = false;             // accelerated modes: each tick goes back
    double realtime_offset_days = 0;  // real time: simulated minus clock instant
};
extern RunPaceT RunPace;

// The signed simulated time of one tick in the accelerated modes, days
// (±1 / ticks_per_day); 0 in real time.
double TickStepDays();

// The instant after the present one (SimClock.current_jd): one tick of
// simulated time later (or earlier, in reverse) when accelerated, else the
// clock's present moment plus the real-time offset. SimClock's date and
// time parts follow it.
double NextInstant();

// The one owner of the run. The main window tells it which bodies are shown
// and when the run starts and advances; every window reads it.
class RunModel : public QObject {
    Q_OBJECT
public:
    static RunModel &get();

    // Bodies 1..11 taking part (ticked in the main window).
    bool shown(int k) const { return k >= 1 && k <= 11 && shown_[k]; }
    void setShown(int k, bool on)
    {
        if (k >= 1 && k <= 11) shown_[k] = on;
    }

    // The model that places the bodies (core/position.h): the elements
    // unless the user asks for the precise ephemeris. Read by the run and
    // by the windows that draw it; taken when a run starts.
    Ephemeris ephemeris() const { return ephemeris_; }
    void setEphemeris(Ephemeris model) { ephemeris_ = model; }
    // The shown set as a table of 12 (shown[1..11]; shown[0], the Sun, false).
    const bool *shownSet() const { return shown_; }

    // A body's name as the windows show it: a planet's caption, a user
    // slot's whole catalogue name.
    static QString bodyName(int k);

    // A run start begins (its pair is chosen): the windows that show bodies
    // clear their markers (runStarting()).
    void beginStart() { emit runStarting(); }

    // The run starts at start_jd: the planets' start anomalies, every body's
    // anomalies set to its start values, positions for that instant and the
    // closest approach there. Emits started().
    void start(double start_jd);

    // The simulated instant becomes jd: the anomalies of every planet and of
    // the shown user slots (a slot not shown may hold no elements), their
    // heliocentric and view positions, the closest approach and, for a pair
    // of two, the view from one to the other. Emits advanced(): the windows
    // showing the run draw the new instant then.
    void advanceTo(double jd);

    // The present instant (SimClock.current_jd) as local date and time
    // parts (elements 1..3), split once when the bodies move there (or when
    // asked for an instant set otherwise): what the windows showing the run
    // name the instant by.
    struct InstantParts {
        double jd = 0;  // the instant split
        int16_t date[4] = {0, 0, 0, 0};
        int16_t time[4] = {0, 0, 0, 0};
    };
    const InstantParts &instant() const;

    // Heliocentric and view positions (BodyTable.helio_au, screen_xyz) of
    // every planet and the shown user slots at the present instant
    // (SimClock.current_jd): each from BodyPositionAt (core/position.h),
    // then turned by the present tilt and y-rotation.
    void place();

    // ---- The run's clock and pace ------------------------------------------
    // SimClock and RunPace are written here and nowhere outside core/.

    // The start instant: the clock's present moment, or the local date and
    // time parts given (elements 1..3). SimClock's date, time and start_jd
    // follow; in real time a chosen instant runs on at the real rate.
    void takeStartNow();
    void takeStartAt(const int16_t date[4], const int16_t time[4]);

    // Timer ticks per simulated day (0: real time).
    void setRate(double ticks_per_day);
    // Accelerated time runs backward.
    void setReverse(bool on);
    bool reverse() const;
    // Real time goes on from the instant reached, at the clock's rate.
    void keepRealTimeFromNow();
    // Forward, and real time at the clock's own instant.
    void resetPace() { RunPace = RunPaceT{}; }

    // What a step asks of the window that drives the run.
    struct StepEnd {
        bool moved = false;       // the bodies stand at a new instant (advanced() was emitted)
        bool pause_date = false;  // the pause date was reached (and is no longer pending)
        bool range_end = false;   // the first or last instant a run may show was reached
    };
    // One tick: the next instant (NextInstant), kept within the years a run
    // may show, the bodies moved there (advanceTo), then the pause date,
    // reached from either side as time runs. A run already standing at the
    // end of those years does not move.
    StepEnd step();

    // ---- The pause date ----------------------------------------------------
    // A pause date is being chosen (pending until cancelled or fired).
    void armPause();
    // The chosen date: the run pauses at 0:00 local time of it.
    void setPauseDate(int16_t year, int16_t month, int16_t day);
    // The run pauses at the instant jd (Julian Day, UT), not at a midnight:
    // an approach picked in the finder. Its date is the one shown.
    void setPauseInstant(double jd);
    // The choice is cancelled: no pause date.
    void cancelPause();
    // The run ends: no pause date is pending any more.
    void end();
    // The bodies have moved since the run started, and it has not ended: a
    // window built now shows the instant reached (SimClock.current_jd).
    bool hasAdvanced() const { return advanced_since_start_; }
    // The date last chosen, as the main window shows it.
    QString pauseDateText() const;

    // ---- The active body ------------------------------------------------------
    // The panel of a clicked body runs while the timer handed over here runs
    // (the main window's countdown timer).
    void setActiveTimer(QTimer *timer) { active_timer_ = timer; }
    bool activeShown() const { return active_timer_ && active_timer_->isActive(); }
    // Body k's panel opens, or opens again, for a full countdown
    // (active_body, active_countdown). Emits activeChanged(k).
    void showActive(int k);
    // One tick of the countdown: true while it runs on, then the windows
    // showing the body follow it (activeMoved()); false when it ran out.
    bool countActive();
    // The panel ends (ran out, or closed). Emits activeChanged(0).
    void endActive() { emit activeChanged(0); }

    // ---- The closest-approach pair and the view from a body ------------------
    // The pair from the bodies with both boxes ticked (both[1..11]), in
    // BodyId order, into pair_count and pair_body. Returns 0, or the BodyId
    // of a third such body, where the counting stopped (pair_count is 3).
    int choosePair(const bool both[12]);
    // The closest approach starts afresh (closest_km = 10^15).
    void resetClosest();
    // The distance of the pair at the present instant, and the closest
    // approach so far (closest_km) with the instant between ticks where a
    // minimum passed (core/closest.h). The run's start and each step do it.
    void recordApproach();
    // A run started at an approach found beforehand (a row of the finder):
    // its closest approach so far is that one, at jd and distance_au, from
    // the start on, whatever the first instants measure.
    void seedClosest(double jd, double distance_au);

    // What the last recordApproach found.
    struct ApproachNow {
        bool measured = false;     // a pair (or one body) was measured
        double distance_km = 0;    // its distance now (to the Sun for one body)
        bool closest_set = false;  // closest_km was set by it
        QString closest_date;      // the date of closest_km, Y/M/D
    };
    const ApproachNow &approach() const { return approach_; }

    // The view from one body of a pair of two to the other: the observer
    // looks along its motion over the coming tick.
    struct PairView {
        int viewer = 0, target = 0;  // BodyIds
        double lookahead_jd = 0;     // the instant one tick on (one second in real time)
        double distance_au = 0;      // between the two bodies now
        double viewer_xyz[3] = {0, 0, 0};
        double target_xyz[3] = {0, 0, 0};
        double viewer_next_xyz[3] = {0, 0, 0};  // the viewer at lookahead_jd
        double viewer_motion[3] = {0, 0, 0};    // viewer_next_xyz − viewer_xyz
    };
    const PairView &pairView() const { return view_; }
    // The first body of the pair observes the second (else the other way).
    void setFirstObserves(bool on) { first_observes_ = on; }
    bool firstObserves() const { return first_observes_; }

    // Daylight at the chosen place: the rotation view shows a sunlight path
    // through the atmosphere (a path text other than "0.0 km").
    bool daylight() const { return daylight_; }
    void setDaylight(bool on) { daylight_ = on; }

    // Planets drawn with light and shade in the rotation view.
    bool shading() const { return shading_; }
    void setShading(bool on)
    {
        if (shading_ == on) return;
        shading_ = on;
        emit shadingChanged(on);
    }

    // A run is going while its timer runs. The main window hands over the
    // timer that drives the ticks.
    void setTimer(QTimer *timer) { timer_ = timer; }
    bool running() const { return timer_ && timer_->isActive(); }

    // The element editor closes on user slot k: accepted with new elements
    // and a name, or cancelled (the slot is no longer shown). Windows that
    // name the slot or wait for the editor hear it through slotEditEnded.
    void endSlotEdit(int k, bool accepted) { emit slotEditEnded(k, accepted); }

signals:
    // The element editor closed on user slot k.
    void slotEditEnded(int k, bool accepted);
    // The bodies stand at a new instant.
    void advanced();
    // Shading was turned on or off.
    void shadingChanged(bool on);
    // A run starts: the windows showing bodies clear their markers.
    void runStarting();
    // The run stands at its start instant (start()), its pair chosen.
    void started();
    // The active body became k (0: the panel ended).
    void activeChanged(int k);
    // The active body's lines and figures follow it.
    void activeMoved();
    // The pause-date choice ended: a date was chosen, or it was cancelled.
    void pauseDateChosen(bool chosen);

private:
    // The view from a body for the present instant (pair of two only).
    void computePairView();
    // The bodies moved to jd: each body's anomalies (BodyTable
    // mean_anomaly_deg, ecc_anomaly) from one solve of Kepler's equation,
    // and its positions from them (or from the precise ephemeris).
    void moveBodies(double jd);
    // The turns of body k's orbit with elements el, worked out once and
    // kept while its elements stay the same.
    const OrbitTurns &turnsOf(int k, const OrbitElements &el);
    // The instant parts of jd; parts given are those already split.
    void splitInstant(double jd, const int16_t *date = nullptr, const int16_t *time = nullptr) const;
    // The instant jd reached: advanceTo with the parts already split.
    void moveTo(double jd, const int16_t *date, const int16_t *time);

    struct KeptTurns {
        bool set = false;
        double i_deg = 0, node_deg = 0, peri_arg_deg = 0, e = 0, a_au = 0;
        OrbitTurns turns{};
    };
    KeptTurns turns_[12];
    mutable InstantParts instant_;

    ApproachNow approach_;
    PairView view_;
    bool first_observes_ = true;
    bool advanced_since_start_ = false;
    int16_t pause_date_[4] = {0, 0, 0, 0};
    bool shown_[12] = {};
    Ephemeris ephemeris_ = Ephemeris::Elements;
    bool daylight_ = false;
    bool shading_ = false;
    QPointer<QTimer> timer_;
    QPointer<QTimer> active_timer_;

    // ---- What the views show -------------------------------------------
    // Choices made in one window that another window draws by. The window
    // that offers the choice binds its check box to the flag; the window
    // that draws reads the flag when it draws.
public:
    // The chosen place is marked on the Earth's globe (the city dialog's
    // "主要都市の表示"). On until the user says otherwise, as the box is.
    bool placeShown() const { return place_shown_; }
    void setPlaceShown(bool on) { place_shown_ = on; }
    // The path sunlight takes through the atmosphere to the place is worked
    // out and shown with the globe (the city dialog's "大気層幅の表示"). On,
    // as the box is.
    bool sunPathShown() const { return sun_path_shown_; }
    void setSunPathShown(bool on) { sun_path_shown_ = on; }
    // The orbits are traced as the bodies move, on the main and the
    // inner-planets pictures (the main window's "軌跡"). Off, as the box is.
    bool tracesShown() const { return traces_shown_; }
    void setTracesShown(bool on) { traces_shown_ = on; }
    // The bodies carry their names on those pictures (the main window's
    // "惑星名"). Off, as the box is.
    bool namesShown() const { return names_shown_; }
    void setNamesShown(bool on) { names_shown_ = on; }

private:
    bool place_shown_ = true;
    bool sun_path_shown_ = true;
    bool traces_shown_ = false;
    bool names_shown_ = false;
};
