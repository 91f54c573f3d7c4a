// The planet constants, their derived columns and the mean-anomaly rule.
#include <gtest/gtest.h>

#include "core/state.h"

namespace {

class PlanetConstantsTest : public ::testing::Test {
protected:
    // Resetting before filling gives each test the same table, whatever an earlier test wrote into
    // it.
    void SetUp() override
    {
        ResetState();
        FillPlanetConstants();
    }
};

TEST_F(PlanetConstantsTest, DerivedColumns)
{
    // Expected argument of perihelion for bodies 1 to 8, in degrees; index 0 is not checked.
    const double omega[9] = {0, 29.154, 54.913, 288.124, 286.580, 273.869, 339.479, 99.000, 276.342};
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(BodyTable.peri_arg_deg[k], omega[k], 5e-4) << k;
    // Period ratios are taken relative to body 3, which is exactly 1; body 0 has none.
    EXPECT_EQ(BodyTable.period_ratio[3], 1.0);
    EXPECT_EQ(BodyTable.period_ratio[0], 0.0);
    EXPECT_NEAR(BodyTable.period_ratio[4], 1.880815, 5e-7);
    EXPECT_NEAR(BodyTable.semi_minor_au[4], 1.517039, 5e-7);
    EXPECT_NEAR(BodyTable.focus_offset_au[4], 0.142314, 5e-7);
    EXPECT_DOUBLE_EQ(BodyTable.mass_kg[0], 1.9891e30);
    // User slots keep no physical data; only their markers are set.
    for (int k = 9; k <= 11; ++k) {
        EXPECT_EQ(BodyTable.diameter_km[k], 0);
        EXPECT_EQ(BodyTable.marker_radius_px[k], 1);
        EXPECT_EQ(BodyTable.color_index[k], 12);
    }
}

TEST_F(PlanetConstantsTest, MeanAnomalyKeepsItsSign)
{
    // Mean motion of body 4 in degrees per day, so 370 / perDay days is 370 degrees of travel.
    const double perDay = 360 / (YEAR_DAYS * BodyTable.period_ratio[4]);
    BodyTable.mean_anomaly_epoch_deg[4] = -10;
    EXPECT_NEAR(MeanAnomalyAt(4, PLANET_EPOCH_JD), -10, 1e-9);  // not wrapped to 350
    BodyTable.mean_anomaly_epoch_deg[4] = 0;
    EXPECT_NEAR(MeanAnomalyAt(4, PLANET_EPOCH_JD + 370 / perDay), 10, 1e-6);
    // 370 degrees before the epoch gives -10, not 350: the reduction keeps the sign of its input.
    EXPECT_NEAR(MeanAnomalyAt(4, PLANET_EPOCH_JD - 370 / perDay), -10, 1e-6);
    EXPECT_EQ(ReduceTrunc360(-10), -10);
    EXPECT_EQ(ReduceTrunc360(725), 5);
    EXPECT_EQ(ReduceTrunc360(-725), -5);

    // A user slot counts from its own epoch.
    BodyTable.period_ratio[9] = 2;
    // Slot 9 keeps its epoch at user_epoch_jd[1], because user slots are indexed from 8.
    BodyTable.user_epoch_jd[1] = 2460000.5;
    BodyTable.mean_anomaly_epoch_deg[9] = 100;
    EXPECT_NEAR(MeanAnomalyAt(9, 2460000.5), 100, 1e-9);
}

}  // namespace
