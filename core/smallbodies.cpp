#include "core/smallbodies.h"

#include "core/planettheory.h"
#include "core/orbit.h"
#include "core/state.h"
#include "core/tasks.h"
#include "core/vectorstate.h"

#include <QCoreApplication>

#include <boost/numeric/odeint.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>

namespace {

namespace odeint = boost::numeric::odeint;
using State = std::array<double, 6>;

const double kGauss = 0.01720209895;    // Gaussian gravitational constant, AU^1.5/day
const double kSunGM = kGauss * kGauss;  // AU³/day²
const double kDegPerRad = 180.0 / M_PI;

// The Sun's mass over each planet's (the Earth with the Moon), IAU values.
const double kMassRatio[9] = {0, 6023600.0, 408523.71, 328900.56, 3098708.0, 1047.3486, 3497.898, 22902.98, 19412.24};

// Hermite cubic through (p0, v0) at s = 0 and (p1, v1) at s = 1 of a step h.
inline void Hermite(const double *p0, const double *v0, const double *p1, const double *v1, double h, double s,
                    double pos[3], double vel[3])
{
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    for (int r = 0; r < 3; ++r) pos[r] = h00 * p0[r] + h10 * h * v0[r] + h01 * p1[r] + h11 * h * v1[r];
    if (vel) {
        const double d00 = 6 * s2 - 6 * s, d10 = 3 * s2 - 4 * s + 1, d01 = -6 * s2 + 6 * s, d11 = 3 * s2 - 2 * s;
        for (int r = 0; r < 3; ++r) vel[r] = (d00 * p0[r] + d01 * p1[r]) / h + d10 * v0[r] + d11 * v1[r];
    }
}

// The planets tabulated at fixed steps over a span, so that the many
// force evaluations of an integration interpolate instead of evaluating the
// planetary theory. The steps keep the interpolation error of each planet
// below 10⁻⁶ AU (Mercury's 2-day step) and far below for the others. The
// nodes lie on one lattice of instants (multiples of 64 days from J2000)
// whatever span a table covers, so that a table built afresh for the next
// stretch of an integration gives the same values where the two overlap.
struct PlanetGrid {
    static constexpr double kStep[9] = {0, 2, 4, 4, 8, 32, 32, 64, 64};
    static constexpr double kLattice = 64;
    double first = 0, last = 0;
    std::vector<double> pv[9];  // six numbers per node

    bool covers(double lo, double hi) const { return !pv[1].empty() && lo >= first && hi <= last; }

    // Makes the table cover lo..hi (and no more than the lattice asks). The
    // nodes it holds already within the new span are taken over rather than
    // evaluated again: they stand at the same instants, so they are the same
    // numbers, and the table is the same as one built afresh.
    void build(double lo, double hi)
    {
        const double origin = 2451545.0;
        const double from = origin + std::floor((lo - origin) / kLattice) * kLattice;
        const double to = origin + std::ceil((hi - origin) / kLattice) * kLattice;
        for (int k = 1; k <= 8; ++k) {
            const int n = static_cast<int>(std::ceil((to - from) / kStep[k])) + 2;
            const int held = static_cast<int>(pv[k].size() / 6);
            // Node j of the new table is node j + shift of the old one.
            const long shift = held > 0 ? std::lround((from - first) / kStep[k]) : 0;
            std::vector<double> nodes(6 * static_cast<size_t>(n));
            for (int j = 0; j < n; ++j) {
                const long old = j + shift;
                if (held > 0 && old >= 0 && old < held)
                    std::copy_n(&pv[k][6 * static_cast<size_t>(old)], 6, &nodes[6 * static_cast<size_t>(j)]);
                else
                    PerturberTT(k, from + j * kStep[k], &nodes[6 * static_cast<size_t>(j)],
                                &nodes[6 * static_cast<size_t>(j) + 3]);
            }
            pv[k].swap(nodes);
        }
        first = from;
        last = to;
    }

    size_t bytes() const
    {
        size_t b = 0;
        for (const auto &v : pv) b += v.capacity() * sizeof(double);
        return b;
    }

    void position(int k, double t, double out[3]) const
    {
        const double u = (t - first) / kStep[k];
        const int n = static_cast<int>(pv[k].size() / 6);
        int j = static_cast<int>(u);
        j = std::max(0, std::min(j, n - 2));
        const double *a = &pv[k][6 * j];
        Hermite(a, a + 3, a + 6, a + 9, kStep[k], u - j, out, nullptr);
    }
};
constexpr double PlanetGrid::kStep[9];
constexpr double PlanetGrid::kLattice;

// The right-hand side: r'' = −GM☉ r/|r|³ + Σ GMp [(rp − r)/|rp − r|³ − rp/|rp|³].
struct Gravity {
    const PlanetGrid &grid;
    void operator()(const State &x, State &dxdt, double t) const
    {
        const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
        const double f = -kSunGM / (r2 * std::sqrt(r2));
        double a[3] = {f * x[0], f * x[1], f * x[2]};
        for (int k = 1; k <= 8; ++k) {
            double p[3];
            grid.position(k, t, p);
            const double gm = kSunGM / kMassRatio[k];
            const double d[3] = {p[0] - x[0], p[1] - x[1], p[2] - x[2]};
            const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            const double p2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
            const double fd = gm / (d2 * std::sqrt(d2)), fp = gm / (p2 * std::sqrt(p2));
            for (int r = 0; r < 3; ++r) a[r] += fd * d[r] - fp * p[r];
        }
        for (int r = 0; r < 3; ++r) {
            dxdt[r] = x[r + 3];
            dxdt[r + 3] = a[r];
        }
    }
};

bool SameElements(const OrbitElements &a, const OrbitElements &b)
{
    return a.a_au == b.a_au && a.e == b.e && a.i_deg == b.i_deg && a.node_deg == b.node_deg &&
        a.peri_arg_deg == b.peri_arg_deg && a.mean_anomaly_deg == b.mean_anomaly_deg && a.epoch_jd == b.epoch_jd &&
        a.period_ratio == b.period_ratio;
}

// The stretch of the planets' table built at a time: this far ahead of the
// integration and a little behind it, so that the table stays small however
// long the integration runs.
const double kGridAheadDays = 50 * 365.25;
const double kGridBehindDays = 400;
// A request whose integrations pass more than one stretch of the table, but
// stay within this span, has the table built for all of its passage at once
// (about 26 MB at most). The run's own requests, queued one after another,
// keep it until the last of them is done: the bodies of a run, integrated
// over the same centuries, then evaluate the planetary theory once instead of
// once each. Then it is cut back to one stretch.
const double kGridWholeDays = 1200 * 365.25;

// The bounds of one integration request, checked at every step.
struct Run {
    uint64_t generation;  // the cancellation count at the request's start
    SmallBodyLimits limits;
    std::chrono::steady_clock::time_point started;
    long steps = 0;         // steps tried (refused ones included)
    size_t seed_nodes = 0;  // nodes the new path takes over from the stored one
    SmallBodyRefusal refusal = SmallBodyRefusal::None;
    bool cancelled = false;
    bool follows_runs = true;  // false: a search's own path, which no run's end cancels
};

std::atomic<uint64_t> &Generation()
{
    static std::atomic<uint64_t> g{0};
    return g;
}

std::mutex &LimitsMutex()
{
    static std::mutex m;
    return m;
}

SmallBodyLimits &Limits()
{
    static SmallBodyLimits l;
    return l;
}

// Whether the state x can go on being integrated: far enough from the Sun
// and bound to it. Sets the run's refusal when not.
bool Sensible(const State &x, Run &run)
{
    for (double v : x)
        if (!std::isfinite(v)) {
            run.refusal = SmallBodyRefusal::Diverged;
            return false;
        }
    const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (r < SMALL_BODY_NEAREST_SUN_AU) {
        run.refusal = SmallBodyRefusal::NearSun;
        return false;
    }
    const double v2 = x[3] * x[3] + x[4] * x[4] + x[5] * x[5];
    if (v2 / 2 - kSunGM / r >= 0) {
        run.refusal = SmallBodyRefusal::Hyperbolic;
        return false;
    }
    return true;
}

// Integrates from the state x at t0 to t1 (either way), appending the
// accepted steps' states to out in the order reached: those from keep_lo to
// keep_hi and the last one before the integration enters that span, so that
// out covers the part of it that the integration passes. The planets' table
// is rebuilt as the integration leaves it. Stops early, false, when the run
// is cancelled or reaches one of its limits, or the orbit stops being one
// that can be integrated sensibly (run says which).
bool Integrate(PlanetGrid &grid, State x, double t0, double t1, double keep_lo, double keep_hi, Run &run,
               std::vector<SmallBodyTrajectory::Node> &out)
{
    if (t0 == t1) return true;
    auto stepper = odeint::make_controlled(1e-11, 1e-11, odeint::runge_kutta_dopri5<State>());
    const Gravity rhs{grid};
    const bool forward = t1 > t0;
    double t = t0;
    double dt = forward ? 0.5 : -0.5;
    SmallBodyTrajectory::Node before;  // the last state short of the span kept
    before.t = t0;
    std::copy(x.begin(), x.end(), before.x);
    bool entered = forward ? t0 >= keep_lo : t0 <= keep_hi;
    const auto outside = [&](double tn) { return forward ? tn < keep_lo : tn > keep_hi; };
    const double eps = std::numeric_limits<double>::epsilon();
    while (forward ? t1 - t > eps : t - t1 > eps) {
        if (run.follows_runs && Generation().load(std::memory_order_relaxed) != run.generation) {
            run.cancelled = true;
            return false;
        }
        if (++run.steps > run.limits.max_steps) {
            run.refusal = SmallBodyRefusal::Steps;
            return false;
        }
        if ((run.steps & 255) == 0 &&
            std::chrono::steady_clock::now() - run.started > std::chrono::duration<double>(run.limits.max_seconds)) {
            run.refusal = SmallBodyRefusal::Time;
            return false;
        }
        if (forward ? t + dt > t1 : t + dt < t1) dt = t1 - t;
        const double reach_lo = std::min(t, t + dt) - 1, reach_hi = std::max(t, t + dt) + 1;
        if (!grid.covers(reach_lo, reach_hi)) {
            if (forward)
                grid.build(reach_lo - kGridBehindDays, std::max(reach_hi, t + kGridAheadDays));
            else
                grid.build(std::min(reach_lo, t - kGridAheadDays), reach_hi + kGridBehindDays);
        }
        if (stepper.try_step(rhs, x, t, dt) != odeint::success) continue;
        if (!Sensible(x, run)) return false;
        SmallBodyTrajectory::Node n;
        n.t = t;
        std::copy(x.begin(), x.end(), n.x);
        if (outside(t)) {
            before = n;
            continue;
        }
        if (!entered) {
            out.push_back(before);
            entered = true;
        }
        out.push_back(n);
        if (out.size() + run.seed_nodes > run.limits.max_nodes) {
            run.refusal = SmallBodyRefusal::Memory;
            return false;
        }
    }
    return true;
}

struct Entry {
    OrbitElements el;
    std::shared_ptr<const SmallBodyTrajectory> traj;
    bool pending = false;
    SmallBodyRefusal refusal = SmallBodyRefusal::None;  // for the present run
};

// The stored trajectories and the planet table they share.
struct Store {
    std::mutex table;  // guards entries (held only to look up or publish)
    std::mutex build;  // one integration at a time
    std::vector<Entry> entries;
    PlanetGrid grid;      // touched only under build
    double grid_end = 0;  // where the last integration ended (under build)

    // Cuts the planets' table back to one stretch around where the last
    // integration ended, when a long passage left it larger. Under build.
    void trimGrid()
    {
        const double half = kGridAheadDays / 2 + kGridBehindDays;
        if (grid.pv[1].empty() || grid.last - grid.first <= 2 * half) return;
        if (!(grid_end >= grid.first && grid_end <= grid.last)) return;
        grid.build(std::max(grid.first, grid_end - half), std::min(grid.last, grid_end + half));
    }

    Entry &entryFor(const OrbitElements &el)
    {
        for (Entry &e : entries)
            if (SameElements(e.el, el)) return e;
        entries.push_back(Entry{el, nullptr, false, SmallBodyRefusal::None});
        return entries.back();
    }

    // Forgets the oldest bodies beyond the last few asked for (elements
    // edited again and again would otherwise each keep a path).
    void prune(const OrbitElements &keep)
    {
        const size_t kBodies = 8;
        for (size_t i = 0; entries.size() > kBodies && i < entries.size();) {
            if (!entries[i].pending && !SameElements(entries[i].el, keep))
                entries.erase(entries.begin() + long(i));
            else
                ++i;
        }
    }
};

Store &TheStore()
{
    static Store s;
    return s;
}

// The integrations asked for without waiting, run one after another by one
// piece of background work on the shared pool (core/tasks.h): it takes the
// jobs in the order asked until none is left and then ends; the next
// request starts another. A job stops at its next step when the run's
// integrations are cancelled (the generation moves on), and the jobs not yet
// begun are then dropped.
class Queue {
public:
    Queue()
    {
        TheStore();  // made first, so that it outlives the last job
        WorkPool();  // without an application: made first, so that it goes after the queue
    }
    ~Queue()
    {
        Generation().fetch_add(1);  // a job under way ends at its next step
        QFuture<void> drain;
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.clear();
            drain = drain_;
        }
        drain.cancel();
        drain.waitForFinished();
    }
    // Drops the jobs that have not begun.
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_);
        jobs_.clear();
        if (!draining_) idle_.notify_all();
    }
    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(m_);
        jobs_.push_back(std::move(job));
        if (draining_) return;
        draining_ = true;
        drain_ = StartWork([this](QPromise<void> &promise) { drain(promise); });
    }
    bool waitIdle(int msecs)
    {
        std::unique_lock<std::mutex> lock(m_);
        return idle_.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return jobs_.empty() && !draining_; });
    }

private:
    void drain(QPromise<void> &promise)
    {
        CleanVectorState();
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            while (!jobs_.empty() && !promise.isCanceled()) {
                std::function<void()> job = std::move(jobs_.front());
                jobs_.pop_front();
                lock.unlock();
                job();
                lock.lock();
            }
            // The jobs shared the planets' table; none is left to use it.
            lock.unlock();
            {
                Store &store = TheStore();
                std::lock_guard<std::mutex> build(store.build);
                store.trimGrid();
            }
            lock.lock();
            if (jobs_.empty() || promise.isCanceled()) break;  // else one came meanwhile
        }
        draining_ = false;
        idle_.notify_all();
    }
    std::mutex m_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool draining_ = false;  // a piece of work takes the jobs
    QFuture<void> drain_;
};

std::atomic<bool> &QueueMade()
{
    static std::atomic<bool> made{false};
    return made;
}

// The application's end cancels the run's integrations before the pool,
// which goes with the application, waits for its threads.
void CancelAtQuit() { CancelSmallBodies(); }

Queue &TheQueue()
{
    static Queue q;
    static std::atomic<QCoreApplication *> heard{nullptr};
    if (QCoreApplication *app = QCoreApplication::instance(); app && heard.exchange(app) != app)
        qAddPostRoutine(CancelAtQuit);
    QueueMade() = true;
    return q;
}

}  // namespace

bool SmallBodyTrajectory::at(double t, double pos[3], double vel[3]) const
{
    if (!covers(t)) return false;
    auto it = std::upper_bound(nodes.begin(), nodes.end(), t, [](double v, const Node &n) { return v < n.t; });
    if (it == nodes.end()) --it;
    if (it == nodes.begin()) ++it;
    const Node &a = *(it - 1), &b = *it;
    const double h = b.t - a.t;
    Hermite(a.x, a.x + 3, b.x, b.x + 3, h, (t - a.t) / h, pos, vel);
    return true;
}

void TwoBodyState(const OrbitElements &el, double pos[3], double vel[3])
{
    double M = ReduceTrunc360(el.mean_anomaly_deg);
    const double E = M2E_set(M, el.e);
    OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au, E, pos[0], pos[1], pos[2]);
    // dr/dE by a central difference of the orbit's own mapping, times
    // dE/dt = n / (1 − e cos E) with n = k / a^1.5.
    const double dE = 1e-3;  // degrees
    double p[3], m[3];
    OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au, E + dE, p[0], p[1], p[2]);
    OrbitSet(el.i_deg, el.node_deg, el.peri_arg_deg, el.e, el.a_au, E - dE, m[0], m[1], m[2]);
    const double n = kGauss / std::pow(el.a_au, 1.5);
    const double Edot = n / (1 - el.e * std::cos(E / kDegPerRad)) * kDegPerRad;  // degrees per day
    for (int r = 0; r < 3; ++r) vel[r] = (p[r] - m[r]) / (2 * dE) * Edot;
}

bool OsculatingElements(const double pos[3], const double vel[3], double epoch_jd, OrbitElements &out)
{
    // The program's axes to the usual ecliptic X (equinox), Y, Z (pole).
    const double r[3] = {pos[2], pos[0], pos[1]};
    const double v[3] = {vel[2], vel[0], vel[1]};
    const double mu = kSunGM;
    const double rn = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (!(rn > 0)) return false;
    const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
    const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double inv_a = 2 / rn - v2 / mu;
    if (!(hn > 0) || !(inv_a > 0)) return false;
    const double rv = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
    double ev[3];
    for (int k = 0; k < 3; ++k) ev[k] = ((v2 - mu / rn) * r[k] - rv * v[k]) / mu;
    const double e = std::sqrt(ev[0] * ev[0] + ev[1] * ev[1] + ev[2] * ev[2]);
    if (!(e < 1)) return false;
    const double a = 1 / inv_a;
    const double inc = std::acos(std::max(-1.0, std::min(1.0, h[2] / hn)));
    // The ascending node n = pole × h; an orbit in the ecliptic takes the
    // equinox as its node.
    const double nx = -h[1], ny = h[0];
    const double nn = std::hypot(nx, ny);
    const double node = nn > 1e-12 * hn ? std::atan2(ny, nx) : 0.0;
    const double cn = std::cos(node), sn = std::sin(node);
    // ω: from the node to the perihelion, in the orbit's plane.
    const double ci = std::cos(inc), si = std::sin(inc);
    const double ex = ev[0] * cn + ev[1] * sn;
    const double ey = (-ev[0] * sn + ev[1] * cn) * ci + ev[2] * si;
    double peri = e > 1e-12 ? std::atan2(ey, ex) : 0.0;
    double E = std::atan2(rv / std::sqrt(mu * a), 1 - rn / a);
    if (e <= 1e-12) {
        // A circle: the anomaly counts from the node.
        const double ux = r[0] * cn + r[1] * sn;
        const double uy = (-r[0] * sn + r[1] * cn) * ci + r[2] * si;
        E = std::atan2(uy, ux);
        peri = 0;
    }
    auto deg360 = [](double rad) {
        double d = std::fmod(rad * kDegPerRad, 360.0);
        return d < 0 ? d + 360 : d;
    };
    out.a_au = a;
    out.e = e;
    out.i_deg = inc * kDegPerRad;
    out.node_deg = deg360(node);
    out.peri_arg_deg = deg360(peri);
    out.mean_anomaly_deg = deg360(E - e * std::sin(E));
    out.epoch_jd = epoch_jd;
    out.period_ratio = TWO_PI * a * std::sqrt(a) / kGauss / YEAR_DAYS;
    return true;
}

SmallBodyRefusal ElementsRefusal(const OrbitElements &el)
{
    if (!(el.a_au > 0) || !(el.e >= 0 && el.e < 1)) return SmallBodyRefusal::Hyperbolic;
    if (2 * M_PI * el.a_au * std::sqrt(el.a_au) / kGauss < 1) return SmallBodyRefusal::ShortPeriod;
    if (el.a_au * (1 - el.e) < SMALL_BODY_NEAREST_SUN_AU) return SmallBodyRefusal::NearSun;
    return SmallBodyRefusal::None;
}

QString SmallBodyRefusalText(SmallBodyRefusal why)
{
    switch (why) {
    case SmallBodyRefusal::NearSun:
        return QStringLiteral("太陽に近づきすぎます");
    case SmallBodyRefusal::ShortPeriod:
        return QStringLiteral("公転周期が1日より短い");
    case SmallBodyRefusal::Hyperbolic:
        return QStringLiteral("双曲線軌道です");
    case SmallBodyRefusal::Diverged:
        return QStringLiteral("数値が発散しました");
    case SmallBodyRefusal::Steps:
        return QStringLiteral("計算の回数が上限を超えました");
    case SmallBodyRefusal::Time:
        return QStringLiteral("計算時間が上限を超えました");
    case SmallBodyRefusal::Memory:
        return QStringLiteral("記憶する量が上限を超えました");
    case SmallBodyRefusal::None:
        break;
    }
    return QString();
}

void SetSmallBodyLimits(const SmallBodyLimits &limits)
{
    std::lock_guard<std::mutex> lock(LimitsMutex());
    Limits() = limits;
}

SmallBodyLimits SmallBodyLimitsInUse()
{
    std::lock_guard<std::mutex> lock(LimitsMutex());
    return Limits();
}

namespace {

// SmallBodyTrajectoryFor; with keep_table the planets' table is left as the
// integration made it, for the next queued request (the queue cuts it back
// when it is done), else it is cut back at once.
std::shared_ptr<const SmallBodyTrajectory> PathFor(const OrbitElements &el, double from_tt, double to_tt,
                                                   bool keep_table)
{
    if (!(el.a_au > 0) || !(el.e >= 0 && el.e < 1)) return nullptr;
    if (!(el.epoch_jd >= PRECISE_FIRST_TT && el.epoch_jd <= PRECISE_LAST_TT)) return nullptr;
    from_tt = std::max(std::min(from_tt, to_tt), PRECISE_FIRST_TT);
    to_tt = std::min(std::max(from_tt, to_tt), PRECISE_LAST_TT);
    Run run{Generation().load(), SmallBodyLimitsInUse(), std::chrono::steady_clock::now()};
    const double keep = run.limits.keep_days;
    if (to_tt - from_tt > keep) from_tt = to_tt - keep;
    Store &store = TheStore();
    std::lock_guard<std::mutex> build(store.build);
    if (Generation().load() != run.generation) return nullptr;  // cancelled while waiting
    run.started = std::chrono::steady_clock::now();
    struct CutBack {
        Store &store;
        bool keep;
        ~CutBack()
        {
            if (!keep) store.trimGrid();
        }
    } cutBack{store, keep_table};
    std::shared_ptr<const SmallBodyTrajectory> old;
    {
        std::lock_guard<std::mutex> lock(store.table);
        Entry &e = store.entryFor(el);
        if (e.refusal != SmallBodyRefusal::None) return nullptr;
        old = e.traj;
        if (old && old->covers(from_tt) && old->covers(to_tt)) return old;
        e.refusal = ElementsRefusal(el);
        if (e.refusal != SmallBodyRefusal::None) {
            e.traj.reset();
            return nullptr;
        }
    }

    // The span to cover: the stored one grown to the request while it stays
    // within the window kept, else the request alone.
    double lo = from_tt, hi = to_tt;
    if (old && std::max(hi, old->nodes.back().t) - std::min(lo, old->nodes.front().t) <= keep) {
        lo = std::min(lo, old->nodes.front().t);
        hi = std::max(hi, old->nodes.back().t);
    }
    // Where the integration starts: the stored path, when it lies within
    // the span or nearer to it than the elements' epoch, else the epoch.
    auto distance = [lo, hi](double a, double b) { return std::max({0.0, a - hi, lo - b}); };
    std::vector<SmallBodyTrajectory::Node> seed;
    if (old && distance(old->nodes.front().t, old->nodes.back().t) <= distance(el.epoch_jd, el.epoch_jd)) {
        // Its states within the span (with one either side), or its end
        // nearest to the span.
        const std::vector<SmallBodyTrajectory::Node> &nodes = old->nodes;
        size_t a = 0, b = nodes.size();
        while (a + 1 < b && nodes[a + 1].t <= lo) ++a;
        while (b > a + 1 && nodes[b - 2].t >= hi) --b;
        seed.assign(nodes.begin() + long(a), nodes.begin() + long(b));
    }
    if (seed.empty()) {
        SmallBodyTrajectory::Node start;
        start.t = el.epoch_jd;
        TwoBodyState(el, start.x, start.x + 3);
        seed.push_back(start);
    }
    run.seed_nodes = seed.size();
    // The span the integrations will pass (a day's reach either side).
    const double pass_lo = std::min(lo, seed.front().t) - 2, pass_hi = std::max(hi, seed.back().t) + 2;
    if (pass_hi - pass_lo > kGridAheadDays && pass_hi - pass_lo <= kGridWholeDays &&
        !store.grid.covers(pass_lo, pass_hi))
        store.grid.build(pass_lo, pass_hi);
    std::vector<SmallBodyTrajectory::Node> before, after;
    State x;
    bool ok = true;
    if (lo < seed.front().t) {
        std::copy(seed.front().x, seed.front().x + 6, x.begin());
        ok = Integrate(store.grid, x, seed.front().t, lo, lo, hi, run, before);
        run.seed_nodes += before.size();
    }
    store.grid_end = lo < seed.front().t ? lo : seed.front().t;
    if (ok && hi > seed.back().t) {
        std::copy(seed.back().x, seed.back().x + 6, x.begin());
        ok = Integrate(store.grid, x, seed.back().t, hi, lo, hi, run, after);
        store.grid_end = hi;
    }
    if (!ok) {
        std::lock_guard<std::mutex> lock(store.table);
        Entry &e = store.entryFor(el);
        if (!run.cancelled) {
            e.refusal = run.refusal;
            e.traj.reset();
        }
        return nullptr;
    }

    // Everything in time order, then only from the last state at or before
    // lo to the first at or after hi.
    std::vector<SmallBodyTrajectory::Node> all;
    all.reserve(before.size() + seed.size() + after.size());
    auto add = [&all](const SmallBodyTrajectory::Node &n) {
        if (all.empty() || n.t > all.back().t) all.push_back(n);
    };
    for (auto it = before.rbegin(); it != before.rend(); ++it) add(*it);
    for (const SmallBodyTrajectory::Node &n : seed) add(n);
    for (const SmallBodyTrajectory::Node &n : after) add(n);
    size_t first = 0, last = all.size();
    while (first + 1 < all.size() && all[first + 1].t <= lo) ++first;
    while (last > first + 1 && all[last - 2].t >= hi) --last;
    auto traj = std::make_shared<SmallBodyTrajectory>();
    traj->nodes.assign(all.begin() + long(first), all.begin() + long(last));
    {
        std::lock_guard<std::mutex> lock(store.table);
        store.entryFor(el).traj = traj;
        store.prune(el);
    }
    return traj;
}

}  // namespace

std::shared_ptr<const SmallBodyTrajectory> SmallBodyTrajectoryFor(const OrbitElements &el, double from_tt, double to_tt)
{
    return PathFor(el, from_tt, to_tt, false);
}

SmallBodyRefusal SmallBodyRefused(const OrbitElements &el)
{
    Store &store = TheStore();
    std::lock_guard<std::mutex> lock(store.table);
    for (const Entry &e : store.entries)
        if (SameElements(e.el, el)) return e.refusal;
    return SmallBodyRefusal::None;
}

bool SmallBodyIntegrable(const OrbitElements &el)
{
    return el.a_au > 0 && el.e >= 0 && el.e < 1 && el.epoch_jd >= PRECISE_FIRST_TT && el.epoch_jd <= PRECISE_LAST_TT &&
        ElementsRefusal(el) == SmallBodyRefusal::None;
}

std::shared_ptr<const SmallBodyTrajectory> IntegratedSmallBodyPath(const OrbitElements &el, double from_tt,
                                                                   double to_tt)
{
    if (!SmallBodyIntegrable(el)) return nullptr;
    from_tt = std::max(std::min(from_tt, to_tt), PRECISE_FIRST_TT);
    to_tt = std::min(std::max(from_tt, to_tt), PRECISE_LAST_TT);
    const double lo = std::min(from_tt, el.epoch_jd), hi = std::max(to_tt, el.epoch_jd);
    // Each searching thread keeps a planet table of its own, grown to the
    // union of the spans it was asked for, so that paths integrate side by
    // side and the next body of a search seldom builds it again.
    thread_local PlanetGrid grid;
    if (!grid.covers(lo - 2, hi + 2))
        grid.build(grid.covers(grid.first, grid.last) ? std::min(lo - 2, grid.first) : lo - 2,
                   grid.covers(grid.first, grid.last) ? std::max(hi + 2, grid.last) : hi + 2);
    Run run{Generation().load(), SmallBodyLimitsInUse(), std::chrono::steady_clock::now()};
    run.follows_runs = false;
    SmallBodyTrajectory::Node start;
    start.t = el.epoch_jd;
    TwoBodyState(el, start.x, start.x + 3);
    State x;
    std::copy(start.x, start.x + 6, x.begin());
    std::vector<SmallBodyTrajectory::Node> before, after;
    if (!Integrate(grid, x, start.t, lo, lo, hi, run, before)) return nullptr;
    std::copy(start.x, start.x + 6, x.begin());
    after.push_back(start);
    if (!Integrate(grid, x, start.t, hi, lo, hi, run, after)) return nullptr;
    auto path = std::make_shared<SmallBodyTrajectory>();
    path->nodes.reserve(before.size() + after.size());
    path->nodes.insert(path->nodes.end(), before.rbegin(), before.rend());
    path->nodes.insert(path->nodes.end(), after.begin(), after.end());
    return path;
}

bool SmallBodyPositionTT(const OrbitElements &el, double tt, double pos[3], double vel[3])
{
    Store &store = TheStore();
    std::shared_ptr<const SmallBodyTrajectory> traj;
    bool ask = false;
    double lo = tt, hi = tt;
    {
        std::lock_guard<std::mutex> lock(store.table);
        Entry &e = store.entryFor(el);
        if (e.refusal != SmallBodyRefusal::None) return false;
        traj = e.traj;
        if (traj && traj->at(tt, pos, vel)) return true;
        if (!e.pending && tt >= PRECISE_FIRST_TT && tt <= PRECISE_LAST_TT) {
            // Grow ten years beyond the instant asked, so that a run going
            // on does not ask again at once.
            e.pending = true;
            ask = true;
            lo = tt - 3652.5;
            hi = tt + 3652.5;
        }
    }
    if (ask) {
        TheQueue().post([el, lo, hi] {
            PathFor(el, lo, hi, true);
            std::lock_guard<std::mutex> lock(TheStore().table);
            TheStore().entryFor(el).pending = false;
        });
    }
    return false;
}

void PrepareSmallBody(const OrbitElements &el, double from_tt, double to_tt)
{
    {
        std::lock_guard<std::mutex> lock(TheStore().table);
        TheStore().entryFor(el).pending = true;
    }
    TheQueue().post([el, from_tt, to_tt] {
        PathFor(el, from_tt, to_tt, true);
        std::lock_guard<std::mutex> lock(TheStore().table);
        TheStore().entryFor(el).pending = false;
    });
}

bool WaitSmallBodiesIdle(int msecs) { return TheQueue().waitIdle(msecs); }

void CancelSmallBodies()
{
    Generation().fetch_add(1);
    if (QueueMade()) TheQueue().clear();
    Store &store = TheStore();
    std::lock_guard<std::mutex> lock(store.table);
    for (Entry &e : store.entries) {
        e.pending = false;
        e.refusal = SmallBodyRefusal::None;
    }
}

size_t SmallBodyStoredBytes()
{
    Store &store = TheStore();
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(store.table);
        for (const Entry &e : store.entries)
            if (e.traj) bytes += e.traj->nodes.capacity() * sizeof(SmallBodyTrajectory::Node);
    }
    std::lock_guard<std::mutex> build(store.build);
    return bytes + store.grid.bytes();
}

void ForgetSmallBodies()
{
    WaitSmallBodiesIdle(60000);
    Store &store = TheStore();
    std::lock_guard<std::mutex> build(store.build);
    std::lock_guard<std::mutex> lock(store.table);
    store.entries.clear();
    store.grid = PlanetGrid();
}
