// The one-dimensional minimiser the closest approaches are located with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/minimise.h"

namespace {

// Smooth, flat-bottomed, kinked and lopsided functions, each with its one
// minimum inside [lo, hi], from a start point below both ends (as the
// searches give it): the minimum is found to within the tolerance, f is
// never asked outside the interval, and it is asked far fewer times than
// plain bisection into quarter minutes would need.
TEST(BrentMinimum, FindsTheMinimumInsideTheIntervalWithFewValues)
{
    const double minute = 1.0 / 1440;
    const struct {
        const char *what;
        std::function<double(double)> f;
        double lo, hi, start, at;
    } cases[] = {
        {"parabola", [](double x) { return (x - 0.3) * (x - 0.3); }, 0, 1, 0.5, 0.3},
        {"distance squared of a pass", [](double x) { return 0.01 + 4 * (x - 2.7) * (x - 2.7); }, 2, 3, 2.5, 2.7},
        {"flat bottom", [](double x) { return std::pow(x - 1.25, 4); }, 1, 2, 1.5, 1.25},
        {"kink", [](double x) { return std::fabs(x - 0.71); }, 0, 1, 0.5, 0.71},
        {"lopsided", [](double x) { return x < 5.2 ? 3 * (5.2 - x) : (x - 5.2) * (x - 5.2); }, 5, 6, 5.5, 5.2},
        {"cosine", [](double x) { return std::cos(x); }, 2, 4, 3.5, M_PI},
        {"near the low end", [](double x) { return (x - 10.001) * (x - 10.001); }, 10, 11, 10.1, 10.001},
        {"near the high end", [](double x) { return (x - 10.999) * (x - 10.999); }, 10, 11, 10.9, 10.999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        bool outside = false;
        const auto f = [&](double x) {
            ++asked;
            outside |= x < c.lo || x > c.hi;
            return c.f(x);
        };
        const double tol = minute / 4;
        const double x = BrentMinimum(f, c.lo, c.hi, c.start, c.f(c.start), tol);
        EXPECT_NEAR(x, c.at, 2 * tol);
        EXPECT_FALSE(outside);
        EXPECT_LE(asked, 60);
    }
}

// A cap on the values asked ends the search there.
TEST(BrentMinimum, StopsAfterTheStepsItIsGiven)
{
    int asked = 0;
    const auto f = [&](double x) {
        ++asked;
        return std::fabs(x - 0.123456);
    };
    BrentMinimum(f, 0, 1, 0.5, f(0.5), 1e-15, 7);
    EXPECT_EQ(asked, 1 + 7);
}

}  // namespace
