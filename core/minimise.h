// The least value of a function of one variable on an interval, by Brent's
// method: parabolic steps through the three best points so far, and
// golden-section steps where those do not help. The closest approaches of
// the run's forecast and of the finder are located in time with it, and the
// least distance of two orbits along each anomaly.
#pragma once

#include <cmath>

// The x in [lo, hi] where f is least, for f with one minimum there,
// starting from x inside with fx = f(x) (a point below the ends serves best:
// the one found by sampling). Stops when the minimum is located to within
// tol, or after max_steps further values of f.
template <class F>
double BrentMinimum(const F &f, double lo, double hi, double x, double fx, double tol, int max_steps = 200)
{
    const double golden = 0.3819660112501051;  // (3 − √5) / 2
    double a = lo, b = hi;
    double w = x, v = x, fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int step = 0; step < max_steps; ++step) {
        const double xm = 0.5 * (a + b);
        const double tol2 = 2 * tol;
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) break;
        bool golden_step = true;
        if (std::fabs(e) > tol) {
            // A parabola through x, w and v.
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const double e_before = e;
            e = d;
            if (std::fabs(p) < std::fabs(0.5 * q * e_before) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) d = xm > x ? tol : -tol;
                golden_step = false;
            }
        }
        if (golden_step) {
            e = x >= xm ? a - x : b - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : x + (d > 0 ? tol : -tol);
        const double fu = f(u);
        if (fu <= fx) {
            if (u >= x)
                a = x;
            else
                b = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return x;
}
