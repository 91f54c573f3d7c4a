// One search of the finder as the window and the command line ask it: the
// model chosen by value, small bodies pulled by the planets, the answer the
// same as the run's forecast for the same pair, model and start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "core/approachquery.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/forecast.h"
#include "core/position.h"
#include "core/run.h"
#include "core/smallbodies.h"
#include "core/state.h"

namespace {

double LocalJd(int y, int mo, int d) { return GD2JD2(y, mo, d, 0, 0, 0, 1); }

class Query : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareModel();
        QString error;
        loaded = ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error);
    }
    void TearDown() override { RunModel::get().setEphemeris(Ephemeris::Elements); }
    static inline bool loaded = false;

    static ApproachPick Pick(const char *name)
    {
        ApproachPick p;
        p.name = QString::fromUtf8(name);
        if ((p.planet = PlanetByName(p.name)) == 0) p.record = CatalogueRecordNamed(p.name);
        return p;
    }

    static ApproachQuery Pair(const char *a, const char *b, double from, double to, Ephemeris model)
    {
        ApproachQuery q;
        q.a = Pick(a);
        q.b = Pick(b);
        EXPECT_TRUE(ApproachBodyOf(q.a, q.bodyA)) << a;
        EXPECT_TRUE(ApproachBodyOf(q.b, q.bodyB)) << b;
        q.from_jd = from;
        q.to_jd = to;
        q.model = model;
        return q;
    }

    static std::vector<ApproachRow> Rows(const ApproachQuery &q, ApproachQueryEnd *end = nullptr)
    {
        std::vector<ApproachRow> rows;
        ApproachQueryWatch w;
        w.rows = [&rows](const std::vector<ApproachRow> &got) { rows.insert(rows.end(), got.begin(), got.end()); };
        const ApproachQueryEnd e = RunApproachQuery(q, w);
        if (end) *end = e;
        return rows;
    }
};

// The finder's minima hold the forecast's next and closest approach, to a
// minute and 1e-6 AU, for planets, a comet and an asteroid, by both models.
TEST_F(Query, PairAnswersAsTheRunsForecast)
{
    ASSERT_TRUE(loaded);
    const double start = LocalJd(2026, 1, 1);
    const double years = 40;
    const struct {
        const char *a, *b;
    } pairs[] = {{"地球", "火星"}, {"金星", "木星"}, {"地球", "1P/Halley"}, {"火星", "433 Eros"}};
    for (const Ephemeris model : {Ephemeris::Elements, Ephemeris::Precise}) {
        for (const auto &p : pairs) {
            const std::string what = std::string(p.a) + "–" + p.b + (model == Ephemeris::Precise ? " 精密" : " 二体");
            const ApproachQuery q = Pair(p.a, p.b, start, start + years * YEAR_DAYS, model);
            ApproachQueryEnd end = ApproachQueryEnd::Cancelled;
            const std::vector<ApproachRow> rows = Rows(q, &end);
            ASSERT_EQ(end, ApproachQueryEnd::Done) << what;
            ASSERT_FALSE(rows.empty()) << what;
            const int ka = q.a.planet ? q.a.planet : FIRST_USER_SLOT;
            const int kb = q.b.planet ? q.b.planet : FIRST_USER_SLOT;
            const ApproachForecast f = model == Ephemeris::Precise
                ? PreciseForecast(ka, q.bodyA.el, kb, q.bodyB.el, start, years)
                : ForecastApproaches(q.bodyA.el, q.bodyB.el, start, years);
            ASSERT_TRUE(f.has_next && f.has_closest) << what;
            for (const Approach &want : {f.next, f.closest}) {
                const ApproachRow *near = nullptr;
                for (const ApproachRow &r : rows)
                    if (std::fabs(r.jd - want.jd) < 1.0 / 1440) near = &r;
                ASSERT_NE(near, nullptr) << what << " " << ApproachMinuteText(want.jd).toStdString();
                EXPECT_NEAR(near->distance_au, want.distance_au, 1e-6) << what;
                EXPECT_EQ(near->model, model);
            }
            EXPECT_NEAR(rows.front().jd, f.next.jd, 1.0 / 1440) << what;
        }
    }
}

// The hidden cases: by the precise model the Earth sees Halley on
// 2061-07-29 at 0.477 AU (the elements put it on 2061-06-17 at 0.350 AU),
// and 55P/Tempel-Tuttle, which the elements bring within 0.021 AU in
// November 2097, passes nowhere near that year. The model is the query's,
// whatever the program's switch says.
TEST_F(Query, PreciseSmallBodiesFollowThePlanetsPull)
{
    ASSERT_TRUE(loaded);
    RunModel::get().setEphemeris(Ephemeris::Elements);
    ApproachQuery halley = Pair("地球", "1P/Halley", LocalJd(2061, 1, 1), LocalJd(2062, 1, 1), Ephemeris::Precise);
    halley.within_au = 1;
    std::vector<ApproachRow> rows = Rows(halley);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].jd, GD2JD2(2061, 7, 29, 12, 0, 0, 0), 1.0);
    EXPECT_NEAR(rows[0].distance_au, 0.477, 0.477 * 0.01);
    EXPECT_EQ(rows[0].model, Ephemeris::Precise);
    EXPECT_NEAR(rows[0].years_from_epoch, 67.4, 0.1);  // elements of 1994
    EXPECT_EQ(ApproachCsvFields(rows[0])[5], QStringLiteral("精密"));

    // The elements, though the program's switch says precise.
    RunModel::get().setEphemeris(Ephemeris::Precise);
    halley.model = Ephemeris::Elements;
    rows = Rows(halley);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].distance_au, 0.350, 0.001);
    EXPECT_EQ(ApproachCsvFields(rows[0])[5], QStringLiteral("二体"));

    ApproachQuery leonids =
        Pair("地球", "55P/Tempel-Tuttle", LocalJd(2097, 1, 1), LocalJd(2098, 1, 1), Ephemeris::Elements);
    leonids.within_au = 0.1;
    EXPECT_EQ(Rows(leonids).size(), 1u);  // the two-body fiction of 0.021 AU
    leonids.model = Ephemeris::Precise;
    EXPECT_TRUE(Rows(leonids).empty());
}

// A list against the Earth by the precise model: a body whose integrated
// path comes close is listed with its model and years from its epoch, the
// list agrees with the pair search of the same body, and the progress only
// rises. (A few catalogue bodies: the whole catalogue is the benchmark's.)
TEST_F(Query, PreciseListListsWhatThePairSearchFinds)
{
    ASSERT_TRUE(loaded);
    ApproachQuery q;
    q.a = Pick("地球");
    ASSERT_TRUE(ApproachBodyOf(q.a, q.bodyA));
    q.all = true;
    q.from_jd = LocalJd(2050, 1, 1);
    q.to_jd = LocalJd(2060, 12, 31);
    q.within_au = 0.2;
    q.model = Ephemeris::Precise;
    auto list = std::make_shared<ApproachCatalogue>();
    for (const char *name : {"1 Ceres", "433 Eros", "1P/Halley", "2P/Encke", "99942 Apophis"}) {
        ApproachBody body;
        if (!ApproachBodyOf(Pick(name), body)) continue;
        list->el.push_back(body.el);
        list->name.push_back(QString::fromUtf8(name));
    }
    ASSERT_GE(list->el.size(), 3u);
    q.catalogue = list;
    int last = -1;
    bool rising = true;
    std::vector<ApproachRow> rows;
    ApproachQueryWatch w;
    w.rows = [&rows](const std::vector<ApproachRow> &got) { rows.insert(rows.end(), got.begin(), got.end()); };
    w.progress = [&](int permille) {
        rising = rising && permille >= last;
        last = permille;
    };
    ASSERT_EQ(RunApproachQuery(q, w), ApproachQueryEnd::Done);
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, 1000);
    const ApproachRow *eros = nullptr;
    for (const ApproachRow &r : rows) {
        EXPECT_NE(r.b.name, QStringLiteral("1 Ceres"));
        if (r.b.name == QStringLiteral("433 Eros")) eros = &r;
    }
    ASSERT_NE(eros, nullptr);
    EXPECT_EQ(eros->model, Ephemeris::Precise);
    EXPECT_GT(eros->years_from_epoch, 25);

    ApproachQuery pair = Pair("地球", "433 Eros", q.from_jd, q.to_jd, Ephemeris::Precise);
    pair.within_au = 0.2;
    const std::vector<ApproachRow> alone = Rows(pair);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0].jd, eros->jd, 1.0 / 1440);
    EXPECT_NEAR(alone[0].distance_au, eros->distance_au, 1e-6);
}

// The copy a catalogue search reads, made on another thread from copies of
// the catalogue's numbers and names: each record's elements as the element
// editor takes them and its name; a stop asked at once gives nothing.
TEST_F(Query, CatalogueCopyMadeOffThreadHoldsEveryRecord)
{
    ASSERT_TRUE(loaded);
    const int32_t count = CatalogueCount();
    ASSERT_GT(count, 0);
    std::shared_ptr<ApproachCatalogue> copy;
    std::thread([&, values = ElementCatalogue.values, names = ElementCatalogue.name] {
        copy = ApproachCatalogueOf(values, names, count);
    }).join();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->el.size(), static_cast<size_t>(count));
    ASSERT_EQ(copy->name.size(), static_cast<size_t>(count));
    for (int32_t r = 1; r <= count; ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        OrbitElements el;
        ASSERT_TRUE(CatalogueRecordElements(r, el)) << r;
        EXPECT_EQ(std::memcmp(&el, &copy->el[i], sizeof el), 0) << r;
        EXPECT_EQ(copy->name[i], ElementCatalogue.name[static_cast<size_t>(r)]) << r;
    }
    EXPECT_EQ(ApproachCatalogueOf(ElementCatalogue.values, ElementCatalogue.name, count, [] { return true; }), nullptr);
}

}  // namespace
