#include "core/run.h"

#include "core/calendar.h"
#include "core/closest.h"
#include "core/cmdline.h"
#include "core/ephemeris.h"
#include "core/orbit.h"
#include "core/position.h"
#include "core/state.h"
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

OrbitElements ElementsOf(int k)
{
    const BodyTableT &b = BodyTable;
    OrbitElements el;
    if (k <= 0 || k >= BODY_COUNT) return el;  // the Sun: a = 0, at the origin
    el.a_au = b.semi_major_au[k];
    el.e = b.eccentricity[k];
    el.i_deg = b.inclination_deg[k];
    el.node_deg = b.node_deg[k];
    el.peri_arg_deg = b.peri_arg_deg[k];
    el.mean_anomaly_deg = b.mean_anomaly_epoch_deg[k];
    el.epoch_jd = k <= 8 ? PLANET_EPOCH_JD : b.user_epoch_jd[k - 8];
    el.period_ratio = b.period_ratio[k];
    return el;
}

double PositionAt(const OrbitElements &el, double jd, double helio[3])
{
    if (el.a_au == 0) {  // the Sun
        helio[0] = helio[1] = helio[2] = 0;
        return 0;
    }
    double M = ReduceTrunc360(el.mean_anomaly_deg + 360.0 / (YEAR_DAYS * el.period_ratio) * (jd - el.epoch_jd));
    const double E = M2E_set(M, el.e);
    OrbitPosition(OrbitTurnsFor(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au), E, helio);
    return E;
}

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

double RunRangeFirstJd()
{
    static const double first = GD2JD2(START_YEAR_MIN, 1, 1, 0, 0, 0, 1);
    return first;
}

double RunRangeLastJd()
{
    static const double last = GD2JD2(START_YEAR_MAX, 12, 31, 23, 59, 59, 1);
    return last;
}

bool InstantInRunRange(double jd) { return jd >= RunRangeFirstJd() && jd <= RunRangeLastJd(); }

double ClampToRunRange(double jd) { return std::clamp(jd, RunRangeFirstJd(), RunRangeLastJd()); }

RunModel &RunModel::get()
{
    static RunModel model;
    return model;
}

void RunModel::setShown(int k, bool on)
{
    if (k < 1 || k > 11 || shown_[k] == on) return;
    shown_[k] = on;
    emit shownChanged(k, on);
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
    place();
    recordApproach();
    advanced_since_start_ = false;
    emit started();
}

void RunModel::advanceTo(double jd)
{
    SimClock.current_jd = jd;
    bool slotShown[12] = {};
    for (int i = FIRST_USER_SLOT; i <= 11; ++i) slotShown[i] = shown_[i];
    TickAnomalies(jd, slotShown);
    place();
    recordApproach();
    computePairView();
    advanced_since_start_ = true;
    emit advanced();
}

void RunModel::place()
{
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    const double jd = SimClock.current_jd;
    for (int i = 1; i <= 11; ++i) {
        if (i >= FIRST_USER_SLOT && !shown_[i]) continue;
        double h[3], v[3];
        BodyPositionAt(i, jd, h);
        view_transform(view, h, v);
        for (int r = 0; r < 3; ++r) {
            BodyTable.helio_au[r + 1][i] = h[r];
            BodyTable.screen_xyz[r + 1][i] = v[r];
        }
    }
}

void RunModel::setPlaceShown(bool on)
{
    if (place_shown_ == on) return;
    place_shown_ = on;
    emit placeShownChanged(on);
}

void RunModel::setSunPathShown(bool on)
{
    if (sun_path_shown_ == on) return;
    sun_path_shown_ = on;
    emit sunPathShownChanged(on);
}

void RunModel::setTracesShown(bool on)
{
    if (traces_shown_ == on) return;
    traces_shown_ = on;
    emit tracesShownChanged(on);
}

void RunModel::setNamesShown(bool on)
{
    if (names_shown_ == on) return;
    names_shown_ = on;
    emit namesShownChanged(on);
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
    double next = NextInstant();
    if (!InstantInRunRange(next)) {
        end.range_end = true;
        next = ClampToRunRange(next);
        if (next == before || !InstantInRunRange(next)) {
            ClockPartsOf(before);
            return end;
        }
        ClockPartsOf(next);
    }
    advanceTo(next);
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

void RunModel::recordApproach()
{
    approach_.closest_set = false;
    approach_.measured = pair_count == 1 || pair_count == 2;
    if (!approach_.measured) return;
    int16_t year, month, day, hour, minute, second;
    JD2GD2(SimClock.current_jd, 1, year, month, day, hour, minute, second);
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
    if (g_minimum.add(ElementsOf(p1), pair_count == 2 ? ElementsOf(pair_body[2]) : OrbitElements{}, SimClock.current_jd,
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
    BodyPositionAt(v.viewer, v.lookahead_jd, v.viewer_next_xyz);
    HelioOf(v.viewer, v.viewer_xyz);
    HelioOf(v.target, v.target_xyz);
    for (int r = 0; r < 3; ++r) v.viewer_motion[r] = v.viewer_next_xyz[r] - v.viewer_xyz[r];
    viewazimuthset(v.viewer_xyz, v.target_xyz, v.viewer_motion, view_angle_deg, view_azimuth_deg);
}
