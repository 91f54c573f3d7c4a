#include "core/smallbodies.h"

#include "core/ephemeris.h"
#include "core/orbit.h"
#include "core/state.h"

#include <boost/numeric/odeint.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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
// below 10⁻⁶ AU (Mercury's 2-day step) and far below for the others.
struct PlanetGrid {
    static constexpr double kStep[9] = {0, 2, 4, 4, 8, 32, 32, 64, 64};
    double first = 0, last = 0;
    std::vector<double> pv[9];  // six numbers per node

    bool covers(double lo, double hi) const { return lo >= first && hi <= last; }

    void build(double lo, double hi)
    {
        first = lo;
        last = hi;
        for (int k = 1; k <= 8; ++k) {
            const int n = static_cast<int>(std::ceil((hi - lo) / kStep[k])) + 2;
            pv[k].resize(6 * static_cast<size_t>(n));
            for (int j = 0; j < n; ++j) PerturberTT(k, lo + j * kStep[k], &pv[k][6 * j], &pv[k][6 * j + 3]);
        }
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

// Integrates from the state x at t0 to t1 (either way), appending every
// accepted step's state to out in the order reached.
void Integrate(const PlanetGrid &grid, State x, double t0, double t1, std::vector<SmallBodyTrajectory::Node> &out)
{
    if (t0 == t1) return;
    auto stepper = odeint::make_controlled(1e-11, 1e-11, odeint::runge_kutta_dopri5<State>());
    const Gravity rhs{grid};
    const double dt = t1 > t0 ? 0.5 : -0.5;
    odeint::integrate_adaptive(stepper, rhs, x, t0, t1, dt, [&](const State &s, double t) {
        if (t == t0) return;
        SmallBodyTrajectory::Node n;
        n.t = t;
        std::copy(s.begin(), s.end(), n.x);
        out.push_back(n);
    });
}

struct Entry {
    OrbitElements el;
    std::shared_ptr<const SmallBodyTrajectory> traj;
    bool pending = false;
};

// The stored trajectories and the planet table they share.
struct Store {
    std::mutex table;  // guards entries (held only to look up or publish)
    std::mutex build;  // one integration at a time
    std::vector<Entry> entries;
    std::shared_ptr<const PlanetGrid> grid;  // touched only under build

    Entry &entryFor(const OrbitElements &el)
    {
        for (Entry &e : entries)
            if (SameElements(e.el, el)) return e;
        entries.push_back(Entry{el, nullptr, false});
        return entries.back();
    }
};

Store &TheStore()
{
    static Store s;
    return s;
}

// The store's planet table, made to cover lo..hi first; the caller holds
// store.build. A table replaced by a wider one lives on for whoever still
// holds it.
std::shared_ptr<const PlanetGrid> GridCovering(Store &store, double lo, double hi)
{
    if (!store.grid || !store.grid->covers(lo - 1, hi + 1)) {
        auto grid = std::make_shared<PlanetGrid>();
        const double margin = 400;
        double glo = lo - margin, ghi = hi + margin;
        if (store.grid) {
            glo = std::min(glo, store.grid->first);
            ghi = std::max(ghi, store.grid->last);
        }
        grid->build(glo, ghi);
        store.grid = grid;
    }
    return store.grid;
}

// One background thread that runs the integrations asked for without
// waiting, one after another.
class Worker {
public:
    Worker() : thread_([this] { run(); }) {}
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
            jobs_.clear();
        }
        cv_.notify_all();
        thread_.join();
    }
    void post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_all();
    }
    bool waitIdle(int msecs)
    {
        std::unique_lock<std::mutex> lock(m_);
        return idle_.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return jobs_.empty() && !busy_; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

Worker &TheWorker()
{
    TheStore();  // made first, so it outlives the worker's last job
    static Worker w;
    return w;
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
    out.period_ratio = 2 * M_PI * a * std::sqrt(a) / kGauss / YEAR_DAYS;
    return true;
}

std::shared_ptr<const SmallBodyTrajectory> SmallBodyTrajectoryFor(const OrbitElements &el, double from_tt, double to_tt)
{
    if (!(el.a_au > 0) || !(el.e >= 0 && el.e < 1)) return nullptr;
    if (!(el.epoch_jd >= PRECISE_FIRST_TT && el.epoch_jd <= PRECISE_LAST_TT)) return nullptr;
    from_tt = std::max(std::min(from_tt, to_tt), PRECISE_FIRST_TT);
    to_tt = std::min(std::max(from_tt, to_tt), PRECISE_LAST_TT);
    Store &store = TheStore();
    std::lock_guard<std::mutex> build(store.build);
    std::shared_ptr<const SmallBodyTrajectory> old;
    {
        std::lock_guard<std::mutex> lock(store.table);
        old = store.entryFor(el).traj;
    }
    if (old && old->covers(from_tt) && old->covers(to_tt)) return old;

    // The whole span from the epoch, so that the trajectory stays one piece.
    const double lo = std::min({from_tt, el.epoch_jd, old ? old->nodes.front().t : el.epoch_jd});
    const double hi = std::max({to_tt, el.epoch_jd, old ? old->nodes.back().t : el.epoch_jd});
    const std::shared_ptr<const PlanetGrid> covering = GridCovering(store, lo, hi);
    const PlanetGrid &grid = *covering;

    auto traj = std::make_shared<SmallBodyTrajectory>();
    std::vector<SmallBodyTrajectory::Node> before, after;
    if (!old) {
        SmallBodyTrajectory::Node start;
        start.t = el.epoch_jd;
        TwoBodyState(el, start.x, start.x + 3);
        State x;
        std::copy(start.x, start.x + 6, x.begin());
        Integrate(grid, x, start.t, lo, before);
        after.push_back(start);
        Integrate(grid, x, start.t, hi, after);
    } else {
        const SmallBodyTrajectory::Node &f = old->nodes.front(), &b = old->nodes.back();
        State x;
        std::copy(f.x, f.x + 6, x.begin());
        Integrate(grid, x, f.t, lo, before);
        std::copy(b.x, b.x + 6, x.begin());
        Integrate(grid, x, b.t, hi, after);
    }
    traj->nodes.reserve(before.size() + after.size() + (old ? old->nodes.size() : 0));
    traj->nodes.insert(traj->nodes.end(), before.rbegin(), before.rend());
    if (old) traj->nodes.insert(traj->nodes.end(), old->nodes.begin(), old->nodes.end());
    traj->nodes.insert(traj->nodes.end(), after.begin(), after.end());
    {
        std::lock_guard<std::mutex> lock(store.table);
        store.entryFor(el).traj = traj;
    }
    return traj;
}

std::shared_ptr<const SmallBodyTrajectory> IntegratedSmallBodyPath(const OrbitElements &el, double from_tt,
                                                                   double to_tt)
{
    if (!(el.a_au > 0) || !(el.e >= 0 && el.e < 1)) return nullptr;
    if (!(el.epoch_jd >= PRECISE_FIRST_TT && el.epoch_jd <= PRECISE_LAST_TT)) return nullptr;
    from_tt = std::max(std::min(from_tt, to_tt), PRECISE_FIRST_TT);
    to_tt = std::min(std::max(from_tt, to_tt), PRECISE_LAST_TT);
    const double lo = std::min(from_tt, el.epoch_jd), hi = std::max(to_tt, el.epoch_jd);
    std::shared_ptr<const PlanetGrid> grid;
    {
        Store &store = TheStore();
        std::lock_guard<std::mutex> build(store.build);
        grid = GridCovering(store, lo, hi);
    }
    SmallBodyTrajectory::Node start;
    start.t = el.epoch_jd;
    TwoBodyState(el, start.x, start.x + 3);
    State x;
    std::copy(start.x, start.x + 6, x.begin());
    std::vector<SmallBodyTrajectory::Node> before, after;
    Integrate(*grid, x, start.t, lo, before);
    after.push_back(start);
    Integrate(*grid, x, start.t, hi, after);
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
        TheWorker().post([el, lo, hi] {
            SmallBodyTrajectoryFor(el, lo, hi);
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
    TheWorker().post([el, from_tt, to_tt] {
        SmallBodyTrajectoryFor(el, from_tt, to_tt);
        std::lock_guard<std::mutex> lock(TheStore().table);
        TheStore().entryFor(el).pending = false;
    });
}

bool WaitSmallBodiesIdle(int msecs) { return TheWorker().waitIdle(msecs); }

void ForgetSmallBodies()
{
    WaitSmallBodiesIdle(60000);
    Store &store = TheStore();
    std::lock_guard<std::mutex> build(store.build);
    std::lock_guard<std::mutex> lock(store.table);
    store.entries.clear();
    store.grid.reset();
}
