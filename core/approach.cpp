#include "core/approach.h"

#include "core/calendar.h"
#include "core/constants.h"
#include "core/deltat.h"
#include "core/elements.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/minimise.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/position.h"
#include "core/run.h"
#include "core/smallbodies.h"
#include "core/state.h"
#include "core/tasks.h"
#include "core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// ---- Sources -------------------------------------------------------------------

class Elements final : public ApproachSource {
public:
    void position(const ApproachBody &body, double jd, double out[3]) const override { PositionAt(body.el, jd, out); }
    bool keplerian() const override { return true; }
    double offOrbitAu() const override { return 0; }
};

// A body of the forecast's precise search: a planet by its number, any
// other body as a small body on its path.
PreciseSearchBody SearchBodyOf(const ApproachBody &body)
{
    return {body.planet >= 1 && body.planet <= 8 ? body.planet : FIRST_USER_SLOT, body.el, body.path};
}

class Precise final : public ApproachSource {
public:
    void position(const ApproachBody &body, double jd, double out[3]) const override
    {
        PreciseSearchPosition(SearchBodyOf(body), jd, out);
    }
    bool keplerian() const override { return false; }
    // A precise planet leaves its fixed mean orbit by the perturbations of
    // the others: Neptune's by up to some 0.07 AU in the years a run shows.
    double offOrbitAu() const override { return 0.1; }
    bool precise() const override { return true; }
};

// ---- How fast a body moves ---------------------------------------------------

// Mean motion, radians per day; 0 for the Sun.
double MeanMotion(const OrbitElements &el)
{
    return el.a_au == 0 || el.period_ratio == 0 ? 0 : MeanMotionRad(el.period_ratio);
}

// The largest speed on the orbit (at perihelion), AU per day.
double TopSpeed(const OrbitElements &el)
{
    if (el.a_au == 0) return 0;
    return MeanMotion(el) * el.a_au * std::sqrt((1 + el.e) / (1 - el.e));
}

// |v| / r at perihelion and at aphelion, per day: the largest and the
// smallest rate at which the forecast's step rule sees the body change.
double TopRate(const OrbitElements &el) { return MeanMotion(el) * std::sqrt(1 + el.e) / std::pow(1 - el.e, 1.5); }
double LeastRate(const OrbitElements &el) { return MeanMotion(el) * std::sqrt(1 - el.e) / std::pow(1 + el.e, 1.5); }

// The forecast samples at 0.1 / (rate_a + rate_b) days; these are the
// shortest and longest such steps anywhere on the two orbits.
struct StepRange {
    double shortest;
    double longest;
};
StepRange StepsOf(const OrbitElements &a, const OrbitElements &b)
{
    const double top = TopRate(a) + TopRate(b), least = LeastRate(a) + LeastRate(b);
    return {top > 0 ? 0.1 / top : 365.0, least > 0 ? std::min(0.1 / least, 365.0) : 365.0};
}

double Distance(const double p[3], const double q[3])
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

bool Cancelled(const SearchStop &stop) { return stop && stop(); }

// The largest speed (AU/day) a body reaches over from_jd..to_jd: on its
// path where it has one (a small body pulled by the planets may come to
// move faster than its elements allow), else at the perihelion of its
// elements.
double SpeedBound(const ApproachBody &body, double from_jd, double to_jd)
{
    double top = TopSpeed(body.el);
    if (body.path && body.planet == 0) {
        const double lo = TerrestrialJd(from_jd) - 2, hi = TerrestrialJd(to_jd) + 2;
        for (const SmallBodyTrajectory::Node &n : body.path->nodes)
            if (n.t >= lo && n.t <= hi)
                top = std::max(top, std::sqrt(n.x[3] * n.x[3] + n.x[4] * n.x[4] + n.x[5] * n.x[5]));
    }
    return top;
}

// ---- A pair through any source --------------------------------------------------

// The minima of a pair whose positions do not follow the elements exactly:
// samples at the shortest step the elements allow anywhere on the two orbits
// (the source stays close to them), each minimum located from its least
// sample to a quarter of a minute.
std::vector<Approach> SourceApproaches(const ApproachBody &a, const ApproachBody &b, double from, double to,
                                       const ApproachSource &src, bool &complete)
{
    std::vector<Approach> found;
    auto dist = [&](double t) {
        double pa[3], pb[3];
        src.position(a, t, pa);
        src.position(b, t, pb);
        return Distance(pa, pb);
    };
    const double h = StepsOf(a.el, b.el).shortest;
    if (!(h >= 1.0 / 86400) || (to - from) / h > APPROACH_SAMPLE_LIMIT) {
        complete = false;
        return found;
    }
    auto refine = [&](double lo, double hi, double x, double fx) {
        const double t = BrentMinimum(dist, lo, hi, x, fx, MINUTE_DAYS / 4);
        if (t > from && t <= to) found.push_back({t, dist(t)});
    };
    double tp = from, fp = dist(tp), tc = from + h, fc = dist(tc);
    if (fc >= fp) {
        const double probe_t = std::min(from + MINUTE_DAYS, 0.5 * (from + tc)), probe_f = dist(probe_t);
        if (probe_f < fp) refine(from, tc, probe_t, probe_f);
    }
    while (tp <= to) {
        const double tn = tc + h, fn = dist(tn);
        if (fc < fp && fc <= fn) refine(tp, tn, tc, fc);
        tp = tc;
        fp = fc;
        tc = tn;
        fc = fn;
    }
    return found;
}

// Every minimum of the pair in (s0, s1] of the stretch [s0, s1].
std::vector<Approach> StretchApproaches(const ApproachBody &a, const ApproachBody &b, double s0, double s1,
                                        const ApproachSource &src, bool &complete)
{
    if (src.keplerian()) {
        bool whole = true;
        std::vector<Approach> found = ApproachesBetween(a.el, b.el, s0, s1, &whole);
        if (!whole) complete = false;
        return found;
    }
    return SourceApproaches(a, b, s0, s1, src, complete);
}

// The stretches of [from, to] in which the pair may come within `within`:
// outside them the distance cannot fall that low, as it changes no faster
// than the sum of the two bodies' top speeds. A sample at distance d rules
// out (d − within) / speed days after it.
std::vector<std::pair<double, double>> CloseStretches(const ApproachBody &a, const ApproachBody &b, double from,
                                                      double to, double within, const ApproachSource &src,
                                                      const SearchStop &cancel)
{
    std::vector<std::pair<double, double>> out;
    // 5 % above the top speeds: room for a source off the orbit.
    const double speed = 1.05 * (SpeedBound(a, from, to) + SpeedBound(b, from, to)) + 1e-9;
    const double least_step = std::min(0.5, StepsOf(a.el, b.el).shortest);
    // On the elements each orbit is turned once for all the samples.
    const bool kepler = src.keplerian();
    const OrbitTurns ta = kepler ? OrbitTurnsFor(a.el) : OrbitTurns{}, tb = kepler ? OrbitTurnsFor(b.el) : OrbitTurns{};
    long n = 0;
    for (double t = from; t <= to;) {
        if ((++n & 1023) == 0 && Cancelled(cancel)) break;
        double pa[3], pb[3];
        if (kepler) {
            PositionAt(a.el, ta, t, pa);
            PositionAt(b.el, tb, t, pb);
        } else {
            src.position(a, t, pa);
            src.position(b, t, pb);
        }
        const double clear = (Distance(pa, pb) - within) / speed;
        if (clear > least_step) {
            t += clear;
            continue;
        }
        if (!out.empty() && out.back().second >= t)
            out.back().second = t + least_step;
        else
            out.emplace_back(t, t + least_step);
        t += least_step;
    }
    return out;
}

// ---- Orbit geometry --------------------------------------------------------------

// An orbit as a curve of its true anomaly ν (radians):
// r(ν) = p / (1 + e cos ν) · (cos ν·P + sin ν·Q), p = a(1 − e²), P toward
// the perihelion, Q a quarter turn on in the direction of motion; the same
// curve OrbitSet puts the body on. Only the arc |ν| ≤ reach, where the body
// is not farther from the Sun than far_au, is searched: the rest of the
// orbit lies beyond the other orbit's reach. On that arc a point moves at
// most `speed`·Δν (|dr/dν|² = r² + (r² e sin ν / p)²).
struct Ellipse {
    double a, e, p;
    double P[3], Q[3];
    double reach = 0, speed = 0;
    Ellipse(const OrbitElements &el, double far_au) : a(el.a_au), e(el.e), p(el.a_au * (1 - el.e * el.e))
    {
        OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, 0, 1, 0, P[0], P[1], P[2]);
        OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, 0, 1, 90, Q[0], Q[1], Q[2]);
        const double c = e > 0 ? (p / far_au - 1) / e : -2;
        reach = c <= -1 ? TWO_PI / 2 : (c >= 1 ? 0 : std::acos(c));
        const double rmax = std::min(a * (1 + e), std::max(far_au, a * (1 - e)));
        speed = rmax * std::sqrt(1 + (rmax * e / p) * (rmax * e / p));
    }
    double q() const { return a * (1 - e); }
    double Q_() const { return a * (1 + e); }
    void at(double nu, double out[3]) const
    {
        const double c = std::cos(nu), s = std::sin(nu), r = p / (1 + e * c);
        for (int k = 0; k < 3; ++k) out[k] = r * (c * P[k] + s * Q[k]);
    }
};

// A cell of the two anomalies: centres u, v and half widths hu, hv.
struct Cell {
    double u, v, hu, hv;
    double bound;  // no pair of points of the cell is closer than this
};

// The least distance of the two orbits as far as needed: stops as soon as
// a pair of points within stop_below is found (returning that distance);
// otherwise returns a distance found, with no pair of points closer than it
// by more than tol. Cells are bounded below by the distance at their
// centre less speed_a·hu + speed_b·hv (see Ellipse), and the cell with the
// least bound is split first. at_u, at_v (when given)
// receive the anomalies of the closest pair found.
double OrbitGap(const Ellipse &A, const Ellipse &B, double stop_below, double tol, double *at_u = nullptr,
                double *at_v = nullptr)
{
    // The orbits' distance ranges from the Sun: a body always outside the
    // other's range by more than the limit cannot come that close.
    const double qa = A.q(), Qa = A.Q_(), qb = B.q(), Qb = B.Q_();
    const double radial = std::max({qb - Qa, qa - Qb, 0.0});
    if (radial > stop_below && tol >= HUGE_VAL) return radial;

    // The grid: cells about 0.1 AU long on each arc.
    auto cells = [](const Ellipse &o) {
        return std::clamp(static_cast<int>(std::ceil(2 * o.reach * o.speed / 0.1)), 16, 8192);
    };
    const int na = cells(A), nb = cells(B);
    const double hu = A.reach / na, hv = B.reach / nb;
    const double u0 = -A.reach, v0 = -B.reach;
    std::vector<double> pa(3 * size_t(na));
    for (int i = 0; i < na; ++i) A.at(u0 + (2 * i + 1) * hu, &pa[3 * size_t(i)]);

    double best = HUGE_VAL;
    auto prune_at = [&] { return std::max(stop_below, best - tol); };
    auto found = [&](double d, double u, double v) {
        if (d >= best) return false;
        best = d;
        if (at_u) *at_u = u;
        if (at_v) *at_v = v;
        return best <= stop_below;
    };
    auto later = [](const Cell &x, const Cell &y) { return x.bound > y.bound; };
    std::vector<Cell> heap;
    const double slack0 = A.speed * hu + B.speed * hv;
    for (int j = 0; j < nb; ++j) {
        const double v = v0 + (2 * j + 1) * hv;
        double pb[3];
        B.at(v, pb);
        // The whole column lies farther from the Sun than orbit A reaches
        // (or nearer than its perihelion) by more than the bound allows.
        const double rb = std::sqrt(pb[0] * pb[0] + pb[1] * pb[1] + pb[2] * pb[2]);
        const double gap = std::max({rb - Qa, qa - rb, 0.0});
        if (gap - B.speed * hv > prune_at()) continue;
        for (int i = 0; i < na; ++i) {
            const double d = Distance(&pa[3 * size_t(i)], pb);
            const double u = u0 + (2 * i + 1) * hu;
            if (found(d, u, v)) return best;
            if (d - slack0 <= prune_at()) heap.push_back({u, v, hu, hv, d - slack0});
        }
    }
    std::make_heap(heap.begin(), heap.end(), later);
    // Split the cells that may hold a closer pair, four ways, until none is left.
    long work = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Cell c = heap.back();
        heap.pop_back();
        if (c.bound > prune_at()) break;  // the least bound left: nothing closer remains
        const double hu2 = c.hu / 2, hv2 = c.hv / 2;
        const double slack = A.speed * hu2 + B.speed * hv2;
        for (int s = 0; s < 4; ++s) {
            const double u = c.u + ((s & 1) ? hu2 : -hu2), v = c.v + ((s & 2) ? hv2 : -hv2);
            double p[3], q[3];
            A.at(u, p);
            B.at(v, q);
            const double d = Distance(p, q);
            if (found(d, u, v)) return best;
            if (d - slack <= prune_at()) {
                // Rounding leaves nothing to gain below a nanometre of an AU,
                // and a pathological pair is given the benefit of the doubt:
                // its bound is answered, never more.
                if (slack < 1e-9 || ++work > 2000000) return std::min(best, std::max(d - slack, 0.0));
                heap.push_back({u, v, hu2, hv2, d - slack});
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
    return best;
}

// The distance of the two orbits at anomalies u, v made least by turns of
// one-dimensional searches along each anomaly, starting within ±h of u, v.
double PolishGap(const Ellipse &A, const Ellipse &B, double u, double v, double h)
{
    auto dist = [&](double x, double y) {
        double p[3], q[3];
        A.at(x, p);
        B.at(y, q);
        return Distance(p, q);
    };
    // Along one anomaly about x, from x itself.
    auto line = [](const auto &f, double x, double h) { return BrentMinimum(f, x - h, x + h, x, f(x), 1e-13); };
    double best = dist(u, v);
    for (int turn = 0; turn < 200; ++turn) {
        const double nu = line([&](double x) { return dist(x, v); }, u, h);
        const double nv = line([&](double y) { return dist(nu, y); }, v, h);
        const double d = dist(nu, nv);
        if (d < best) {
            const bool small = best - d < 1e-15;
            best = d;
            h = std::max(std::max(std::fabs(nu - u), std::fabs(nv - v)) * 4, 1e-9);
            u = nu;
            v = nv;
            if (small) break;
        } else {
            break;
        }
    }
    return best;
}

// The date parts of the minute nearest jd, local time.
void MinuteParts(double jd, int16_t &y, int16_t &mo, int16_t &d, int16_t &h, int16_t &mi)
{
    // A whole minute is nudged by a few milliseconds so that the conversion,
    // which truncates, cannot read it as the minute before.
    const double minute = std::round(jd * 1440) / 1440 + 1e-7;
    int16_t s;
    JD2GD2(minute, 1, y, mo, d, h, mi, s);
}

}  // namespace

const ApproachSource &ElementsSource()
{
    static const Elements source;
    return source;
}

const ApproachSource &PreciseSource()
{
    static const Precise source;
    return source;
}

const ApproachSource &SourceFor(Ephemeris model)
{
    return model == Ephemeris::Precise ? PreciseSource() : ElementsSource();
}

namespace {

// The pair by the precise model: the forecast's precise search over the
// stretches in which the two may come within `within` (the whole span for
// none), each widened by a day.
std::vector<Approach> PreciseStretches(const ApproachBody &a, const ApproachBody &b, double from_jd, double to_jd,
                                       double within_au, const SearchStop &cancel, bool &whole,
                                       const std::function<void(double)> &reached)
{
    std::vector<Approach> all;
    std::vector<std::pair<double, double>> stretches;
    if (within_au > 0)
        stretches = CloseStretches(a, b, from_jd, to_jd, within_au, PreciseSource(), cancel);
    else
        stretches.emplace_back(from_jd, to_jd);
    const PreciseSearchBody pa = SearchBodyOf(a), pb = SearchBodyOf(b);
    for (const auto &[w0, w1] : stretches) {
        if (Cancelled(cancel)) {
            whole = false;
            break;
        }
        bool done = true;
        const std::vector<Approach> got = PreciseApproachesBetween(
            pa, pb, std::max(from_jd, w0 - 1), std::min(to_jd, w1 + 1), &done, nullptr, cancel, reached);
        all.insert(all.end(), got.begin(), got.end());
        if (reached) reached(w1);
        if (!done) {
            whole = false;
            break;
        }
    }
    return all;
}

}  // namespace

std::vector<ApproachFound> PairApproaches(const ApproachBody &a, const ApproachBody &b, double from_jd, double to_jd,
                                          double within_au, const ApproachSource &source, const SearchStop &cancel,
                                          bool *complete, const std::function<void(double)> &reached)
{
    CleanVectorState();
    bool whole = true;
    std::vector<Approach> all;
    if (to_jd > from_jd && source.precise()) {
        all = PreciseStretches(a, b, from_jd, to_jd, within_au, cancel, whole, reached);
        std::sort(all.begin(), all.end(), [](const Approach &x, const Approach &y) { return x.jd < y.jd; });
        // The stretches' widened ends overlap: a minimum found twice is kept once.
        std::vector<Approach> kept;
        for (const Approach &x : all)
            if (kept.empty() || x.jd - kept.back().jd >= 0.01) kept.push_back(x);
        all.swap(kept);
    } else if (to_jd > from_jd) {
        const StepRange steps = StepsOf(a.el, b.el);
        // Each stretch is searched with a margin on both sides, so a minimum
        // near its edge has samples around it; the pieces overlap, and the
        // same minimum found twice is kept once.
        const double pad = std::min(3 * steps.longest, 2000.0);
        const double piece = std::max(3652.5, 20 * pad);
        std::vector<std::pair<double, double>> stretches;
        if (within_au > 0)
            stretches = CloseStretches(a, b, from_jd, to_jd, within_au, source, cancel);
        else
            stretches.emplace_back(from_jd, to_jd);
        for (const auto &[w0, w1] : stretches) {
            for (double p0 = w0; p0 < w1 || p0 == w0; p0 += piece) {
                if (Cancelled(cancel)) {
                    whole = false;
                    break;
                }
                const double p1 = std::min(p0 + piece, w1);
                const double s0 = std::max(from_jd, p0 - pad), s1 = std::min(to_jd, p1 + pad);
                if (s1 > s0) {
                    const std::vector<Approach> got = StretchApproaches(a, b, s0, s1, source, whole);
                    all.insert(all.end(), got.begin(), got.end());
                }
                if (reached) reached(p1);
                if (p1 >= w1) break;
            }
            if (!whole) break;
        }
        std::sort(all.begin(), all.end(), [](const Approach &x, const Approach &y) { return x.jd < y.jd; });
        // Two minima of one pair lie at least two steps apart; the same one
        // found from two pieces lies within the refinement's quarter minute.
        const double same = std::min(steps.shortest, 0.01);
        std::vector<Approach> kept;
        for (const Approach &x : all) {
            if (!kept.empty() && x.jd - kept.back().jd < same) {
                if (x.distance_au < kept.back().distance_au) kept.back() = x;
                continue;
            }
            kept.push_back(x);
        }
        all.swap(kept);
    }
    if (Cancelled(cancel)) whole = false;
    if (complete) *complete = whole;
    std::vector<ApproachFound> out;
    for (const Approach &x : all)
        if (within_au <= 0 || x.distance_au <= within_au) out.push_back({0, 1, x.jd, x.distance_au});
    return out;
}

bool OrbitsComeWithin(const OrbitElements &a, const OrbitElements &b, double limit_au)
{
    if (a.a_au == 0 || b.a_au == 0) {
        // The Sun against an orbit: its perihelion distance.
        const OrbitElements &o = a.a_au == 0 ? b : a;
        return o.a_au * (1 - o.e) <= limit_au;
    }
    // Each orbit only where it is not farther from the Sun than the other
    // reaches, plus the limit.
    const Ellipse A(a, b.a_au * (1 + b.e) + limit_au), B(b, a.a_au * (1 + a.e) + limit_au);
    return OrbitGap(A, B, limit_au, HUGE_VAL) <= limit_au;
}

double OrbitMinimumDistance(const OrbitElements &a, const OrbitElements &b, double tol_au)
{
    if (a.a_au == 0 || b.a_au == 0) {
        const OrbitElements &o = a.a_au == 0 ? b : a;
        return o.a_au * (1 - o.e);
    }
    // Located to a thousandth of an AU among all pairs of points, then made
    // exact by a local search about the closest pair.
    const Ellipse A(a, HUGE_VAL), B(b, HUGE_VAL);
    double u = 0, v = 0;
    const double coarse = OrbitGap(A, B, -1, std::max(tol_au, 1e-3), &u, &v);
    return std::min(coarse, PolishGap(A, B, u, v, 0.05));
}

namespace {

// Planet k tabulated from the precise ephemeris over from_tt..to_tt (within
// its years) at steps short enough that the cubic between two entries
// stays within 10⁻⁸ AU of the theory: a list search asks for the same
// planet at the same instants for every body it searches.
std::shared_ptr<const SmallBodyTrajectory> TabulatedPlanet(int k, double from_tt, double to_tt)
{
    from_tt = std::max(from_tt, PRECISE_FIRST_TT);
    to_tt = std::min(to_tt, PRECISE_LAST_TT);
    if (!(to_tt > from_tt)) return nullptr;
    const double step = k == 1 ? 0.5 : (k <= 4 ? 1.0 : 8.0);
    auto path = std::make_shared<SmallBodyTrajectory>();
    const long n = static_cast<long>(std::ceil((to_tt - from_tt) / step));
    path->nodes.resize(static_cast<size_t>(n) + 1);
    for (long j = 0; j <= n; ++j) {
        SmallBodyTrajectory::Node &node = path->nodes[static_cast<size_t>(j)];
        node.t = std::min(from_tt + static_cast<double>(j) * step, to_tt);
        PrecisePlanetTT(k, node.t, node.x, node.x + 3);
    }
    return path;
}

}  // namespace

double ListSearchDriftAu(const OrbitElements &el, double from_jd, double to_jd)
{
    const double years = std::max(std::fabs(from_jd - el.epoch_jd), std::fabs(to_jd - el.epoch_jd)) / 365.25;
    return 0.05 * std::max(1.0, years / 100);
}

namespace {

// How far (AU) a planet of the precise ephemeris stands off the orbit of
// its mean elements in the years a run shows: the inner planets within a
// few thousandths of an AU (their perihelia turn slowly on nearly circular
// orbits), Mars and the giants by up to some 0.07 AU (Neptune).
double PlanetOffOrbitAu(int k) { return k >= 1 && k <= 3 ? 0.02 : 0.1; }

// Whether a body passing near a planet could be turned onto an orbit that
// meets `one`'s: its range of distances from the Sun lies within 1 AU of
// `one`'s. A Jupiter Trojan, which keeps 60° from Jupiter and never leaves
// its orbit, is thus not searched against the Earth.
bool MayBeTurnedToward(const OrbitElements &one, const OrbitElements &el)
{
    const double q = el.a_au * (1 - el.e), Q = el.a_au * (1 + el.e);
    const double q1 = one.a_au * (1 - one.e), Q1 = one.a_au * (1 + one.e);
    return q <= Q1 + 1 && Q >= q1 - 1;
}

}  // namespace

bool PassesNearAPlanet(const OrbitElements &el, double from_jd, double to_jd)
{
    // Hill radii, AU: a·(m / 3M☉)^⅓.
    static const double kHill[9] = {0, 0.0012, 0.0067, 0.0098, 0.0066, 0.355, 0.435, 0.447, 0.774};
    for (int k = 1; k <= 8; ++k) {
        const double reach = std::max(0.2, 2 * kHill[k]);
        const ApproachBody planet{QString(), ElementsOf(k), k}, body{QString(), el, 0};
        if (OrbitsComeWithin(planet.el, el, reach) && !PairApproaches(planet, body, from_jd, to_jd, reach).empty())
            return true;
    }
    return false;
}

namespace {}  // namespace

bool SearchListAgainst(const ApproachBody &one, int64_t count, const ListElements &elements,
                       const ListSearchOptions &options, const ListReport &report, const SearchStop &cancel,
                       ListSearchProgress *progress)
{
    const ApproachSource &source = options.source ? *options.source : ElementsSource();
    const bool precise = source.precise();
    // The precise model: the planet searched against stands off its mean
    // orbit by its own figure (the source's is that of the farthest).
    const double off = precise && one.planet ? PlanetOffOrbitAu(one.planet) : source.offOrbitAu();
    const double limit = options.within_au + options.margin_au + off;
    const int threads = std::max(1, options.threads > 0 ? options.threads : WorkThreads());
    if (progress) progress->total = count;
    // The precise model: a planet searched against is read from a table of
    // the span, made once for every body.
    ApproachBody against = one;
    const double from_tt = TerrestrialJd(options.from_jd) - 2, to_tt = TerrestrialJd(options.to_jd) + 2;
    if (precise && against.planet >= 1 && against.planet <= 8 && !against.path)
        against.path = TabulatedPlanet(against.planet, from_tt, to_tt);

    std::atomic<int64_t> next{0};
    std::mutex reporting;
    // Bodies are handed out a few at a time: small enough that the threads
    // finish together, large enough that handing out costs nothing.
    const int64_t batch = precise ? 1 : 16;
    auto work = [&] {
        CleanVectorState();
        std::vector<ApproachFound> found;
        for (;;) {
            const int64_t first = next.fetch_add(batch, std::memory_order_relaxed);
            if (first >= count) return;
            const int64_t last = std::min(count, first + batch);
            for (int64_t n = first; n < last; ++n) {
                if (Cancelled(cancel)) return;
                ApproachBody body;
                bool keep = elements(n, body.el) && body.el.a_au > 0 && body.el.e >= 0 && body.el.e < 1;
                // The precise model moves a body that cannot be integrated
                // (a sungrazer, an epoch outside the precise years) on its
                // elements: its orbit does not drift, so against a planet
                // the elements model's test with the planet's own margin
                // decides it.
                const bool drifts = precise && (SmallBodyIntegrable(body.el) || !(one.planet >= 1 && one.planet <= 8));
                if (keep && options.orbit_test) {
                    if (drifts)
                        keep = OrbitsComeWithin(against.el, body.el,
                                                limit + ListSearchDriftAu(body.el, options.from_jd, options.to_jd)) ||
                            (MayBeTurnedToward(against.el, body.el) &&
                             PassesNearAPlanet(body.el, options.from_jd, options.to_jd));
                    else
                        keep = OrbitsComeWithin(against.el, body.el, limit);
                }
                if (keep) {
                    if (progress) progress->passed.fetch_add(1, std::memory_order_relaxed);
                    if (precise) body.path = IntegratedSmallBodyPath(body.el, from_tt, to_tt);
                    found = PairApproaches(against, body, options.from_jd, options.to_jd, options.within_au, source,
                                           cancel);
                    if (!found.empty()) {
                        for (ApproachFound &f : found) {
                            f.body_a = -1;
                            f.body_b = static_cast<int32_t>(n);
                        }
                        const std::lock_guard<std::mutex> lock(reporting);
                        if (report) report(found);
                    }
                }
                if (progress) {
                    progress->done.fetch_add(1, std::memory_order_relaxed);
                    if (progress->changed) progress->changed();
                }
            }
        }
    };
    // The caller's thread works too; the helpers run on the shared pool. A
    // helper the pool has not started by the time the caller is done is
    // run by the caller itself (waitForFinished takes it over), so the
    // search never waits for a pool that is busy with something else.
    std::vector<QFuture<void>> helpers;
    for (int k = 1; k < threads; ++k) helpers.push_back(StartWork([&work] { work(); }));
    work();
    for (QFuture<void> &h : helpers) h.waitForFinished();
    return !Cancelled(cancel);
}

int PlanetByName(const QString &name)
{
    static const char *const english[9] = {"",        "mercury", "venus",  "earth",  "mars",
                                           "jupiter", "saturn",  "uranus", "neptune"};
    const QString t = name.trimmed();
    for (int k = 1; k <= 8; ++k)
        if (t == RunModel::bodyName(k) || t.compare(QLatin1String(english[k]), Qt::CaseInsensitive) == 0) return k;
    return 0;
}

namespace {

// What the element editor reads back from its text of x (number_text: x
// rounded to 15 significant digits) where that text is a plain decimal,
// 1e-4 ≤ |x| < 1e14, worked out without the text. With x·10^k between
// 10^14 and 10^15, the text is the integer N nearest x·10^k, times 10^−k,
// and reading it gives N / 10^k: both exact doubles (k ≤ 22), so the
// division is rounded once, to the double nearest that decimal, as reading
// the text rounds. False where this cannot decide: outside that range, at
// the edges of a decade, or with x·10^k within a hair of a half.
bool Rounded15(double x, double &out)
{
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr double kUpper[19] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                          1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};  // 10^(e+1), e = −4…14
    const double ax = std::fabs(x);
    if (!(ax >= 1e-4 && ax < 1e14)) return false;
    // Decimal digits before the point, 10^e ≤ ax < 10^(e+1) (−4 ≤ e ≤ 13),
    // from the binary exponent (at most one too small). A wrong guess only
    // sends x to the text below, never gives a wrong value.
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int binary = static_cast<int>((bits >> 52) & 0x7ff) - 1023;  // 2^binary ≤ ax < 2^(binary+1)
    int e = std::clamp((binary * 78913) >> 18, -4, 13);                // floor(binary · log10 2)
    if (ax >= kUpper[e + 4] && e < 13) ++e;
    const double scale = kPow10[14 - e];
    // t = x·10^k rounded, and n the integer nearest t (the 1.5·2^52 trick,
    // |t| < 2^51).
    const double t = x * scale;
    const double n = (t + 0x1.8p52) - 0x1.8p52;
    // Most catalogue numbers have at most 15 digits: then x is the double
    // nearest n·10^−k, and it reads back as itself.
    if (std::fabs(n) < 1e15 && n / scale == x) {
        out = x;
        return true;
    }
    // x·10^k exactly is t + err; t − n is exact too (a multiple of t's last
    // place below 1), so f is the exact x·10^k − n to within 1e−16.
    const double err = std::fma(x, scale, -t);
    const double f = (t - n) + err;
    if (std::fabs(std::fabs(f) - 0.5) < 1e-6) return false;  // a near tie: let the text decide
    const double m = f > 0.5 ? n + 1 : f < -0.5 ? n - 1 : n;
    if (!(std::fabs(m) > 1e14 && std::fabs(m) < 1e15)) return false;  // not 15 digits at this scale
    out = m / scale;
    return true;
}

// The value the element editor reads back from its text of x
// (number_text, then its OK's reading of the field); false when that text
// is not a number to it.
bool ShownValue(double x, double &out)
{
    if (x == 0) {
        out = 0;  // "0", also for −0
        return true;
    }
    if (Rounded15(x, out)) return true;
    const QString text = number_text(x);
    if (!is_number(text)) return false;
    out = to_number(text);
    return true;
}

}  // namespace

bool CatalogueNumbersSet(const std::array<double, 12> &values, ElementSet &out)
{
    // The eight rows as the editor shows them, checked as its OK checks them,
    // in the same order.
    double v[9] = {};
    for (int row = 1; row <= 8; ++row)
        if (!ShownValue(values[static_cast<size_t>(ELEMENT_ROW_COLUMN[row])], v[row]) ||
            !ElementValueAccepted(row, v[row]))
            return false;
    out = ElementSet::FromFields(v);
    return true;
}

bool CatalogueNumbersElements(const std::array<double, 12> &values, OrbitElements &out)
{
    ElementSet v;
    if (!CatalogueNumbersSet(values, v)) return false;
    // As StoreElementSlot puts the set into a slot and ElementsOf reads it.
    out = OrbitElements{};
    out.a_au = v.a_au;
    out.e = v.e;
    out.i_deg = v.i_deg;
    out.node_deg = v.node_deg;
    out.peri_arg_deg = v.peri_deg;
    out.mean_anomaly_deg = v.M_deg;
    out.epoch_jd = v.epoch_jd;
    out.period_ratio = v.period_years / BodyTable.period_years[3];
    return true;
}

bool CatalogueRecordSet(int32_t r, ElementSet &out)
{
    std::array<double, 12> values;
    if (r < 1 || r > CatalogueCount() || !ElementCatalogue.values.row(static_cast<size_t>(r), values)) return false;
    return CatalogueNumbersSet(values, out);
}

int32_t CatalogueRecordNamed(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const int32_t count = CatalogueCount();
    for (int32_t r = 1; r <= count; ++r)
        if (ElementCatalogue.name.bytes(static_cast<size_t>(r)) == QByteArrayView(utf8)) return r;
    return 0;
}

bool CatalogueRecordElements(int32_t r, OrbitElements &out)
{
    std::array<double, 12> values;
    if (r < 1 || r > CatalogueCount() || !ElementCatalogue.values.row(static_cast<size_t>(r), values)) return false;
    return CatalogueNumbersElements(values, out);
}

std::vector<OrbitElements> CatalogueElementsTable()
{
    return CatalogueElementsTable(ElementCatalogue.values, CatalogueCount());
}

std::vector<OrbitElements> CatalogueElementsTable(const CatalogueValues &values, int32_t count, const SearchStop &stop,
                                                  const std::function<void(int32_t)> &done)
{
    CleanVectorState();
    const size_t n = static_cast<size_t>(std::max(count, 0));
    std::vector<OrbitElements> table;
    table.reserve(n);
    PreferLargePages(table.data(), n * sizeof(OrbitElements));
    std::array<double, 12> row;
    for (int32_t r = 1; r <= count; ++r) {
        if (r % 4096 == 0) {
            if (Cancelled(stop)) break;
            if (done) done(r - 1);
        }
        OrbitElements el;
        if (!values.row(static_cast<size_t>(r), row) || !CatalogueNumbersElements(row, el)) el = {};
        table.push_back(el);
    }
    table.resize(n);  // the rest, after a cancel, zero
    return table;
}

QString ApproachMinuteText(double jd)
{
    int16_t y, mo, d, h, mi;
    MinuteParts(jd, y, mo, d, h, mi);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
}

QString ApproachAuText(double distance_au) { return format_number(distance_au, QStringLiteral("##0.000")); }

QString ApproachKmText(double distance_au)
{
    return format_number(distance_au * AU_KM, QStringLiteral("###,###,###,###,##0"));
}
