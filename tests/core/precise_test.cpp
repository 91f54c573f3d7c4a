// The precise ephemeris against independent ephemerides: the planets over
// 1000–3000, the small bodies pulled by the planets, the forecast's figures
// for Halley's 2061 approach and Earth–Mars 2003, Encke's 2023 perihelion.
// Reference files: tests/fixtures/planets-ecliptic-j2000-1000-3000.csv and
// small-bodies-perturbed.csv (J2000 ecliptic, X equinox, Z pole; the
// program's (x, y, z) is their (Y, Z, X)).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/calendar.h"
#include "core/deltat.h"
#include "core/ephemeris.h"
#include "core/forecast.h"
#include "core/orbit.h"
#include "core/planettable.h"
#include "core/planettheory.h"
#include "core/position.h"
#include "core/skydate.h"
#include "core/smallbodies.h"
#include "core/stars.h"
#include "core/state.h"
#include "testutil.h"

namespace {

struct Row {
    double jd_ut, jd_tt;
    std::string body;
    int id;
    double p[3];  // program frame
};

std::vector<Row> ReadFixture(const char *name, bool planets)
{
    std::vector<Row> rows;
    QFile f(QStringLiteral(PLAVORIA_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) return rows;
    f.readLine();
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(u',');
        Row r{};
        r.jd_ut = c[0].toDouble();
        const int x = planets ? 5 : 2;
        if (planets) {
            r.jd_tt = c[2].toDouble();
            r.id = c[3].toInt();
        }
        r.body = c[planets ? 4 : 1].toStdString();
        // Reference (X, Y, Z) to the program's (x, y, z) = (Y, Z, X).
        r.p[0] = c[x + 1].toDouble();
        r.p[1] = c[x + 2].toDouble();
        r.p[2] = c[x].toDouble();
        rows.push_back(r);
    }
    return rows;
}

double AngleArcsec(const double a[3], const double b[3])
{
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), dot) * 180 / M_PI * 3600;
}

double Norm(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The shipped catalogue's elements (data/ast_com.csv), from which the
// reference trajectories were integrated.
struct Body {
    const char *name;
    double epoch, e, i, peri, node, a, period_years, M;
};
const Body kHalley{"1P/Halley",       2449400.5,        0.967142908462304, 162.262690579161, 111.3324851045177,
                   58.42008097656843, 17.8341442925535, 75.3158906863411,  38.3842644764366};
const Body kEncke{"2P/Encke",        2457296.5,         0.8483394575302023, 11.78141839678284, 186.5472789415125,
                  334.5677847501931, 2.215141139947877, 3.29693440558782,   202.74009803038277};
const Body kEros{"433 Eros",        2459800.5,       0.2227328427416296, 10.82795835269297, 178.9325148860407,
                 304.2910556026917, 1.4581505451557, 1.76080697174514,   358.8212586092838};

void PutInSlot(int k, const Body &b)
{
    BodyTable.semi_major_au[k] = b.a;
    BodyTable.eccentricity[k] = b.e;
    BodyTable.inclination_deg[k] = b.i;
    BodyTable.node_deg[k] = b.node;
    BodyTable.peri_arg_deg[k] = b.peri;
    BodyTable.mean_anomaly_epoch_deg[k] = b.M;
    BodyTable.user_epoch_jd[k - 8] = b.epoch;
    BodyTable.period_years[k] = b.period_years;
    BodyTable.period_ratio[k] = b.period_years / BodyTable.period_years[3];
}

class Precise : public ::testing::Test {
protected:
    void SetUp() override { PrepareModel(); }
};

TEST_F(Precise, PlanetsWithinFourArcminutesOver1000To3000)
{
    const std::vector<Row> rows = ReadFixture("planets-ecliptic-j2000-1000-3000.csv", true);
    ASSERT_EQ(rows.size(), 808u);
    double worst[9] = {};
    for (const Row &r : rows) {
        double p[3];
        BodyPositionAt(Ephemeris::Precise, r.id, r.jd_ut, p);
        const double angle = AngleArcsec(p, r.p);
        const double d[3] = {p[0] - r.p[0], p[1] - r.p[1], p[2] - r.p[2]};
        worst[r.id] = std::max(worst[r.id], angle);
        EXPECT_LE(angle, 240) << r.body << " at JD " << r.jd_ut;
        EXPECT_LE(Norm(d), 1.2e-3 * Norm(r.p)) << r.body << " at JD " << r.jd_ut;
    }
    for (int k = 1; k <= 8; ++k) RecordProperty("worst_arcsec_" + std::to_string(k), std::to_string(worst[k]));
}

// The searches read the planets from fitted pieces: every planet within
// 10⁻⁸ AU of the theory at instants spread over the years, at the ends of
// pieces and blocks, and at the very ends of the years (where a piece is
// fitted to theory values just beyond them); nothing outside the years.
// A block built afresh gives the same numbers as one kept from before.
TEST(PlanetTable, WithinAHundredMillionthOfAnAuOfTheTheory)
{
    std::vector<double> instants = {PRECISE_FIRST_TT,  PRECISE_FIRST_TT + 0.3, PRECISE_FIRST_TT + 700.7,
                                    PRECISE_LAST_TT,   PRECISE_LAST_TT - 0.3,  PRECISE_LAST_TT - 700.7,
                                    J2000_JD,          J2000_JD + 1024,        J2000_JD - 512.0001,
                                    J2000_JD + 15.9999};
    for (int n = 0; n < 60; ++n) instants.push_back(PRECISE_FIRST_TT + 0.37 + n * 12174.2871);
    ForgetPlanetTable();
    for (int k = 1; k <= 8; ++k) {
        PlanetTableReader table(k);
        double worst = 0;
        for (double tt : instants) {
            double fitted[3], theory[3];
            ASSERT_TRUE(table.at(tt, fitted)) << k << " at " << tt;
            ASSERT_TRUE(PrecisePlanetTT(k, tt, theory));
            const double d[3] = {fitted[0] - theory[0], fitted[1] - theory[1], fitted[2] - theory[2]};
            worst = std::max(worst, Norm(d));
            EXPECT_LE(Norm(d), 1e-8) << "planet " << k << " at TT " << tt;
        }
        RecordProperty("worst_au_" + std::to_string(k), QString::number(worst, 'g', 3).toStdString());
        double p[3];
        EXPECT_FALSE(table.at(PRECISE_FIRST_TT - 1e-6, p)) << k;
        EXPECT_FALSE(table.at(PRECISE_LAST_TT + 1e-6, p)) << k;
    }
    EXPECT_GT(PlanetTableBytes(), 0u);
    for (int k : {1, 3, 8}) {
        double kept[3], afresh[3];
        PlanetTableReader(k).at(J2000_JD + 9000.25, kept);
        ForgetPlanetTable();
        PlanetTableReader(k).at(J2000_JD + 9000.25, afresh);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(kept[r], afresh[r]) << k;
    }
}

// Searches on several threads fit and read the same blocks at once: each
// reads what one reader alone reads.
TEST(PlanetTable, ThreadsReadingAtOnceReadWhatOneReaderReads)
{
    std::vector<double> instants;
    for (int n = 0; n < 300; ++n) instants.push_back(J2000_JD + 30000 + n * 17.3);
    ForgetPlanetTable();
    std::vector<double> seen[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            PlanetTableReader earth(3), mercury(1);
            for (double tt : instants) {
                double p[3], q[3];
                earth.at(tt, p);
                mercury.at(tt, q);
                seen[i].insert(seen[i].end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
            }
        });
    for (std::thread &t : threads) t.join();
    ForgetPlanetTable();
    PlanetTableReader earth(3), mercury(1);
    std::vector<double> alone;
    for (double tt : instants) {
        double p[3], q[3];
        earth.at(tt, p);
        mercury.at(tt, q);
        alone.insert(alone.end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
    }
    EXPECT_EQ(seen[0], alone);
    EXPECT_EQ(seen[1], alone);
}

// The Earth's pieces read from the file the build writes are the pieces the
// table fits, to the last bit. A file that is cut short, of another format
// or with a changed number is not read where it is wrong: the table fits
// those blocks instead and reads the same numbers.
TEST(PlanetTable, PiecesFromTheBuildsFileAreThePiecesFitted)
{
    const std::string built = PLAVORIA_WORKDIR "/earth-pieces.bin";
    QFile file(QString::fromStdString(built));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << built;
    const QByteArray bytes = file.readAll();
    std::vector<double> instants = {PRECISE_FIRST_TT, PRECISE_FIRST_TT + 31.9, PRECISE_LAST_TT, J2000_JD};
    for (int n = 0; n < 40; ++n) instants.push_back(PRECISE_FIRST_TT + 5.13 + n * 18262.1);
    std::set<long> blocks;
    for (double tt : instants) blocks.insert(static_cast<long>(std::floor((tt - J2000_JD) / 1024)));
    const auto read = [&] {
        PlanetTableReader earth(3);
        std::vector<double> out;
        for (double tt : instants) {
            double p[3];
            EXPECT_TRUE(earth.at(tt, p));
            out.insert(out.end(), p, p + 3);
        }
        return out;
    };
    SetPlanetPiecesFile(std::string());
    const std::vector<double> fitted = read();
    SetPlanetPiecesFile(built);
    long before = PlanetBlocksFromFile();
    EXPECT_EQ(read(), fitted);
    EXPECT_EQ(PlanetBlocksFromFile() - before, static_cast<long>(blocks.size()));

    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("earth-pieces.bin"));
    const struct {
        const char *what;
        std::function<void(QByteArray &)> change;
        long read;  // blocks still read from the file
    } cases[] = {
        {"cut short", [](QByteArray &b) { b.chop(8); }, 0},
        {"another format", [](QByteArray &b) { b[8] = static_cast<char>(b[8] + 1); }, 0},
        {"a number of the first block changed", [](QByteArray &b) { b[200] = static_cast<char>(b[200] ^ 0x10); },
         static_cast<long>(blocks.size()) - 1},
    };
    for (const auto &c : cases) {
        QByteArray b = bytes;
        c.change(b);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(b), b.size());
        out.close();
        SetPlanetPiecesFile(damaged.toStdString());
        before = PlanetBlocksFromFile();
        EXPECT_EQ(read(), fitted) << c.what;
        EXPECT_EQ(PlanetBlocksFromFile() - before, c.read) << c.what;
    }
    SetPlanetPiecesFile(built);
}

TEST(DeltaT, MatchesTheReferencesTerrestrialTime)
{
    // The reference's TT instants come from its own ΔT model; ours must
    // agree within a minute over the whole span (a minute moves Mercury 10″).
    for (const Row &r : ReadFixture("planets-ecliptic-j2000-1000-3000.csv", true))
        EXPECT_NEAR((TerrestrialJd(r.jd_ut) - r.jd_tt) * 86400, 0, 60) << "JD " << r.jd_ut;
}

TEST_F(Precise, OutsideItsYearsTheElementsAnswer)
{
    PutInSlot(9, kEros);
    for (double jd : {GD2JD2(900, 6, 1, 0, 0, 0, 1), GD2JD2(3100, 1, 1, 0, 0, 0, 1)}) {
        for (int k : {1, 3, 6, 9}) {
            double p[3], e[3];
            BodyPositionAt(Ephemeris::Precise, k, jd, p);
            PositionAt(ElementsOf(k), jd, e);
            EXPECT_EQ(p[0], e[0]) << k;
            EXPECT_EQ(p[1], e[1]) << k;
            EXPECT_EQ(p[2], e[2]) << k;
        }
    }
    EXPECT_FALSE(PreciseCovers(GD2JD2(999, 12, 1, 0, 0, 0, 1)));
    EXPECT_TRUE(PreciseCovers(GD2JD2(1001, 1, 1, 0, 0, 0, 1)));
}

TEST_F(Precise, SmallBodiesFollowTheReferenceIntegration)
{
    // Both sides leave out outgassing, but take the planets' masses and the
    // Earth (with or without the Moon) a little differently; the paths part
    // slowly, most for Encke with its many close passes. Encke's 2.5·10⁻³ AU
    // by 2100 are some three hours along its path near perihelion, Halley's
    // 10⁻³ AU at its 2061 perihelion under an hour: far inside a day.
    const std::vector<Row> rows = ReadFixture("small-bodies-perturbed.csv", false);
    ASSERT_FALSE(rows.empty());
    const std::map<std::string, std::pair<Body, double>> bodies{
        {"1P/Halley", {kHalley, 2e-3}}, {"2P/Encke", {kEncke, 4e-3}}, {"433 Eros", {kEros, 1e-4}}};
    for (const auto &[name, body] : bodies) {
        PutInSlot(9, body.first);
        const OrbitElements el = ElementsOf(9);
        const auto traj =
            SmallBodyTrajectoryFor(el, TerrestrialJd(rows.front().jd_ut) - 1, TerrestrialJd(rows.back().jd_ut) + 1);
        ASSERT_TRUE(traj);
        double worst = 0;
        for (const Row &r : rows) {
            if (r.body != name) continue;
            double p[3];
            ASSERT_TRUE(traj->at(TerrestrialJd(r.jd_ut), p));
            const double d[3] = {p[0] - r.p[0], p[1] - r.p[1], p[2] - r.p[2]};
            worst = std::max(worst, Norm(d));
        }
        EXPECT_LE(worst, body.second) << name;
        RecordProperty("worst_au_" + name, std::to_string(worst));
    }
}

TEST_F(Precise, EnckesPerihelionOf2023)
{
    PutInSlot(9, kEncke);
    const double guess = GD2JD2(2023, 10, 22, 12, 38, 0, 0);
    ApproachForecast f = PreciseForecast(9, ElementsOf(9), 0, OrbitElements{}, guess - 60, 0.3);
    ASSERT_TRUE(f.has_next);
    EXPECT_NEAR(f.next.jd, guess, 1.0);
    // The elements alone put it nine days early.
    ApproachForecast two_body = ForecastApproaches(ElementsOf(9), OrbitElements{}, guess - 60, 0.3);
    ASSERT_TRUE(two_body.has_next);
    EXPECT_GT(std::fabs(two_body.next.jd - guess), 5.0);
}

TEST_F(Precise, ForecastsMeetThePublishedFigures)
{
    // Halley: the closest approach to the Earth within 100 years from 2026,
    // 2061-07-29 12:02 UT at 0.4774 AU. Earth–Mars 2003: 09:51 UT at 0.37271 AU.
    PutInSlot(9, kHalley);
    const int16_t halley[3] = {0, 3, 9};
    ApproachForecast h;
    ASSERT_TRUE(ForecastFor(ForecastRequestFor(2, halley, GD2JD2(2026, 1, 1, 0, 0, 0, 0), Ephemeris::Precise), h));
    ASSERT_TRUE(h.has_closest);
    EXPECT_NEAR(h.closest.jd, GD2JD2(2061, 7, 29, 12, 2, 0, 0), 1.0);
    EXPECT_NEAR(h.closest.distance_au, 0.4774, 0.004774);

    const int16_t earth_mars[3] = {0, 3, 4};
    ApproachForecast m;
    ASSERT_TRUE(ForecastFor(ForecastRequestFor(2, earth_mars, GD2JD2(2003, 8, 1, 0, 0, 0, 1), Ephemeris::Precise), m));
    ASSERT_TRUE(m.has_next);
    EXPECT_NEAR(m.next.jd, GD2JD2(2003, 8, 27, 9, 51, 0, 0), 1.0 / 24);
    EXPECT_NEAR(m.next.distance_au, 0.37271, 0.0001);
}

// The searches locate their minima on the fitted pieces, but the distance
// they name is the theory's own at that instant, to the last bit: the
// pieces differ from it by up to 1e-8 AU, a kilometre and more.
TEST_F(Precise, ASearchNamesTheTheorysDistance)
{
    const struct {
        int a, b;
    } pairs[] = {{3, 4}, {1, 2}, {5, 6}};
    for (const auto &p : pairs) {
        SCOPED_TRACE(testing::Message() << p.a << "-" << p.b);
        const std::vector<Approach> found =
            PreciseApproachesBetween({p.a, ElementsOf(p.a), nullptr}, {p.b, ElementsOf(p.b), nullptr},
                                     GD2JD2(2026, 1, 1, 0, 0, 0, 1), GD2JD2(2046, 1, 1, 0, 0, 0, 1));
        ASSERT_FALSE(found.empty());
        for (const Approach &x : found) {
            double pa[3], pb[3];
            ASSERT_TRUE(PrecisePlanetTT(p.a, TerrestrialJd(x.jd), pa));
            ASSERT_TRUE(PrecisePlanetTT(p.b, TerrestrialJd(x.jd), pb));
            const double d = std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                                       (pa[2] - pb[2]) * (pa[2] - pb[2]));
            EXPECT_NEAR(x.distance_au, d, 1e-15) << x.jd;
        }
    }
}

TEST(Osculating, ElementsComeBackFromTheirOwnState)
{
    for (const Body &b : {kHalley, kEncke, kEros}) {
        OrbitElements el;
        el.a_au = b.a;
        el.e = b.e;
        el.i_deg = b.i;
        el.node_deg = b.node;
        el.peri_arg_deg = b.peri;
        el.mean_anomaly_deg = b.M;
        el.epoch_jd = b.epoch;
        double pos[3], vel[3];
        TwoBodyState(el, pos, vel);
        OrbitElements back;
        ASSERT_TRUE(OsculatingElements(pos, vel, b.epoch, back)) << b.name;
        EXPECT_NEAR(back.a_au, b.a, 1e-8 * b.a) << b.name;
        EXPECT_NEAR(back.e, b.e, 1e-9) << b.name;
        EXPECT_NEAR(back.i_deg, b.i, 1e-7) << b.name;
        EXPECT_NEAR(back.node_deg, b.node, 1e-7) << b.name;
        EXPECT_NEAR(back.peri_arg_deg, b.peri, 1e-7) << b.name;
        EXPECT_NEAR(std::remainder(back.mean_anomaly_deg - b.M, 360.0), 0, 1e-7) << b.name;
    }
}

}  // namespace

namespace {

TEST(EphemerisNote, SaysWhichModelPlacesTheBodies)
{
    struct Case {
        Ephemeris model;
        double jd;
        const char *note;
    } cases[] = {
        {Ephemeris::Elements, 2461041.5, ""},
        {Ephemeris::Precise, 2461041.5, "　精密計算"},
        {Ephemeris::Precise, GD2JD2(900, 1, 1, 0, 0, 0, 1), "　精密計算（範囲外：軌道要素で計算）"},
        {Ephemeris::Precise, GD2JD2(3001, 1, 1, 0, 0, 0, 1), "　精密計算（範囲外：軌道要素で計算）"},
        // The edges: the first and last instants covered, and a minute beyond
        // each (the year 3000 is covered only to 01-08).
        {Ephemeris::Precise, PreciseFirstJd(), "　精密計算"},
        {Ephemeris::Precise, PreciseLastJd(), "　精密計算"},
        {Ephemeris::Precise, PreciseFirstJd() - 1.0 / 1440, "　精密計算（範囲外：軌道要素で計算）"},
        {Ephemeris::Precise, PreciseLastJd() + 1.0 / 1440, "　精密計算（範囲外：軌道要素で計算）"},
        {Ephemeris::Precise, GD2JD2(3000, 6, 1, 0, 0, 0, 1), "　精密計算（範囲外：軌道要素で計算）"},
    };
    for (const Case &c : cases) EXPECT_EQ(EphemerisNote(c.model, c.jd), QString::fromUtf8(c.note)) << c.jd;
}

}  // namespace

namespace {

TEST_F(Precise, OutlinePassesThroughTheBodyAtTheInstant)
{
    // The osculating outline, at the mean anomaly it names, puts the body
    // where the precise ephemeris does (the Earth's outline is that of the
    // Earth–Moon barycentre, some 3·10⁻⁵ AU away).
    PutInSlot(9, kHalley);
    const double now = GD2JD2(2061, 6, 1, 0, 0, 0, 1);
    ASSERT_TRUE(SmallBodyTrajectoryFor(ElementsOf(9), TerrestrialJd(now) - 1, TerrestrialJd(now) + 1));
    struct Case {
        int k;
        double jd, tol;
    } cases[] = {{4, GD2JD2(2500, 3, 1, 0, 0, 0, 1), 1e-9},
                 {3, GD2JD2(2026, 1, 1, 0, 0, 0, 1), 5e-5},
                 {1, GD2JD2(1200, 1, 1, 0, 0, 0, 1), 1e-9},
                 {9, now, 1e-9}};
    for (const Case &c : cases) {
        OrbitTurns turns;
        double e, M;
        ASSERT_TRUE(PreciseOutline(Ephemeris::Precise, c.k, c.jd, turns, e, M)) << c.k;
        const double E = M2E_set(M, e);
        double on_outline[3], body[3];
        OrbitPosition(turns, E, on_outline);
        ASSERT_TRUE(PrecisePositionAt(c.k, c.jd, body));
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(on_outline[r], body[r], c.tol) << c.k << " axis " << r;
    }
    OrbitTurns turns;
    double e, M;
    EXPECT_FALSE(PreciseOutline(Ephemeris::Elements, 4, cases[0].jd, turns, e, M));
}

}  // namespace

namespace {

TEST_F(Precise, SkyChartPutsAPlanetAmongTheStarsOfItsDirection)
{
    // A star at Jupiter's J2000 direction seen from the Earth, and Jupiter
    // itself, land on the same chart point: one precession and one sidereal
    // time for both. Tokyo, 2026-01-15 21:00 local time, Jupiter high in the east.
    const double jd = GD2JD2(2026, 1, 15, 21, 0, 0, 1);
    double earth[3], jupiter[3];
    ASSERT_TRUE(PrecisePositionAt(3, jd, earth));
    ASSERT_TRUE(PrecisePositionAt(5, jd, jupiter));
    const Vec3 E{earth[0], earth[1], earth[2]}, J{jupiter[0], jupiter[1], jupiter[2]};
    const Vec3 d{J.x - E.x, J.y - E.y, J.z - E.z};
    const double r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const Vec3 star = ProgramToEquatorial(Vec3{d.x / r, d.y / r, d.z / r});
    const double tilt = 23.44 * M_PI / 180;
    const StarChart chart =
        MakeStarChart(Vec3{0.3, 0.6, 0.7}, Vec3{std::sin(tilt), std::cos(tilt), 0}, 35.68, 139.77, jd, 400, 400, true);
    double sx = 0, sy = 0;
    ASSERT_TRUE(chart.Place(star, sx, sy));
    const SkyPosition p = ChartPositionOfBody(chart, E, J);
    ASSERT_TRUE(p.visible);
    EXPECT_NEAR(p.x, sx, 1e-9);
    EXPECT_NEAR(p.y, sy, 1e-9);
    // The sky of date: precession has turned the stars by about 0.36° since
    // 2000, so the chart of the elements model, on J2000, puts the star elsewhere.
    const StarChart j2000 =
        MakeStarChart(Vec3{0.3, 0.6, 0.7}, Vec3{std::sin(tilt), std::cos(tilt), 0}, 35.68, 139.77, jd, 400, 400);
    double jx = 0, jy = 0;
    ASSERT_TRUE(j2000.Place(star, jx, jy));
    const double moved_deg = std::hypot(jx - sx, jy - sy) / 200 * 180 / M_PI;  // near the zenith: px → rad
    EXPECT_GT(moved_deg, 0.1);
    EXPECT_LT(moved_deg, 1.0);
}

}  // namespace

namespace {

TEST_F(Precise, ASmallBodyWithoutAPathMovesOnItsElementsUntilTheBackgroundHasIt)
{
    // Nothing stored: the position function answers by the elements at
    // once and asks for the path; once the background thread is done, the
    // same question is answered from the integration.
    ForgetSmallBodies();
    PutInSlot(10, kEros);
    const double jd = GD2JD2(2030, 5, 1, 0, 0, 0, 1);
    double first[3], kepler[3];
    BodyPositionAt(Ephemeris::Precise, 10, jd, first);
    PositionAt(ElementsOf(10), jd, kepler);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(first[r], kepler[r]);
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    double later[3], stored[3];
    BodyPositionAt(Ephemeris::Precise, 10, jd, later);
    ASSERT_TRUE(SmallBodyPositionTT(ElementsOf(10), TerrestrialJd(jd), stored));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(later[r], stored[r]);
    EXPECT_NE(later[0], kepler[0]);
}

// A stored path grows as a run goes on: asked beyond either end it is
// extended there, the part already stored kept as it was (the same states,
// the same positions), and an instant between its ends is answered from
// it. Both ends hold exactly; at the first and last years of the precise
// ephemeris it stops there. A question the store cannot answer yet asks the
// background for ten years around the instant.
TEST_F(Precise, StoredPathsGrowEitherWayAndKeepWhatTheyHeld)
{
    ForgetSmallBodies();
    OrbitElements el;
    el.a_au = 1.458, el.e = 0.2227, el.i_deg = 10.83, el.node_deg = 304.29, el.peri_arg_deg = 178.93;
    el.mean_anomaly_deg = 358.8, el.epoch_jd = 2459800.5, el.period_ratio = 1.7608;
    const double t0 = el.epoch_jd;
    auto first = SmallBodyTrajectoryFor(el, t0 - 20, t0 + 20);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->covers(t0 - 20));
    EXPECT_TRUE(first->covers(t0 + 20));
    const SmallBodyTrajectory::Node front = first->nodes.front(), back = first->nodes.back();
    // Both ends answer, exactly the stored states; a hair beyond does not.
    double p[3];
    ASSERT_TRUE(first->at(front.t, p));
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(p[r], front.x[r], 1e-15);
    ASSERT_TRUE(first->at(back.t, p));
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(p[r], back.x[r], 1e-15);
    EXPECT_FALSE(first->at(front.t - 1e-6, p));
    EXPECT_FALSE(first->at(back.t + 1e-6, p));
    double mid[3];
    ASSERT_TRUE(first->at(t0 + 3.3, mid));

    struct Case {
        const char *what;
        double from, to;
    };
    const Case cases[] = {{"later", t0 + 30, t0 + 60}, {"earlier", t0 - 60, t0 - 30}, {"both ways", t0 - 90, t0 + 90}};
    auto held = first;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto grown = SmallBodyTrajectoryFor(el, c.from, c.to);
        ASSERT_TRUE(grown);
        EXPECT_NE(grown.get(), held.get());
        EXPECT_TRUE(grown->covers(c.from) && grown->covers(c.to));
        EXPECT_TRUE(grown->covers(held->nodes.front().t) && grown->covers(held->nodes.back().t));
        // What was stored is still there, state by state.
        const auto at = std::find_if(grown->nodes.begin(), grown->nodes.end(),
                                     [&](const SmallBodyTrajectory::Node &n) { return n.t == held->nodes.front().t; });
        ASSERT_NE(at, grown->nodes.end());
        ASSERT_GE(size_t(grown->nodes.end() - at), held->nodes.size());
        for (size_t n = 0; n < held->nodes.size(); ++n)
            for (int r = 0; r < 6; ++r) ASSERT_EQ(at[ptrdiff_t(n)].x[r], held->nodes[n].x[r]);
        double again[3];
        ASSERT_TRUE(grown->at(t0 + 3.3, again));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(again[r], mid[r]);
        // Asked again within what it holds, the same path comes back.
        EXPECT_EQ(SmallBodyTrajectoryFor(el, c.from + 1, c.to - 1).get(), grown.get());
        held = grown;
    }

    // Near the last and the first years of the precise ephemeris the path
    // stops exactly there.
    OrbitElements late = el, early = el;
    late.epoch_jd = PRECISE_LAST_TT - 10;
    early.epoch_jd = PRECISE_FIRST_TT + 10;
    auto end = SmallBodyTrajectoryFor(late, late.epoch_jd, PRECISE_LAST_TT + 500);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->nodes.back().t, PRECISE_LAST_TT);
    EXPECT_TRUE(end->covers(PRECISE_LAST_TT));
    auto start = SmallBodyTrajectoryFor(early, PRECISE_FIRST_TT - 500, early.epoch_jd);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->nodes.front().t, PRECISE_FIRST_TT);
    EXPECT_TRUE(start->covers(PRECISE_FIRST_TT));
    // Elements whose epoch is the first or the last instant of those years
    // have a path; a day outside, none.
    late.epoch_jd = PRECISE_LAST_TT;
    EXPECT_TRUE(SmallBodyTrajectoryFor(late, PRECISE_LAST_TT - 10, PRECISE_LAST_TT));
    early.epoch_jd = PRECISE_FIRST_TT;
    EXPECT_TRUE(SmallBodyTrajectoryFor(early, PRECISE_FIRST_TT, PRECISE_FIRST_TT + 10));
    late.epoch_jd = PRECISE_LAST_TT + 1;
    EXPECT_FALSE(SmallBodyTrajectoryFor(late, PRECISE_LAST_TT - 10, PRECISE_LAST_TT));
    early.epoch_jd = PRECISE_FIRST_TT - 1;
    EXPECT_FALSE(SmallBodyTrajectoryFor(early, PRECISE_FIRST_TT, PRECISE_FIRST_TT + 10));
    // Asked without waiting at the very first and last instant, the path is
    // grown there in the background.
    OrbitElements edge = el;
    edge.epoch_jd = PRECISE_FIRST_TT + 5;
    ASSERT_FALSE(SmallBodyPositionTT(edge, PRECISE_FIRST_TT, p));
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    EXPECT_TRUE(SmallBodyPositionTT(edge, PRECISE_FIRST_TT, p));
    edge.epoch_jd = PRECISE_LAST_TT - 5;
    ASSERT_FALSE(SmallBodyPositionTT(edge, PRECISE_LAST_TT, p));
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    EXPECT_TRUE(SmallBodyPositionTT(edge, PRECISE_LAST_TT, p));

    // Not stored yet: no answer now, then ten years either side of the
    // instant once the background is done.
    const double ask = t0 + 400;
    ASSERT_FALSE(SmallBodyPositionTT(el, ask, p));
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    EXPECT_TRUE(SmallBodyPositionTT(el, ask, p));
    EXPECT_TRUE(SmallBodyPositionTT(el, ask + 3650, p));
    EXPECT_TRUE(SmallBodyPositionTT(el, ask - 3650, p));
    ASSERT_FALSE(SmallBodyPositionTT(el, ask + 3660, p));
    ASSERT_TRUE(WaitSmallBodiesIdle(TestTimeLimitMs()));
    ForgetSmallBodies();
}

// The planets' table an integration reads is built for a request's whole
// passage when that is short enough, kept and partly taken over by the next
// request, or built stretch by stretch as a long integration goes. The path
// is the same to the last bit whichever way the table was made.
TEST_F(Precise, APathIsTheSameWhicheverWayThePlanetsTableWasMade)
{
    OrbitElements el;
    el.a_au = 2.77, el.e = 0.0785, el.i_deg = 10.6, el.node_deg = 80.3, el.peri_arg_deg = 73.6;
    el.mean_anomaly_deg = 60.1, el.epoch_jd = 2459800.5, el.period_ratio = 4.61;
    const double t0 = el.epoch_jd, year = 365.25;
    const double from = t0 + 790 * year, to = t0 + 800 * year;
    const SmallBodyLimits usual = SmallBodyLimitsInUse();

    ForgetSmallBodies();
    const auto whole = SmallBodyTrajectoryFor(el, from, to);  // a table over all of it
    ASSERT_TRUE(whole);

    // Another body's request leaves a table that starts a century earlier
    // and reaches three centuries on: the next takes over those nodes.
    ForgetSmallBodies();
    OrbitElements other = el;
    other.a_au = 2.36, other.period_ratio = 3.63, other.epoch_jd = t0 - 100 * year;
    ASSERT_TRUE(SmallBodyTrajectoryFor(other, t0 + 300 * year, t0 + 310 * year));
    const auto taken = SmallBodyTrajectoryFor(el, from, to);
    ASSERT_TRUE(taken);

    // Thirteen centuries at once: the table is built as the integration goes.
    ForgetSmallBodies();
    SmallBodyLimits longer = usual;
    longer.keep_days = 2000 * year;
    longer.max_nodes = 10000000;
    SetSmallBodyLimits(longer);
    const auto stretched = SmallBodyTrajectoryFor(el, t0 - 500 * year, to);
    SetSmallBodyLimits(usual);
    ASSERT_TRUE(stretched);

    for (const auto *path : {taken.get(), stretched.get()}) {
        const auto at = std::find_if(path->nodes.begin(), path->nodes.end(),
                                     [&](const SmallBodyTrajectory::Node &n) { return n.t == whole->nodes.front().t; });
        ASSERT_NE(at, path->nodes.end());
        ASSERT_GE(size_t(path->nodes.end() - at), whole->nodes.size());
        for (size_t n = 0; n < whole->nodes.size(); ++n) {
            ASSERT_EQ(at[ptrdiff_t(n)].t, whole->nodes[n].t) << n;
            for (int r = 0; r < 6; ++r) ASSERT_EQ(at[ptrdiff_t(n)].x[r], whole->nodes[n].x[r]) << n << " " << r;
        }
    }
    ForgetSmallBodies();
}

}  // namespace

namespace {

TEST_F(Precise, ARunsClosestApproachIsRefinedByTheModelInUse)
{
    // The running closest approach refines a minimum seen between ticks
    // with the elements it is given; with the precise ephemeris the bodies
    // holding those elements are placed by it, so the run names the same
    // Earth–Mars approach of 2003 as the precise forecast.
    const double lo = GD2JD2(2003, 8, 26, 0, 0, 0, 0), hi = GD2JD2(2003, 8, 29, 0, 0, 0, 0);
    const int16_t earth_mars[3] = {0, 3, 4};
    ForecastRequest pair = ForecastRequestFor(2, earth_mars, lo, Ephemeris::Precise);
    const Approach precise = RefineApproach(pair, lo, hi, lo + 1.5);
    EXPECT_NEAR(precise.jd, GD2JD2(2003, 8, 27, 9, 51, 0, 0), 1.0 / 24);
    EXPECT_NEAR(precise.distance_au, 0.37271, 0.0001);
    pair.model = Ephemeris::Elements;
    const Approach kepler = RefineApproach(pair, lo, hi, lo + 1.5);
    EXPECT_GT(std::fabs(kepler.distance_au - precise.distance_au), 1e-4);
}

}  // namespace
