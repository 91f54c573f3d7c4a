// Name labels kept inside a picture and apart.
#include <gtest/gtest.h>

#include "core/labels.h"

namespace {

constexpr double W = 237, H = 237;

bool Inside(const LabelBox &b) { return b.left >= 0 && b.top >= 0 && b.right() <= W && b.bottom() <= H; }

void ExpectApart(const std::vector<LabelBox> &v, const std::vector<LabelBox> &fixed = {})
{
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_TRUE(Inside(v[i])) << i;
        for (size_t j = i + 1; j < v.size(); ++j) EXPECT_FALSE(v[i].overlaps(v[j])) << i << " " << j;
        for (const LabelBox &f : fixed) EXPECT_FALSE(v[i].overlaps(f)) << i;
    }
}

TEST(Labels, LabelsThatFitStayExactlyWhereTheyAre)
{
    std::vector<LabelBox> v = {{10.5, 20.25, 30, 12}, {100, 100, 40, 12}, {0, 0, 20, 12}, {W - 30, H - 12, 30, 12}};
    const std::vector<LabelBox> before = v;
    FitLabels(v, {}, W, H);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].left, before[i].left);
        EXPECT_EQ(v[i].top, before[i].top);
    }
}

TEST(Labels, LabelLeavingThePictureIsMovedInside)
{
    struct Case {
        LabelBox in;
        double left, top;
    } cases[] = {
        {{230, 50, 30, 12}, W - 30, 50},  // past the right edge
        {{-8, 50, 30, 12}, 0, 50},        // past the left edge
        {{50, -5, 30, 12}, 50, 0},        // above the top
        {{50, 232, 30, 12}, 50, H - 12},  // below the bottom
        {{300, 300, 30, 12}, W - 30, H - 12},
    };
    for (const Case &c : cases) {
        std::vector<LabelBox> v = {c.in};
        FitLabels(v, {}, W, H);
        EXPECT_EQ(v[0].left, c.left);
        EXPECT_EQ(v[0].top, c.top);
    }
}

TEST(Labels, OverlappingLabelIsOffsetAndTheFirstKeepsItsPlace)
{
    std::vector<LabelBox> v = {{100, 100, 30, 12}, {105, 104, 30, 12}};
    FitLabels(v, {}, W, H);
    EXPECT_EQ(v[0].left, 100);
    EXPECT_EQ(v[0].top, 100);
    ExpectApart(v);
    EXPECT_LT(std::abs(v[1].top - 104) + std::abs(v[1].left - 105), 3 * 13 + 40) << "offset nearby";
}

TEST(Labels, CrowdedLabelsAndFixedMarksEndApartAndInside)
{
    // Eleven names wanting the same place near the right edge, and a fixed
    // mark (a compass letter) beside them.
    std::vector<LabelBox> v(11, LabelBox{215, 110, 36, 12});
    const std::vector<LabelBox> fixed = {{200, 96, 12, 13}};
    FitLabels(v, fixed, W, H);
    ExpectApart(v, fixed);

    // A label bigger than the picture ends at its top-left corner.
    std::vector<LabelBox> big = {{50, 50, 300, 300}};
    FitLabels(big, {}, W, H);
    EXPECT_EQ(big[0].left, 0);
    EXPECT_EQ(big[0].top, 0);
}

}  // namespace
