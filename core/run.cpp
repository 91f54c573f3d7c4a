#include "core/run.h"

#include "core/calendar.h"
#include "core/closest.h"
#include "core/ephemeris.h"
#include "core/orbit.h"
#include "core/position.h"
#include "core/smallbodies.h"
#include "core/state.h"
#include "core/vectorstate.h"
#include "core/view.h"
#include "core/viewazimuth.h"

#include <algorithm>
#include <cmath>

namespace {

// The planets' names as the windows caption them, BodyId 1..8.
const char *const kPlanetNames[9] = {"", "水星", "金星", "地球", "火星", "木星", "土星", "天王星", "海王星"};

// The closest approach between ticks: the last three distances of the pair.
RunningMinimum g_minimum;

void ClockPartsOf(double jd)
{
    JD2GD2(jd, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
           SimClock.time[3]);
}

double Distance(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void HelioOf(int k, double out[3])
{
    for (int r = 0; r < 3; ++r) out[r] = BodyTable.helio_au[r + 1][k];
}

}  // namespace

RunPaceT RunPace;

double TickStepDays()
{
    if (SimClock.ticks_per_day == 0) return 0;
    const double step = 1 / SimClock.ticks_per_day;
    return RunPace.reverse ? -step : step;
}

double NextInstant()
{
    if (SimClock.ticks_per_day != 0) {
        const double jd = SimClock.current_jd + TickStepDays();
        JD2GD2(jd, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
               SimClock.time[3]);
        return jd;
    }
    DT_set();
    const double now = GD2JD2(SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
                              SimClock.time[3], 1);
    if (RunPace.realtime_offset_days == 0) return now;
    const double jd = now + RunPace.realtime_offset_days;
    JD2GD2(jd, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
           SimClock.time[3]);
    return jd;
}

RunModel &RunModel::get()
{
    static RunModel model;
    return model;
}

QString RunModel::bodyName(int k)
{
    // A slot that never received elements keeps its caption.
    if (k >= FIRST_USER_SLOT && k <= 11)
        return BodyTable.period_ratio[k] > 0 ? BodyTable.user_name[k - 8] : QStringLiteral("天体？");
    if (k >= 1 && k <= 8) return QString::fromUtf8(kPlanetNames[k]);
    return QString();
}

void RunModel::start(double start_jd)
{
    PlanetStartAnomalies(start_jd);
    SimClock.current_jd = start_jd;
    for (int i = 1; i <= 11; ++i) {
        BodyTable.mean_anomaly_deg[i] = BodyTable.mean_anomaly_start_deg[i];
        BodyTable.ecc_anomaly[i] = BodyTable.ecc_anomaly_start[i];
    }
    splitInstant(start_jd);
    place();
    recordApproach();
    advanced_since_start_ = false;
    emit started();
}

void RunModel::advanceTo(double jd) { moveTo(jd, nullptr, nullptr); }

void RunModel::moveTo(double jd, const int16_t *date, const int16_t *time)
{
    SimClock.current_jd = jd;
    CleanVectorState();
    splitInstant(jd, date, time);
    moveBodies(jd);
    recordApproach();
    computePairView();
    advanced_since_start_ = true;
    emit advanced();
}

const RunModel::InstantParts &RunModel::instant() const
{
    if (instant_.jd != SimClock.current_jd) splitInstant(SimClock.current_jd);
    return instant_;
}

void RunModel::splitInstant(double jd, const int16_t *date, const int16_t *time) const
{
    InstantParts &p = instant_;
    p.jd = jd;
    if (date && time) {
        std::copy(date, date + 4, p.date);
        std::copy(time, time + 4, p.time);
        return;
    }
    JD2GD2(jd, 1, p.date[1], p.date[2], p.date[3], p.time[1], p.time[2], p.time[3]);
}

const OrbitTurns &RunModel::turnsOf(int k, const OrbitElements &el)
{
    KeptTurns &t = turns_[k];
    if (!t.set || t.i_deg != el.i_deg || t.node_deg != el.node_deg || t.peri_arg_deg != el.peri_arg_deg ||
        t.e != el.e || t.a_au != el.a_au) {
        t.turns = OrbitTurnsFor(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au);
        t.i_deg = el.i_deg, t.node_deg = el.node_deg, t.peri_arg_deg = el.peri_arg_deg, t.e = el.e, t.a_au = el.a_au;
        t.set = true;
    }
    return t.turns;
}

void RunModel::moveBodies(double jd)
{
    // Every planet and each shown user slot, as TickAnomalies and place()
    // would move them, with one Kepler solve per body: the anomalies the
    // other windows read are those the position is turned from.
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    for (int i = 1; i <= 11; ++i) {
        if (i >= FIRST_USER_SLOT && !shown_[i]) continue;
        double &M = BodyTable.mean_anomaly_deg[i];
        M = MeanAnomalyAt(i, jd);
        const double E = M2E_set(M, BodyTable.eccentricity[i]);
        BodyTable.ecc_anomaly[i] = E;
        double h[3], v[3];
        if (ephemeris_ != Ephemeris::Precise || !PrecisePositionAt(i, jd, h)) {
            const OrbitElements el = ElementsOf(i);
            if (el.a_au == 0)  // a slot without elements stands at the origin
                h[0] = h[1] = h[2] = 0;
            else
                OrbitPosition(turnsOf(i, el), E, h);
        }
        view_transform(view, h, v);
        for (int r = 0; r < 3; ++r) {
            BodyTable.helio_au[r + 1][i] = h[r];
            BodyTable.screen_xyz[r + 1][i] = v[r];
        }
    }
}

void RunModel::place()
{
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    const double jd = SimClock.current_jd;
    for (int i = 1; i <= 11; ++i) {
        if (i >= FIRST_USER_SLOT && !shown_[i]) continue;
        double h[3], v[3];
        BodyPositionAt(ephemeris_, i, jd, h);
        view_transform(view, h, v);
        for (int r = 0; r < 3; ++r) {
            BodyTable.helio_au[r + 1][i] = h[r];
            BodyTable.screen_xyz[r + 1][i] = v[r];
        }
    }
}

void RunModel::takeStartNow()
{
    RunPace.realtime_offset_days = 0;
    DT_set();
    SimClock.start_jd = GD2JD2(SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
                               SimClock.time[3], 1);
}

void RunModel::takeStartAt(const int16_t date[4], const int16_t time[4])
{
    for (int n = 0; n < 4; ++n) {
        SimClock.date[n] = date[n];
        SimClock.time[n] = time[n];
    }
    SimClock.start_jd = GD2JD2(SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1], SimClock.time[2],
                               SimClock.time[3], 1);
    RunPace.realtime_offset_days = SimClock.start_jd - ClockJD();
}

void RunModel::setRate(double ticks_per_day) { SimClock.ticks_per_day = ticks_per_day; }

void RunModel::setReverse(bool on) { RunPace.reverse = on; }

bool RunModel::reverse() const { return RunPace.reverse; }

void RunModel::keepRealTimeFromNow() { RunPace.realtime_offset_days = SimClock.current_jd - ClockJD(); }

RunModel::StepEnd RunModel::step()
{
    // An instant outside the years a run may show is never reached: the run
    // goes to the end of those years it would pass, shows it, and pauses
    // there.
    StepEnd end;
    const double before = SimClock.current_jd;
    // SimClock's date and time parts are those of the next instant, split
    // once here, except in real time at the clock's own instant (they are
    // the clock's parts then, and the instant is split on its own).
    bool split = SimClock.ticks_per_day != 0 || RunPace.realtime_offset_days != 0;
    double next = NextInstant();
    if (!InstantInRunRange(next)) {
        end.range_end = true;
        next = ClampToRunRange(next);
        if (next == before || !InstantInRunRange(next)) {
            ClockPartsOf(before);
            return end;
        }
        ClockPartsOf(next);
        split = true;
    }
    moveTo(next, split ? SimClock.date : nullptr, split ? SimClock.time : nullptr);
    end.moved = true;
    // The pause date, after this instant has been shown; running backward it
    // is reached from the other side.
    const bool reached =
        TickStepDays() < 0 ? SimClock.current_jd <= SimClock.pause_jd : SimClock.current_jd >= SimClock.pause_jd;
    if (SimClock.pause_set == 1 && reached) {
        SimClock.pause_set = 0;
        end.pause_date = true;
    }
    return end;
}

void RunModel::showActive(int k)
{
    active_body = static_cast<int16_t>(k);
    active_countdown = 300;
    emit activeChanged(k);
}

bool RunModel::countActive()
{
    active_countdown = static_cast<int16_t>(active_countdown - 1);
    if (active_countdown <= 0) return false;
    emit activeMoved();
    return true;
}

void RunModel::armPause() { SimClock.pause_set = 1; }

void RunModel::setPauseDate(int16_t year, int16_t month, int16_t day)
{
    pause_date_[1] = year;
    pause_date_[2] = month;
    pause_date_[3] = day;
    SimClock.pause_jd = GD2JD2(year, month, day, 0, 0, 0, 1);
    emit pauseDateChosen(true);
}

void RunModel::setPauseInstant(double jd)
{
    int16_t y, mo, d, h, mi, sec;
    JD2GD2(jd, 1, y, mo, d, h, mi, sec);
    pause_date_[1] = y;
    pause_date_[2] = mo;
    pause_date_[3] = d;
    SimClock.pause_jd = jd;
    SimClock.pause_set = 1;
    emit pauseDateChosen(true);
}

void RunModel::cancelPause()
{
    SimClock.pause_set = 0;
    emit pauseDateChosen(false);
}

void RunModel::end()
{
    // The run's integrations in the background stop with it.
    CancelSmallBodies();
    SimClock.pause_set = 0;
    advanced_since_start_ = false;
}

QString RunModel::pauseDateText() const { return DateText(pause_date_); }

int RunModel::choosePair(const bool both[12])
{
    pair_count = 0;
    for (int i = 1; i <= 11; ++i) {
        if (!both[i]) continue;
        ++pair_count;
        if (pair_count > 2) return i;
        pair_body[pair_count] = static_cast<int16_t>(i);
    }
    return 0;
}

void RunModel::resetClosest()
{
    closest_km = 1e15;
    g_minimum.reset();
    approach_ = ApproachNow{};
}

void RunModel::seedClosest(double jd, double distance_au)
{
    closest_km = distance_au * AU_KM;
    approach_.closest_set = true;
    approach_.closest_date = ApproachDateText(jd);
}

void RunModel::recordApproach()
{
    approach_.closest_set = false;
    approach_.measured = pair_count == 1 || pair_count == 2;
    if (!approach_.measured) return;
    const InstantParts &now = instant();
    const int16_t year = now.date[1], month = now.date[2], day = now.date[3];
    const int p1 = pair_body[1];
    double a[3], b[3] = {0, 0, 0};  // the second body, or the Sun
    HelioOf(p1, a);
    if (pair_count == 2) HelioOf(pair_body[2], b);
    const double distance_km =
        (pair_count == 1 ? std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) : Distance(a, b)) * AU_KM;
    approach_.distance_km = distance_km;
    // Less or equal: when the same minimum recurs the later date is shown.
    if (distance_km <= closest_km) {
        closest_km = distance_km;
        approach_.closest_set = true;
        approach_.closest_date = DateText(year, month, day);
    }
    // A minimum passed between the last ticks, refined as the forecast does.
    Approach between;
    if (g_minimum.add(ForecastRequestFor(pair_count, pair_body, SimClock.current_jd, ephemeris_), SimClock.current_jd,
                      distance_km / AU_KM, between) &&
        between.distance_au * AU_KM <= closest_km) {
        closest_km = between.distance_au * AU_KM;
        approach_.closest_set = true;
        approach_.closest_date = ApproachDateText(between.jd);
    }
}

void RunModel::computePairView()
{
    if (pair_count != 2) return;
    PairView &v = view_;
    if (SimClock.ticks_per_day != 0) {
        // The viewer looks along the way it moves on the screen: the coming
        // tick's instant, earlier when the run goes backward.
        v.lookahead_jd = SimClock.current_jd + TickStepDays();
    } else if (RunPace.realtime_offset_days != 0) {
        v.lookahead_jd = SimClock.current_jd + 1.0 / 86400;
    } else {
        // The second is added to a copy: the shared date and time stay a
        // real instant (a carried day could otherwise read "32").
        DT_set();
        int16_t date[4], time[4];
        for (int n = 0; n < 4; ++n) {
            date[n] = SimClock.date[n];
            time[n] = SimClock.time[n];
        }
        AddOneSecond(date, time);
        v.lookahead_jd = GD2JD2(date[1], date[2], date[3], time[1], time[2], time[3], 1);
    }
    const int p1 = pair_body[1], p2 = pair_body[2];
    double a[3], b[3];
    HelioOf(p1, a);
    HelioOf(p2, b);
    v.distance_au = Distance(a, b);
    v.viewer = first_observes_ ? p1 : p2;
    v.target = first_observes_ ? p2 : p1;
    BodyPositionAt(ephemeris_, v.viewer, v.lookahead_jd, v.viewer_next_xyz);
    HelioOf(v.viewer, v.viewer_xyz);
    HelioOf(v.target, v.target_xyz);
    for (int r = 0; r < 3; ++r) v.viewer_motion[r] = v.viewer_next_xyz[r] - v.viewer_xyz[r];
    viewazimuthset(v.viewer_xyz, v.target_xyz, v.viewer_motion, view_angle_deg, view_azimuth_deg);
}
