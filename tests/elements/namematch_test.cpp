// Names as people type them, ranked against the shipped catalogue: the body
// a person means comes first, and every name holding the text is counted.
#include "fixture.h"

#include "core/datafiles.h"
#include "core/namematch.h"

namespace {

class ShippedNames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareModel();
        QString error;
        ASSERT_TRUE(ReadElementCatalogue(PLAVORIA_SOURCE_DIR "/data/ast_com.csv", error)) << error.toStdString();
    }
};

TEST_F(ShippedNames, TypedTextFindsTheBodyMeantFirst)
{
    struct Case {
        const char16_t *typed;
        NameScope scope;
        const char16_t *first;
        int64_t count;  // -1: not checked
    };
    const NameScope C = NameScope::Catalogue, P = NameScope::Planets, S = NameScope::SunAndPlanets;
    const Case cases[] = {
        {u"4 Vesta", C, u"4 Vesta", 1},            // the exact name, as before
        {u"Vesta", C, u"4 Vesta", 1},              // exact characters inside a name
        {u"vesta", C, u"4 Vesta", 1},              // case
        {u"ＶＥＳＴＡ", C, u"4 Vesta", 1},         // full-width forms
        {u"eros", C, u"433 Eros", 2},              // the name proper before 947 Monterosa
        {u"433", C, u"433 Eros", 9},               // the number before 1433, 2014 QF433, …
        {u"halley", C, u"1P/Halley", 2},           // the comet and 2688 Halley
        {u"2688", C, u"2688 Halley", -1},          //
        {u"1p", C, u"1P/Halley", -1},              // the designation before 11P, 21P, …
        {u"1P/halley", C, u"1P/Halley", 1},        //
        {u"tempel", C, u"C/1863 V1 (Tempel)", 8},  // every Tempel comet
        {u"tempel 1", C, u"9P/Tempel 1", 1},       // whole words
        {u"monterosa", C, u"947 Monterosa", 1},    //
        {u"onteros", C, u"947 Monterosa", 1},      // inside a word
        {u"ves", C, u"4 Vesta", -1},               // the start of a word
        {u"冥王星", C, u"134340 Pluto", 1},        // dwarf planets by their Japanese names
        {u"ケレス", C, u"1 Ceres", 1},             //
        {u"エリス", C, u"136199 Eris", 1},         //
        {u"ﾊｳﾒｱ", C, u"136108 Haumea", 1},         // half-width katakana
        {u"マケマケ", C, u"136472 Makemake", 1},   //
        {u"冥王", C, u"134340 Pluto", 1},          // the start of one
        {u"mars", C, u"1877 Marsden", 1},          // no planet where only the catalogue is asked for
        {u"mars", P, u"火星", -1},                 // planets by their English names
        {u"Jupiter", P, u"木星", -1},              //
        {u"土星", P, u"土星", 1},                  //
        {u"sun", P, nullptr, -1},                  // the Sun is no body of the finder
        {u"Sun", S, u"太陽", -1},                  //
        {u"太陽", S, u"太陽", 1},                  //
        {u"vulcan", S, nullptr, 0},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const RankedNames r = RankNames(typed, c.scope, 20);
        if (!c.first) {
            if (c.count == 0) {
                EXPECT_EQ(r.count, 0);
            } else {
                for (const NameHit &h : r.best) EXPECT_NE(h.body, 0);
            }
            continue;
        }
        ASSERT_FALSE(r.best.empty());
        EXPECT_EQ(r.best[0].name(), QString::fromUtf16(c.first));
        if (c.count >= 0) {
            EXPECT_EQ(r.count, c.count);
        }
        EXPECT_EQ(int64_t(r.best.size()), std::min<int64_t>(r.count, 20));
    }
}

TEST_F(ShippedNames, RankingOrdersHowWellNamesMatch)
{
    // "tempel": the comets named only Tempel, then those whose name holds it
    // as a word; within each, shorter names first.
    const RankedNames r = RankNames(QStringLiteral("tempel"), NameScope::Catalogue);
    QStringList names;
    for (const NameHit &h : r.best) names << h.name();
    EXPECT_EQ(names,
              QStringList({"C/1863 V1 (Tempel)", "C/1864 N1 (Tempel)", "C/1871 V1 (Tempel)", "C/1877 T1 (Tempel)",
                           "9P/Tempel 1", "10P/Tempel 2", "55P/Tempel-Tuttle", "11P/Tempel-Swift-LINEAR"}));
    for (size_t k = 1; k < r.best.size(); ++k) EXPECT_LE(r.best[k - 1].key, r.best[k].key);
    EXPECT_EQ(r.best[0].rank(), r.best[3].rank());  // equally good
    EXPECT_LT(r.best[3].rank(), r.best[4].rank());
}

TEST_F(ShippedNames, OneBodyIsChosenOnlyWhenItRanksAlone)
{
    const NameScope S = NameScope::SunAndPlanets;
    NameChoice c = ChooseName(QStringLiteral("vesta"), S);
    ASSERT_EQ(c.outcome, NameChoice::Found);
    EXPECT_EQ(c.hit.record, 4);
    EXPECT_EQ(c.hit.tier, NameTier::Part);

    c = ChooseName(QStringLiteral("halley"), S);  // the shorter name of two
    ASSERT_EQ(c.outcome, NameChoice::Found);
    EXPECT_EQ(c.hit.name(), QStringLiteral("1P/Halley"));

    c = ChooseName(QStringLiteral("tempel"), S);
    ASSERT_EQ(c.outcome, NameChoice::Ambiguous);
    EXPECT_EQ(c.candidates,
              QStringList({"C/1863 V1 (Tempel)", "C/1864 N1 (Tempel)", "C/1871 V1 (Tempel)", "C/1877 T1 (Tempel)"}));

    // A hundred comets share a word: five of them are offered, no more.
    c = ChooseName(QStringLiteral("linear"), S);
    ASSERT_EQ(c.outcome, NameChoice::Ambiguous);
    EXPECT_EQ(c.candidates.size(), 5);
    for (const QString &name : c.candidates)
        EXPECT_TRUE(name.contains(QStringLiteral("linear"), Qt::CaseInsensitive)) << name.toStdString();

    c = ChooseName(QStringLiteral("harrington"), S, 5);
    ASSERT_EQ(c.outcome, NameChoice::Found);
    EXPECT_EQ(c.hit.name(), QStringLiteral("51P/Harrington"));

    // A slip of the keys: the nearest names, the nearest first.
    c = ChooseName(QStringLiteral("vestta"), S);
    ASSERT_EQ(c.outcome, NameChoice::Unknown);
    ASSERT_FALSE(c.candidates.isEmpty());
    EXPECT_EQ(c.candidates.front(), QStringLiteral("4 Vesta"));
    EXPECT_LE(c.candidates.size(), 5);
    c = ChooseName(QStringLiteral("jupitor"), S);
    ASSERT_EQ(c.outcome, NameChoice::Unknown);
    ASSERT_FALSE(c.candidates.isEmpty());
    EXPECT_EQ(c.candidates.front(), QStringLiteral("木星"));
    EXPECT_TRUE(ChooseName(QStringLiteral("qqqqqqqq"), S).candidates.isEmpty());
}

TEST(NameMatch, ANewCatalogueIsRankedAnew)
{
    PrepareModel();
    MakeCatalogue(3, {{2, QStringLiteral("433 Eros")}});
    EXPECT_EQ(RankNames(QStringLiteral("eros"), NameScope::Catalogue).count, 1);
    MakeCatalogue(3, {{3, QStringLiteral("947 Monterosa")}});
    const RankedNames r = RankNames(QStringLiteral("eros"), NameScope::Catalogue);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.best[0].record, 3);
    // Texts that match nothing and texts no name can hold.
    EXPECT_EQ(RankNames(QString(), NameScope::SunAndPlanets).count, 0);
    EXPECT_EQ(RankNames(QString(QChar(0)), NameScope::Catalogue).count, 0);
}

}  // namespace
