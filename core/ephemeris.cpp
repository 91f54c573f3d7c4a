#include "core/ephemeris.h"

#include "core/deltat.h"
#include "core/safetext.h"
#include "core/smallbodies.h"
#include "core/state.h"

#include <cmath>

bool PreciseCovers(double jd_ut)
{
    const double tt = TerrestrialJd(jd_ut);
    return tt >= PRECISE_FIRST_TT && tt <= PRECISE_LAST_TT;
}

namespace {

// The instant (UT) of Terrestrial Time tt, nudged by the last bits of the
// arithmetic in the direction toward (+1 or −1) until the precise
// ephemeris covers it.
double CoveredUtOf(double tt, double toward)
{
    double ut = tt;
    for (int n = 0; n < 4; ++n) ut = tt - (TerrestrialJd(ut) - ut);
    while (!PreciseCovers(ut)) ut = std::nextafter(ut, toward * HUGE_VAL);
    return ut;
}

}  // namespace

double PreciseFirstJd()
{
    static const double first = CoveredUtOf(PRECISE_FIRST_TT, +1);
    return first;
}

double PreciseLastJd()
{
    static const double last = CoveredUtOf(PRECISE_LAST_TT, -1);
    return last;
}

bool PrecisePositionAt(int k, double jd, double helio[3])
{
    if (k == 0) {
        helio[0] = helio[1] = helio[2] = 0;
        return true;
    }
    const double tt = TerrestrialJd(jd);
    if (k >= 1 && k <= 8) return PrecisePlanetTT(k, tt, helio);
    if (k >= 9 && k <= 11) return SmallBodyPositionTT(ElementsOf(k), tt, helio);
    return false;
}

QString EphemerisNote(Ephemeris model, double jd_ut, const bool shown[12])
{
    if (model != Ephemeris::Precise) return QString();
    // The span itself (999-12-24 to 3000-01-08) is told by the box's tool
    // tip; the line only says that the instant lies beyond it.
    if (!PreciseCovers(jd_ut)) return QStringLiteral("　精密計算（範囲外：軌道要素で計算）");
    QString note = QStringLiteral("　精密計算");
    // A shown user slot whose orbit the integration refused moves on its
    // elements for the run: the line says which and why.
    for (int k = FIRST_USER_SLOT; shown && k <= 11; ++k) {
        if (!shown[k] || !(BodyTable.period_ratio[k] > 0)) continue;
        const SmallBodyRefusal why = SmallBodyRefused(ElementsOf(k));
        if (why == SmallBodyRefusal::None) continue;
        note += QStringLiteral("　精密計算できません（") + ShownText(BodyTable.user_name[k - 8]) + u'：' +
            SmallBodyRefusalText(why) + QStringLiteral("）：軌道要素で計算");
    }
    return note;
}

void PrepareRunSmallBodies(const bool shown[12], double start_jd)
{
    // What the run before asked for is no longer wanted.
    CancelSmallBodies();
    const double tt = TerrestrialJd(start_jd);
    for (int k = FIRST_USER_SLOT; k <= 11; ++k)
        if (shown[k] && BodyTable.period_ratio[k] > 0)
            PrepareSmallBody(ElementsOf(k), tt - 30, tt + 100 * YEAR_DAYS + 30);
}

bool PreciseOutline(Ephemeris model, int k, double jd, OrbitTurns &turns, double &e, double &mean_deg)
{
    if (model != Ephemeris::Precise || k < 1 || k > 11) return false;
    const double tt = TerrestrialJd(jd);
    double pos[3], vel[3];
    double mass = 0;  // the body's mass in Suns: a planet's own pull counts in its orbit
    if (k <= 8) {
        if (!PreciseCovers(jd)) return false;
        PerturberTT(k, tt, pos, vel);
        static const double kSunOverPlanet[9] = {0,         6023600.0, 408523.71, 328900.56, 3098708.0,
                                                 1047.3486, 3497.898,  22902.98,  19412.24};
        mass = 1 / kSunOverPlanet[k];
    } else if (!SmallBodyPositionTT(ElementsOf(k), tt, pos, vel)) {
        return false;
    }
    // Osculating elements under GM☉(1 + m): scale the velocity so that the
    // Sun-only formula gives the two-body orbit.
    const double f = 1 / std::sqrt(1 + mass);
    const double v[3] = {vel[0] * f, vel[1] * f, vel[2] * f};
    OrbitElements el;
    if (!OsculatingElements(pos, v, jd, el)) return false;
    const double rad = M_PI / 180;
    turns.a = el.a_au;
    turns.b = el.a_au * std::sqrt(1 - el.e * el.e);
    turns.ae = el.a_au * el.e;
    turns.sw = std::sin(el.peri_arg_deg * rad);
    turns.cw = std::cos(el.peri_arg_deg * rad);
    turns.si = std::sin(el.i_deg * rad);
    turns.ci = std::cos(el.i_deg * rad);
    turns.sn = std::sin(el.node_deg * rad);
    turns.cn = std::cos(el.node_deg * rad);
    e = el.e;
    mean_deg = el.mean_anomaly_deg;
    return true;
}

bool PreciseSlotsReady(const bool shown[12], double jd)
{
    const double tt = TerrestrialJd(jd);
    for (int k = FIRST_USER_SLOT; k <= 11; ++k) {
        if (!shown[k] || !(BodyTable.period_ratio[k] > 0)) continue;
        double pos[3];
        if (!SmallBodyPositionTT(ElementsOf(k), tt, pos)) return false;
    }
    return true;
}
