#include "core/run.h"

#include "core/calendar.h"
#include "core/cmdline.h"
#include "core/ephemeris.h"
#include "core/orbit.h"
#include "core/position.h"
#include "core/state.h"
#include "core/view.h"

#include <algorithm>
#include <cmath>

namespace {

// The planets' names as the windows caption them, BodyId 1..8.
const char *const kPlanetNames[9] = {"", "水星", "金星", "地球", "火星", "木星", "土星", "天王星", "海王星"};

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

void PositionAt(const OrbitElements &el, double jd, double helio[3])
{
    if (el.a_au == 0) {  // the Sun
        helio[0] = helio[1] = helio[2] = 0;
        return;
    }
    double M = ReduceTrunc360(el.mean_anomaly_deg
                              + 360.0 / (YEAR_DAYS * el.period_ratio) * (jd - el.epoch_jd));
    const double E = M2E_set(M, el.e);
    OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au, E, helio[0], helio[1], helio[2]);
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
        JD2GD2(jd, 1, SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1],
               SimClock.time[2], SimClock.time[3]);
        return jd;
    }
    DT_set();
    const double now = GD2JD2(SimClock.date[1], SimClock.date[2], SimClock.date[3], SimClock.time[1],
                              SimClock.time[2], SimClock.time[3], 1);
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

bool InstantInRunRange(double jd)
{
    return jd >= RunRangeFirstJd() && jd <= RunRangeLastJd();
}

double ClampToRunRange(double jd)
{
    return std::clamp(jd, RunRangeFirstJd(), RunRangeLastJd());
}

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
}

void RunModel::advanceTo(double jd)
{
    SimClock.current_jd = jd;
    bool slotShown[12] = {};
    for (int i = FIRST_USER_SLOT; i <= 11; ++i) slotShown[i] = shown_[i];
    TickAnomalies(jd, slotShown);
    place();
    emit advanced();
}

void RunModel::place()
{
    const ViewTurns view = ViewTurnsOf(ViewSettings.tilt_deg, ViewSettings.y_rotate_deg);
    for (int i = 1; i <= 11; ++i) {
        if (i >= FIRST_USER_SLOT && !shown_[i]) continue;
        double plane[3];
        double st[6][3];
        BodyStages(OrbitTurnsOf(i), view, BodyTable.ecc_anomaly[i], plane, st);
        // The precise ephemeris places the body itself; the view turns it.
        if (EphemerisInUse() == Ephemeris::Precise && PrecisePositionAt(i, SimClock.current_jd, st[3]))
            view_transform(view, st[3], st[5]);
        for (int r = 0; r < 3; ++r) {
            BodyTable.helio_au[r + 1][i] = st[3][r];
            BodyTable.screen_xyz[r + 1][i] = st[5][r];
        }
    }
}

