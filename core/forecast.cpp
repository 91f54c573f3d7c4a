#include "core/forecast.h"

#include "core/calendar.h"
#include "core/constants.h"
#include "core/deltat.h"
#include "core/ephemeris.h"
#include "core/minimise.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/planettable.h"
#include "core/smallbodies.h"
#include "core/state.h"
#include "core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Where one body stands at an instant, and how fast its place changes.
struct Probe {
    double xyz[3];
    // |v| / r: the rate (per day) at which the body's position changes in
    // proportion to its distance from the Sun. From vis-viva with the mean
    // motion n of the model's period: v = n·a·√((1 + e cos E)/(1 − e cos E))
    // and r = a·(1 − e cos E), so |v|/r = n·√(1 + e cos E) / (1 − e cos E)^1.5.
    // It is largest at perihelion and is 0 for the Sun.
    double rate;
};

Probe ProbeAt(const OrbitElements &el, const OrbitTurns &turns, double jd)
{
    Probe p{{0, 0, 0}, 0};
    if (el.a_au == 0) return p;
    const double E = PositionAt(el, turns, jd, p.xyz);
    const double ecosE = el.e * std::cos(E * TWO_PI / 360);
    const double n = MeanMotionRad(el.period_ratio);
    p.rate = n * std::sqrt(1 + ecosE) / std::pow(1 - ecosE, 1.5);
    return p;
}

double Squared(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// The squared distance of the pair at an instant, AU². Each orbit is turned
// once, here, for all the instants a search asks.
struct PairDistance {
    const OrbitElements &a;
    const OrbitElements &b;
    OrbitTurns ta = OrbitTurnsFor(a), tb = OrbitTurnsFor(b);
    PairDistance(const OrbitElements &a_, const OrbitElements &b_) : a(a_), b(b_) {}
    double operator()(double jd) const
    {
        double pa[3], pb[3];
        PositionAt(a, ta, jd, pa);
        PositionAt(b, tb, jd, pb);
        return Squared(pa, pb);
    }
};

double StepDays(double rate_a, double rate_b);

// Where the pair stands by the elements: the simulation's own rule.
struct ElementsPair {
    PairDistance d;
    ElementsPair(const OrbitElements &a, const OrbitElements &b) : d(a, b) {}
    double dist2(double jd) const { return d(jd); }
    void sample(double jd, double &f, double &step) const;
};

// One body of a pair by the precise ephemeris: the Sun, a planet from the
// planetary theory, or a small body from its integrated trajectory (grown
// as the search reaches beyond it). Where the precise ephemeris has no
// answer, the elements answer, as they do for the run.
class PreciseBody {
public:
    PreciseBody(int k, const OrbitElements &el, double from_jd, double to_jd) : k_(k), el_(el)
    {
        if (k_ >= FIRST_USER_SLOT)
            traj_ = SmallBodyTrajectoryFor(el_, TerrestrialJd(from_jd) - 2, TerrestrialJd(to_jd) + 2);
        UseTable();
    }
    // Without waiting: a small body is read from what is stored already
    // (the run's own trajectory), else from its elements.
    PreciseBody(int k, const OrbitElements &el) : k_(k), el_(el), wait_(false) {}
    // On a path already integrated (or none): it is not grown.
    explicit PreciseBody(const PreciseSearchBody &b) : k_(b.k), el_(b.el), fixed_(true), traj_(b.path) { UseTable(); }
    // The elements it moves by outside the precise years.
    const OrbitElements &elements() const { return el_; }
    // The position (AU) at jd (UT) with a planet asked of the theory itself
    // rather than read from the fitted pieces: the distance a search names.
    void exactly(double jd, double xyz[3]) const
    {
        if (table_) {
            const double tt = TerrestrialJd(jd);
            if ((fixed_ && traj_ && traj_->at(tt, xyz)) || PrecisePlanetTT(k_, tt, xyz)) return;
        }
        at(jd, xyz, nullptr);
    }
    // Position (AU) at jd (UT), and the rate |v|/r (per day) of the probe.
    void at(double jd, double xyz[3], double *rate) const
    {
        if (k_ == 0) {
            xyz[0] = xyz[1] = xyz[2] = 0;
            if (rate) *rate = 0;
            return;
        }
        const double tt = TerrestrialJd(jd);
        // A planet tabulated over a search's span reads the table.
        if (k_ >= 1 && k_ <= 8 &&
            ((fixed_ && traj_ && traj_->at(tt, xyz)) ||
             (table_ ? table_->at(tt, xyz) : PrecisePlanetTT(k_, tt, xyz)))) {
            // A planet keeps close to its elements' orbit: their rate bounds the step.
            if (rate) *rate = ProbeAt(el_, turns_, jd).rate;
            return;
        }
        if (k_ >= FIRST_USER_SLOT && !wait_) {
            double vel[3];
            if (SmallBodyPositionTT(el_, tt, xyz, vel)) {
                if (rate)
                    *rate = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]) /
                        std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
                return;
            }
        } else if (k_ >= FIRST_USER_SLOT) {
            if (!fixed_ && traj_ && !traj_->covers(tt) && tt >= PRECISE_FIRST_TT && tt <= PRECISE_LAST_TT) {
                const double lo = std::min(traj_->nodes.front().t, tt - 3652.5);
                const double hi = std::max(traj_->nodes.back().t, tt + 3652.5);
                traj_ = SmallBodyTrajectoryFor(el_, lo, hi);
            }
            double vel[3];
            if (traj_ && traj_->at(tt, xyz, vel)) {
                if (rate)
                    *rate = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]) /
                        std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
                return;
            }
        }
        const Probe p = ProbeAt(el_, turns_, jd);
        std::copy(p.xyz, p.xyz + 3, xyz);
        if (rate) *rate = p.rate;
    }

private:
    // A search reads a planet from the shared table of fitted pieces rather
    // than asking the theory at every instant (core/planettable.h).
    void UseTable()
    {
        if (k_ >= 1 && k_ <= 8 && PlanetTableUsed()) table_ = std::make_unique<PlanetTableReader>(k_);
    }

    int k_;
    OrbitElements el_;
    OrbitTurns turns_ = OrbitTurnsFor(el_);
    bool wait_ = true;
    bool fixed_ = false;
    mutable std::shared_ptr<const SmallBodyTrajectory> traj_;
    mutable std::unique_ptr<PlanetTableReader> table_;
};

struct PrecisePair {
    const PreciseBody &a;
    const PreciseBody &b;
    double dist2(double jd) const
    {
        double pa[3], pb[3];
        a.at(jd, pa, nullptr);
        b.at(jd, pb, nullptr);
        return Squared(pa, pb);
    }
    // The distance (AU) at jd by the theory itself.
    double measure(double jd) const
    {
        double pa[3], pb[3];
        a.exactly(jd, pa);
        b.exactly(jd, pb);
        return std::sqrt(Squared(pa, pb));
    }
    void sample(double jd, double &f, double &step) const
    {
        double pa[3], pb[3], ra, rb;
        a.at(jd, pa, &ra);
        b.at(jd, pb, &rb);
        f = Squared(pa, pb);
        step = StepDays(ra, rb);
    }
};

// How far the sampling may step from an instant where the two bodies change
// at the given rates (days).
//
// The distance of the pair turns from falling to rising and back only as the
// pair's geometry changes substantially: the bodies' directions from the Sun
// turning against each other by the order of a radian, or their distances
// from the Sun changing by the order of themselves. A step of
// kGeometryStep / (rate_a + rate_b) moves each body by at most a tenth of
// its own distance from the Sun (the sum also covers a retrograde body
// passing a prograde one), so between a minimum and the maximum after it lie
// some ten steps or more: every minimum shows as a sample lower than both of
// its neighbours, and no bracket of two steps holds two minima. Within one
// step a body's distance from the Sun changes by at most about a tenth, so
// its rate does too, however eccentric the orbit: the step rule stays valid
// across the step it sets, near perihelion included.
const double kGeometryStep = 0.1;

double StepDays(double rate_a, double rate_b)
{
    const double sum = rate_a + rate_b;
    return sum > 0 ? kGeometryStep / sum : 365.0;
}

void ElementsPair::sample(double jd, double &f, double &step) const
{
    const Probe pa = ProbeAt(d.a, d.ta, jd), pb = ProbeAt(d.b, d.tb, jd);
    f = Squared(pa.xyz, pb.xyz);
    step = StepDays(pa.rate, pb.rate);
}

// The distance text of the closest-approach labels: AU, then km.
QString DistanceText(double distance_au)
{
    return format_number(distance_au, QStringLiteral("##0.000 AU ( ")) +
        format_number(distance_au * AU_KM, QStringLiteral("###,###,###,###,##0 km)"));
}

// The local date (year/month/day, plain integers) of the minute nearest jd.
QString MinuteDateText(double jd)
{
    // A whole minute is nudged by a few milliseconds so that the conversion,
    // which truncates, cannot read it as the minute (or the day) before.
    // The minute after the last instant a run may show is not named.
    const double minute = std::min(std::round(jd * 1440) / 1440, RunRangeLastJd()) + 1e-7;
    int16_t y, mo, d, h, mi, s;
    JD2GD2(minute, 1, y, mo, d, h, mi, s);
    return DateText(y, mo, d);
}

// Every approach of the pair src strictly after from_jd and not after to_jd.
template <class Src>
std::vector<Approach> ApproachesWith(const Src &src, double from_jd, double to_jd, bool *complete, SearchLimit *limit,
                                     const SearchStop &stop = {}, const std::function<void(double)> &reached = {})
{
    if (complete) *complete = true;
    if (limit) *limit = SearchLimit::None;
    std::vector<Approach> found;
    if (!(to_jd > from_jd)) return found;
    auto dist2 = [&src](double t) { return src.dist2(t); };
    // Located to a quarter of a minute, so the minute shown is the right one.
    const double tol = MINUTE_DAYS / 4;

    auto refine = [&](double lo, double hi, double x, double fx) {
        const double t = BrentMinimum(dist2, lo, hi, x, fx, tol);
        if (t > from_jd && t <= to_jd) found.push_back({t, std::sqrt(dist2(t))});
    };
    auto sample = [&src](double t, double &f, double &step) { src.sample(t, f, step); };

    double tp = from_jd, fp, hp;
    sample(tp, fp, hp);
    double tc = tp + hp, fc, hc;
    sample(tc, fc, hc);
    // A minimum just after the start, before the first step, shows only in
    // the slope at the start: falling there but risen by the first step.
    if (fc >= fp) {
        const double probe_t = from_jd + MINUTE_DAYS;
        const double probe_f = dist2(probe_t);
        if (probe_f < fp && probe_t < tc) refine(from_jd, tc, probe_t, probe_f);
    }
    // Sampling runs one step past the end, so a minimum just before the end
    // still has a sample on each side.
    // A body whose place changes by a tenth of its distance within a second
    // (no real body; the sungrazing comets need minutes) would take endless
    // samples: such a pair is given up at once.
    const double shortest_step = 1.0 / 86400;
    long samples = 0;
    while (tp <= to_jd) {
        SearchLimit met = SearchLimit::None;
        if (!std::isfinite(fc) || !std::isfinite(hc))
            met = SearchLimit::OutOfNumbers;
        else if (!(hc >= shortest_step))
            met = SearchLimit::TooFast;
        else if (++samples > APPROACH_SAMPLE_LIMIT)
            met = SearchLimit::TooLong;
        else if ((samples & 255) == 0) {
            if (stop && stop())
                met = SearchLimit::Cancelled;
            else if (reached)
                reached(tc);
        }
        if (met != SearchLimit::None) {
            if (complete) *complete = false;
            if (limit) *limit = met;
            break;
        }
        double fn, hn;
        const double tn = tc + hc;
        sample(tn, fn, hn);
        if (fc < fp && fc <= fn) refine(tp, tn, tc, fc);
        tp = tc;
        fp = fc;
        tc = tn;
        fc = fn;
        hc = hn;
    }
    return found;
}

// The distances of the approaches found on the precise side: measured again
// with the planets from the theory itself (the search located them on the
// fitted pieces, which stay within 10⁻⁸ AU of it), so that a distance is
// the theory's to the last digit shown.
void Remeasure(const PrecisePair &src, std::vector<Approach> &found)
{
    for (Approach &x : found) x.distance_au = src.measure(x.jd);
}

// The pair src seen within lo..hi only: an instant beyond reads the nearer
// end, so the distance stays flat there (no minimum is made past an end).
template <class Src>
struct ClampedPair {
    const Src &src;
    double lo, hi;
    double dist2(double jd) const { return src.dist2(std::clamp(jd, lo, hi)); }
    void sample(double jd, double &f, double &step) const { src.sample(std::clamp(jd, lo, hi), f, step); }
};

// Every approach of a pair by the precise ephemeris. Its planets switch to
// their elements at the edges of its years, where the positions jump; a
// search across an edge would take the jump for an approach. So each side
// is searched on its own model: before the first and after the last
// instant covered on the elements (which run on smoothly past the edge),
// between them on the precise positions held flat beyond the edges. A
// minimum of that middle side within a minute of an edge is one only when
// the distance rises on both sides of it there (two minutes either way, on
// that side): a distance still falling at the edge is no approach.
std::vector<Approach> PreciseSidesWith(const PrecisePair &src, double from_jd, double to_jd, bool *complete,
                                       SearchLimit *limit, const SearchStop &stop,
                                       const std::function<void(double)> &reached)
{
    if (complete) *complete = true;
    if (limit) *limit = SearchLimit::None;
    std::vector<Approach> found;
    const double first = PreciseFirstJd(), last = PreciseLastJd();
    const ElementsPair outside{src.a.elements(), src.b.elements()};
    const ClampedPair<PrecisePair> inside{src, first, last};
    auto atEdge = [&](double t) {
        if (std::fabs(t - first) >= MINUTE_DAYS && std::fabs(t - last) >= MINUTE_DAYS) return false;
        const double f = inside.dist2(t);
        return !(f < inside.dist2(t - 2 * MINUTE_DAYS) && f < inside.dist2(t + 2 * MINUTE_DAYS));
    };
    if (!(to_jd > from_jd)) return found;
    const double cuts[4] = {from_jd, std::clamp(first, from_jd, to_jd), std::clamp(last, from_jd, to_jd), to_jd};
    for (int side = 0; side < 3; ++side) {
        const double lo = cuts[side], hi = cuts[side + 1];
        if (!(hi > lo)) continue;
        bool whole = true;
        SearchLimit met = SearchLimit::None;
        std::vector<Approach> got = side == 1 ? ApproachesWith(inside, lo, hi, &whole, &met, stop, reached)
                                              : ApproachesWith(outside, lo, hi, &whole, &met, stop, reached);
        if (side == 1) {
            got.erase(std::remove_if(got.begin(), got.end(), [&](const Approach &x) { return atEdge(x.jd); }),
                      got.end());
            Remeasure(src, got);
        }
        found.insert(found.end(), got.begin(), got.end());
        if (!whole) {
            if (complete) *complete = false;
            if (limit) *limit = met;
            break;
        }
    }
    return found;
}

// The search of a forecast: by the elements as they are, by the precise
// ephemeris each side of its edges on its own.
std::vector<Approach> SearchPair(const ElementsPair &src, double from_jd, double to_jd, bool *complete,
                                 SearchLimit *limit, const SearchStop &stop)
{
    return ApproachesWith(src, from_jd, to_jd, complete, limit, stop);
}

std::vector<Approach> SearchPair(const PrecisePair &src, double from_jd, double to_jd, bool *complete,
                                 SearchLimit *limit, const SearchStop &stop)
{
    return PreciseSidesWith(src, from_jd, to_jd, complete, limit, stop, {});
}

// The forecast of the pair src, whose bodies have the elements a and b
// (their periods bound the search for a slow pair).
template <class Src>
ApproachForecast ForecastWith(const Src &src, const OrbitElements &a, const OrbitElements &b, double start_jd,
                              double span_years, const SearchStop &stop)
{
    ApproachForecast f;
    f.span_years = span_years;
    const double range_end = RunRangeLastJd();
    const double span_end = std::min(start_jd + span_years * YEAR_DAYS, range_end);
    const std::vector<Approach> within = SearchPair(src, start_jd, span_end, &f.complete, &f.limit, stop);
    if (!f.complete) return f;
    if (!within.empty()) {
        f.has_next = true;
        f.next = within.front();
        f.has_closest = true;
        // Fixed orbits repeat their approaches: a body comes as close to the
        // Sun at every perihelion, to the last bits of the arithmetic. Among
        // approaches equal to a part in 10^9 the first one counts.
        double least = HUGE_VAL;
        for (const Approach &x : within) least = std::min(least, x.distance_au);
        f.closest = *std::find_if(within.begin(), within.end(),
                                  [least](const Approach &x) { return x.distance_au <= least * (1 + 1e-9); });
        return f;
    }
    // A slow pair: look on for the next approach over one and a half of its
    // relative cycles (the synodic period; the orbital period with the Sun).
    auto period_days = [](const OrbitElements &el) { return el.a_au == 0 ? 0.0 : YEAR_DAYS * el.period_ratio; };
    const double pa = period_days(a), pb = period_days(b);
    double cycle_days;
    if (pa == 0 || pb == 0)
        cycle_days = std::max(pa, pb);
    else
        cycle_days = std::fabs(1 / pa - 1 / pb) > 0 ? 1 / std::fabs(1 / pa - 1 / pb) : HUGE_VAL;
    const double horizon = std::min(start_jd + std::min(1.5 * cycle_days, 1000 * YEAR_DAYS), range_end);
    if (horizon > span_end) {
        const std::vector<Approach> later = SearchPair(src, span_end, horizon, &f.complete, &f.limit, stop);
        if (f.complete && !later.empty()) {
            f.has_next = true;
            f.next = later.front();
        }
    }
    return f;
}

}  // namespace

std::vector<Approach> ApproachesBetween(const OrbitElements &a, const OrbitElements &b, double from_jd, double to_jd,
                                        bool *complete, SearchLimit *limit)
{
    return ApproachesWith(ElementsPair{a, b}, from_jd, to_jd, complete, limit);
}

ApproachForecast ForecastApproaches(const OrbitElements &a, const OrbitElements &b, double start_jd, double span_years,
                                    const SearchStop &stop)
{
    CleanVectorState();
    return ForecastWith(ElementsPair{a, b}, a, b, start_jd, span_years, stop);
}

std::vector<Approach> PreciseApproachesBetween(const PreciseSearchBody &a, const PreciseSearchBody &b, double from_jd,
                                               double to_jd, bool *complete, SearchLimit *limit, const SearchStop &stop,
                                               const std::function<void(double)> &reached)
{
    CleanVectorState();
    const PreciseBody pa(a), pb(b);
    return PreciseSidesWith(PrecisePair{pa, pb}, from_jd, to_jd, complete, limit, stop, reached);
}

void PreciseSearchPosition(const PreciseSearchBody &body, double jd, double xyz[3])
{
    PreciseBody(body).at(jd, xyz, nullptr);
}

ApproachForecast PreciseForecast(int body_a, const OrbitElements &a, int body_b, const OrbitElements &b,
                                 double start_jd, double span_years, const SearchStop &stop)
{
    CleanVectorState();
    // The small bodies' trajectories are made ready for the span at once
    // (the slow pairs' look beyond it grows them when it gets there).
    const double span_end = std::min(start_jd + span_years * YEAR_DAYS, RunRangeLastJd());
    const PreciseBody pa(body_a, a, start_jd, span_end), pb(body_b, b, start_jd, span_end);
    return ForecastWith(PrecisePair{pa, pb}, a, b, start_jd, span_years, stop);
}

ForecastRequest ForecastRequestFor(int pair_count, const int16_t pair_body[3], double start_jd, Ephemeris model)
{
    ForecastRequest r;
    r.start_jd = start_jd;
    if (pair_count != 1 && pair_count != 2) return r;
    r.pair_count = pair_count;
    r.a = ElementsOf(pair_body[1]);
    r.body_a = pair_body[1];
    if (pair_count == 2) {
        r.b = ElementsOf(pair_body[2]);
        r.body_b = pair_body[2];
    }
    r.model = model;
    return r;
}

bool ForecastFor(const ForecastRequest &request, ApproachForecast &out, const SearchStop &stop)
{
    if (request.pair_count != 1 && request.pair_count != 2) return false;
    if (request.model == Ephemeris::Precise)
        out = PreciseForecast(request.body_a, request.a, request.body_b, request.b, request.start_jd, 100, stop);
    else
        out = ForecastApproaches(request.a, request.b, request.start_jd, 100, stop);
    return true;
}

bool ForecastForPair(int pair_count, const int16_t pair_body[3], double start_jd, ApproachForecast &out,
                     Ephemeris model)
{
    return ForecastFor(ForecastRequestFor(pair_count, pair_body, start_jd, model), out);
}

QString ForecastLabelText(const ForecastRequest &request, const SearchStop &stop)
{
    ApproachForecast forecast;
    return ForecastFor(request, forecast, stop) ? ForecastText(forecast) : QString();
}

QString ForecastText(const ApproachForecast &f)
{
    if (!f.complete) {
        QString why;
        switch (f.limit) {
        case SearchLimit::OutOfNumbers:
            why = QStringLiteral("軌道要素が計算できる範囲を超えています");
            break;
        case SearchLimit::TooLong:
            why = QStringLiteral("計算に時間がかかりすぎます");
            break;
        case SearchLimit::TooFast:
        case SearchLimit::Cancelled:
        case SearchLimit::None:
            why = QStringLiteral("天体の動きが速すぎます");
            break;
        }
        return QStringLiteral("予測できません（") + why + QStringLiteral("）");
    }
    const QString none = QStringLiteral("なし");
    QString next = QStringLiteral("次の最接近：");
    next += f.has_next ? MinuteDateText(f.next.jd) + u'\n' + DistanceText(f.next.distance_au) : none;
    QString closest = integer_text(std::llround(f.span_years)) + QStringLiteral("年以内の最接近：");
    closest += f.has_closest ? MinuteDateText(f.closest.jd) + u'\n' + DistanceText(f.closest.distance_au) : none;
    return next + u'\n' + closest;
}

Approach RefineApproach(const ForecastRequest &pair, double lo, double hi, double x)
{
    const OrbitElements &a = pair.a, &b = pair.b;
    if (pair.model == Ephemeris::Precise) {
        const PreciseBody pa(pair.body_a, a), pb(pair.body_b, b);
        const PrecisePair precise{pa, pb};
        auto dist2 = [&precise](double t) { return precise.dist2(t); };
        const double t = BrentMinimum(dist2, lo, hi, x, dist2(x), MINUTE_DAYS / 4);
        return {t, std::sqrt(dist2(t))};
    }
    const PairDistance dist2{a, b};
    const double t = BrentMinimum(dist2, lo, hi, x, dist2(x), MINUTE_DAYS / 4);
    return {t, std::sqrt(dist2(t))};
}

QString ApproachDateText(double jd) { return MinuteDateText(jd); }
