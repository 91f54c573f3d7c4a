// The run: the simulated instant, which bodies take part, and where every
// body stands. Windows read it and draw; only this module moves the bodies.
//
// Frame of every heliocentric position: x toward ecliptic longitude 90°,
// y toward the north ecliptic pole, z toward the vernal equinox; AU.
// Instants are Julian Days (UT); angles are degrees.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// The orbital elements that place a body on its orbit at any instant.
struct OrbitElements {
    double a_au = 0;            // semi-major axis, AU
    double e = 0;               // eccentricity, 0 <= e < 1
    double i_deg = 0;           // inclination
    double node_deg = 0;        // Ω, longitude of the ascending node
    double peri_arg_deg = 0;    // ω, argument of perihelion
    double mean_anomaly_deg = 0; // M at epoch_jd
    double epoch_jd = 0;        // Julian Day of that mean anomaly
    double period_ratio = 0;    // orbital period / Earth's period
};

// The elements of BodyTable body k (1..11): a planet's epoch is
// PLANET_EPOCH_JD, a user slot's its own. k = 0 (the Sun) gives a = 0.
OrbitElements ElementsOf(int k);

// Heliocentric position (AU, frame above) of a body with elements el at
// Julian Day jd: the mean-anomaly rule, Kepler's equation, then the orbit's
// turns; a = 0 (the Sun) stays at the origin. No state is read or written.
void PositionAt(const OrbitElements &el, double jd, double helio[3]);

// How the simulated time moves besides its rate: backward in the
// accelerated modes, and in real time an offset from the clock (a run
// started at a chosen instant runs at the real rate from there). Both are
// off unless the user asks for them.
struct RunPaceT {
    bool reverse = false;            // accelerated modes: each tick goes back
    double realtime_offset_days = 0; // real time: simulated minus clock instant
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

// The instants a run may show: from 0:00 local time of 1 January of year
// START_YEAR_MIN to the last second of year START_YEAR_MAX.
bool InstantInRunRange(double jd);
// The first and the last of those instants (Julian Days, UT).
double RunRangeFirstJd();
double RunRangeLastJd();
// jd, or the end of the run range it lies beyond.
double ClampToRunRange(double jd);

// The one owner of the run. The main window tells it which bodies are shown
// and when the run starts and advances; every window reads it.
class RunModel : public QObject {
    Q_OBJECT
public:
    static RunModel &get();

    // Bodies 1..11 taking part (ticked in the main window).
    bool shown(int k) const { return k >= 1 && k <= 11 && shown_[k]; }
    void setShown(int k, bool on);

    // A body's name as the windows show it: a planet's caption, a user
    // slot's whole catalogue name.
    static QString bodyName(int k);

    // The run starts at start_jd: the planets' start anomalies, every body's
    // anomalies set to its start values, positions for that instant.
    void start(double start_jd);

    // The simulated instant becomes jd: the anomalies of every planet and of
    // the shown user slots (a slot not shown may hold no elements), and their
    // heliocentric and view positions. Emits advanced().
    void advanceTo(double jd);

    // Heliocentric and view positions (BodyTable.helio_au, screen_xyz) of
    // every planet and the shown user slots from their present eccentric
    // anomalies, with the present tilt and y-rotation.
    void place();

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
    // A body was added to or taken from the shown set.
    void shownChanged(int k, bool on);
    // The element editor closed on user slot k.
    void slotEditEnded(int k, bool accepted);
    // The bodies stand at a new instant.
    void advanced();
    // Shading was turned on or off.
    void shadingChanged(bool on);

private:
    bool shown_[12] = {};
    bool daylight_ = false;
    bool shading_ = false;
    QPointer<QTimer> timer_;

    // ---- What the views show -------------------------------------------
    // Choices made in one window that another window draws by. The window
    // that offers the choice binds its check box to the flag; the window
    // that draws reads the flag and may listen for its change.
public:
    // The chosen place is marked on the Earth's globe (the city dialog's
    // "主要都市の表示"). On until the user says otherwise, as the box is.
    bool placeShown() const { return place_shown_; }
    void setPlaceShown(bool on);
    // The path sunlight takes through the atmosphere to the place is worked
    // out and shown with the globe (the city dialog's "大気層幅の表示"). On,
    // as the box is.
    bool sunPathShown() const { return sun_path_shown_; }
    void setSunPathShown(bool on);
    // The orbits are traced as the bodies move, on the main and the
    // inner-planets pictures (the main window's "軌跡"). Off, as the box is.
    bool tracesShown() const { return traces_shown_; }
    void setTracesShown(bool on);
    // The bodies carry their names on those pictures (the main window's
    // "惑星名"). Off, as the box is.
    bool namesShown() const { return names_shown_; }
    void setNamesShown(bool on);

signals:
    void placeShownChanged(bool on);
    void sunPathShownChanged(bool on);
    void tracesShownChanged(bool on);
    void namesShownChanged(bool on);

private:
    bool place_shown_ = true;
    bool sun_path_shown_ = true;
    bool traces_shown_ = false;
    bool names_shown_ = false;
};
