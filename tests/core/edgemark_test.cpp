// The mark of a body outside a picture: on the inset edge, on the line from
// the centre toward the body.
#include <gtest/gtest.h>

#include "core/edgemark.h"

#include <cmath>

namespace {

TEST(EdgeMark, LiesOnTheInsetEdgeTowardTheBody)
{
    struct Case {
        double px, py;  // the body, pixels
        double x, y;    // the mark's tip
    };
    // A 501 × 501 picture with its centre at 250, marks 3 pixels inside.
    const Case cases[] = {
        {5658, 250, 497, 250},     // far right: straight to the right edge
        {250, -900, 250, 3},       // above
        {-250, 750, 3, 497},       // the lower left corner, diagonally
        {1250, 500, 497, 311.75},  // right edge, below the middle by a quarter of the run
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        const auto m = EdgeMarkFor(501, 501, 250, 250, c.px, c.py, 3);
        ASSERT_TRUE(m.has_value());
        EXPECT_NEAR(m->x, c.x, 1e-9);
        EXPECT_NEAR(m->y, c.y, 1e-9);
        EXPECT_NEAR(m->angle, std::atan2(c.py - 250, c.px - 250), 1e-12);
    }
    // On the picture (its last pixel included) or no point at all: no mark.
    EXPECT_FALSE(EdgeMarkFor(501, 501, 250, 250, 500, 0, 3));
    EXPECT_FALSE(EdgeMarkFor(501, 501, 250, 250, NAN, 10, 3));
    EXPECT_TRUE(EdgeMarkFor(501, 501, 250, 250, 501, 0, 3));
}

}  // namespace
