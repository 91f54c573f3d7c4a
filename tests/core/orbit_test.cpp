// Kepler's equation, positions from elements, latitude/longitude, Acos.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/orbit.h"
#include "core/state.h"
#include "testutil.h"

namespace {

// kDeg turns degrees into radians for the residual below.
const double kPi = 4 * std::atan(1.0);
const double kDeg = kPi / 180;

// Kepler residual E − e·sin E − M in radians (E, M in degrees).
double KeplerResidual(double E, double e, double M) { return E * kDeg - e * std::sin(E * kDeg) - M * kDeg; }

// For eccentricities up to 0.97 and mean anomalies around the whole circle, the returned eccentric
// anomaly (in degrees) must satisfy Kepler's equation within 1e-12 radians. It must also lie
// between 0 and 360.
TEST(M2E_set, SolvesKeplersEquation)
{
    for (double e : {0.0, 0.0068, 0.0167, 0.2056, 0.5, 0.9, 0.97}) {
        for (double M0 : {0.0, 0.5, 45.0, 179.9, 180.0, 180.0001, 200.0, 270.0, 359.5}) {
            double M = M0;
            const double E = M2E_set(M, e);
            EXPECT_EQ(M, M0) << "a non-negative M is left alone";
            EXPECT_NEAR(KeplerResidual(E, e, M0), 0, 1e-12) << "e " << e << " M " << M0;
            EXPECT_GE(E, 0);
            EXPECT_LE(E, 360);
        }
    }
}

// With e = 0 the equation reduces to E = M, so the solution is the mean anomaly itself.
TEST(M2E_set, CircularOrbitReturnsM)
{
    for (double M0 = 0; M0 < 360; M0 += 12.5) {
        double M = M0;
        EXPECT_NEAR(M2E_set(M, 0), M0, 1e-12);
    }
}

// M is passed by reference: 360 is added to a negative M and the caller sees the result. Because
// this happens only once, -400 becomes -40 and stays negative.
TEST(M2E_set, NegativeMeanAnomalyIsFixedInTheCallersVariable)
{
    double M = -30;
    const double E = M2E_set(M, 0.2);
    EXPECT_EQ(M, 330);
    EXPECT_NEAR(KeplerResidual(E, 0.2, 330), 0, 1e-12);
    EXPECT_GT(E, 180);  // the root of 330, reached from the start at 270

    // Only one 360 is added.
    double below = -400;
    M2E_set(below, 0.1);
    EXPECT_EQ(below, -40);
}

// Near E = 180, sin E is about -(E − 180) in radians, so E − e sin E is about 180 + (1 + e)(E −
// 180). Setting that equal to M = 180.0001 gives E = 180 + 0.0001/(1 + e), for example about
// 180.0000909 when e = 0.1.
TEST(M2E_set, SymmetricAboutTheStartValueBoundary)
{
    // M = 180 starts at 90 and 180.0001 at 270; both land on the root at 180.
    for (double e : {0.1, 0.9}) {
        double at = 180, past = 180.0001;
        EXPECT_NEAR(M2E_set(at, e), 180, 1e-9);
        EXPECT_NEAR(M2E_set(past, e), 180 + 0.0001 / (1 + e), 1e-7);
    }
}

// Every planet of the constants and a tilted, retrograde, eccentric orbit
// that exercises every rotation's sign, against the textbook position.
TEST(OrbitSet, MatchesTheTextbookPosition)
{
    // ResetState comes first and FillPlanetConstants then fills BodyTable, so the planet slots
    // hold the constants.
    ResetState();
    FillPlanetConstants();
    const BodyTableT &b = BodyTable;
    struct Orbit {
        std::string name;
        double i, node, w, e, a;
    };
    std::vector<Orbit> orbits;
    // Slots 1 to 8 are the eight planets read back from BodyTable.
    for (int k = 1; k <= 8; ++k)
        orbits.push_back({"body " + std::to_string(k), b.inclination_deg[k], b.node_deg[k], b.peri_arg_deg[k],
                          b.eccentricity[k], b.semi_major_au[k]});
    // An inclination above 90 degrees makes this orbit retrograde.
    orbits.push_back({"steep", 142.5, 300.2, 63.7, 0.83, 2.7});
    for (const Orbit &o : orbits) {
        for (double E : {0.0, 10.0, 37.0, 90.0, 123.0, 180.0, 251.3, 300.0, 359.0}) {
            double x, y, z, want[3];
            OrbitSet(o.i, o.node, o.w, o.e, o.a, E, x, y, z);
            TextbookPosition(o.i, o.node, o.w, o.e, o.a, E, want);
            EXPECT_NEAR(x, want[0], 1e-12) << o.name << " E " << E;
            EXPECT_NEAR(y, want[1], 1e-12) << o.name << " E " << E;
            EXPECT_NEAR(z, want[2], 1e-12) << o.name << " E " << E;
        }
    }
}

// With every angle zero, e = 0 and a = 1, the position at E = 0 lies on +z and the position at E =
// 90 on +x.
TEST(OrbitSet, UnitCircleAxes)
{
    double x, y, z;
    OrbitSet(0, 0, 0, 0, 1, 0, x, y, z);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_NEAR(z, 1, 1e-15);
    OrbitSet(0, 0, 0, 0, 1, 90, x, y, z);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_NEAR(z, 0, 1e-15);
}

// At E = 0 the distance is a(1 − e), which slot 3's constants put at 0.9833 AU.
TEST(OrbitSet, EarthAtPerihelion)
{
    ResetState();
    FillPlanetConstants();
    const BodyTableT &b = BodyTable;
    double x, y, z;
    OrbitSet(b.inclination_deg[3], b.node_deg[3], b.peri_arg_deg[3], b.eccentricity[3], b.semi_major_au[3], 0, x, y, z);
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 0.9833, 1e-12);
}

struct LatLonCase {
    double x, y, z, lat, lon;
};

// The longitude is atan2(x, z) in degrees and the latitude comes from y over the distance in the
// x–z plane. For example, (3, -4, 0) gives atan2(-4, 3) = -53.13 degrees latitude at longitude 90,
// and the origin gives 0, 0.
TEST(LAT_LON_3D, Cases)
{
    const LatLonCase cases[] = {
        {0, 0, -1, 0, 180},  // −z axis is 180, not −180
        {-1, 0, 0, 0, -90}, {1, 0, 0, 0, 90},     {0, 0, 1, 0, 0},  {0, 5, 0, 90, 0},
        {0, -2, 0, -90, 0}, {0, 0, 0, 0, 0},      {1, 0, 1, 0, 45}, {1, 0, -1, 0, 135},
        {-1, 0, 1, 0, -45}, {-1, 0, -1, 0, -135}, {0, 1, 1, 45, 0}, {3, -4, 0, -53.13010235415598, 90},
    };
    for (const LatLonCase &c : cases) {
        double lat = -999, lon = -999;
        LAT_LON_3D(c.x, c.y, c.z, lat, lon);
        EXPECT_NEAR(lat, c.lat, 1e-12) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(lon, c.lon, 1e-12) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(LAT_LON_3D, AgreesWithAtan2AllAround)
{
    for (double a = -179; a <= 180; a += 7) {
        for (double h : {-0.7, 0.0, 0.3}) {
            const double x = 2 * std::sin(a * kDeg), z = 2 * std::cos(a * kDeg);
            double lat, lon;
            LAT_LON_3D(x, h, z, lat, lon);
            EXPECT_NEAR(lon, std::atan2(x, z) / kDeg, 1e-10) << a;
            EXPECT_NEAR(lat, std::atan2(h, 2.0) / kDeg, 1e-10) << a;
        }
    }
}

// Arguments just past ±1, or far past, are held at the ends, giving 0 or π instead of NaN.
TEST(Acos, Cases)
{
    const struct {
        double x, want;
    } cases[] = {
        {1.0000000001, 0}, {1, 0}, {7, 0}, {-1, kPi}, {-1.5, kPi}, {0, kPi / 2}, {0.5, kPi / 3}, {-0.5, 2 * kPi / 3},
    };
    for (const auto &c : cases) EXPECT_NEAR(Acos(c.x), c.want, 1e-15) << c.x;
    // Inside (-1, 1) the result must match std::acos.
    for (double x = -0.999; x < 1; x += 0.0371) EXPECT_NEAR(Acos(x), std::acos(x), 1e-12) << x;
}

}  // namespace

// The step loop may stop at a fixed point; the result must be exactly that of
// thirty plain steps.
TEST(M2E_set, SameBitsAsThirtyPlainSteps)
{
    // The start value is 90 for M between 0 and 180 and 270 otherwise, after 360 is added to a
    // negative M. Each of the thirty steps is the Newton step E − (E − e sin E − M)/(1 − e cos E),
    // with the signs flipped.
    const double pi = 4 * std::atan(1.0);
    auto thirtySteps = [pi](double M, double e) {
        if (M < 0) M += 360;
        double E = (M >= 0 && M <= 180) ? 90 : 270;
        for (int n = 0; n < 30; ++n) {
            const double Er = E * pi / 180;
            const double Mr = M * pi / 180;
            E = (Er - (Mr - Er + e * std::sin(Er)) / (e * std::cos(Er) - 1)) * 180 / pi;
        }
        return E;
    };
    const double eccentricities[] = {0, 0.0068, 0.0167, 0.2056, 0.5, 0.9, 0.99, 0.999999};
    for (double e : eccentricities) {
        // Steps of 0.37 starting from -359.9 cover negative and positive M on many distinct
        // values.
        for (double M = -359.9; M < 360; M += 0.37) {
            double m = M;
            const double expected = thirtySteps(M, e);
            const double got = M2E_set(m, e);
            // Where the plain steps end in NaN, M2E_set must end in NaN too. Otherwise the two
            // results must be equal to the last bit.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << M << " " << e;
            } else {
                ASSERT_EQ(got, expected) << "M=" << M << " e=" << e;
            }
        }
    }
}
