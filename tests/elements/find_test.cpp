// Finding a body as a person does: click into the search box, type, press
// Enter, read which match is shown, accept it and see its name on the main
// window.
#include "fixture.h"

#include "core/elements.h"
#include "core/namematch.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QTest>

#include <algorithm>

namespace {

const std::map<int32_t, QString> kNames = {
    {1, QStringLiteral("1 Ceres")},
    {4, QStringLiteral("4 Vesta")},
    {9, QStringLiteral("2688 Halley")},
    {15, QStringLiteral("1P/Halley")},
    {16, QStringLiteral("ﾊﾚｰ彗星")},
    {17, QStringLiteral("Ｓｅｄｎａ")},
    {18, QStringLiteral("C/2020 F3 (NEOWISE) with a name far too long for a box")},
};

// Clicks the middle of a control on the window, on whatever widget lies
// under that point, the window shown and active first.
void ClickOn(QWidget *control)
{
    QWidget *window = control->window();
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget *under = window->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
}

// Typed text as an input method commits it (full-width letters included).
void Type(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(focus, &commit);
}

void PressOnFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
}

// The catalogue records whose names the one name matcher finds for text,
// in record order, and the way the best of them matches.
struct Found {
    std::vector<int32_t> records;
    NameTier best = NameTier::Inside;
};
Found FoundFor(const QString &text)
{
    Found f;
    const RankedNames ranked = RankNames(text, NameScope::Catalogue);
    for (const NameHit &h : ranked.best) f.records.push_back(h.record);
    std::sort(f.records.begin(), f.records.end());
    if (!ranked.best.empty()) f.best = ranked.best.front().tier;
    return f;
}

// The name matcher folds whole ranges: the first and last letters of both
// cases, the first and last digits, their full-width forms and half-width
// katakana (voiced marks included), in names of plain ASCII and in names of
// other characters alike, and in the first and the last name of the
// catalogue.
TEST(FindBody, LooseFoldingCoversTheEndsOfEveryRange)
{
    const QString names[] = {
        QStringLiteral("AZaz09"),         // 1: ASCII, the first record
        QStringLiteral("Mid 1"),          // 2
        QStringLiteral("ｦｧｶﾞﾝ"),          // 3: half-width katakana, first and last
        QStringLiteral("Mid 4"),          // 4
        QStringLiteral("９０ｚａＺＡ"),   // 5: full-width digits and letters
        QStringLiteral("Mid 6"),          // 6
        QStringLiteral("ZYXa"),           // 7: ASCII
        QStringLiteral("0000 Ｔail ZZ"),  // 8: the last record, wide, a match at its very end
    };
    std::vector<CatalogueRow> rows;
    for (const QString &n : names) rows.push_back({n, {}});
    ASSERT_TRUE(LoadCatalogue(rows));
    struct Case {
        const char16_t *text;
        std::vector<int32_t> records;
    };
    const Case cases[] = {
        {u"aza", {1, 5}},                         // 'A' and 'Z' of the first name lowered
        {u"ZAZ", {1, 5}},                         // and the needle's capitals
        {u"ＡＺＡ", {1, 5}},                      // full-width needle
        {u"０９", {1}},                           // full-width digits, ASCII name
        {u"az09", {1}},      {u"90za", {5}},      // full-width digits and letters in the name
        {u"zaza", {5}},      {u"ヲァガン", {3}},  // half-width katakana to full-width, the voiced mark joined
        {u"ｶﾞﾝ", {}},                             // exact (half-width) is tried first and found
        {u"zyxa", {7}},      {u"zz", {8}},        // at the end of the block of names
        {u"tail zz", {8}},   {u"0000 tail", {8}}, {u"azaz09", {1}},  // a whole name from its first byte
        {u"mid 6", {6}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const Found m = FoundFor(text);
        if (text == QStringLiteral("ｶﾞﾝ")) {
            EXPECT_NE(m.best, NameTier::Folded);  // the name holds it as typed
            EXPECT_EQ(m.records, std::vector<int32_t>{3});
            continue;
        }
        EXPECT_EQ(m.records, c.records);
        // The matcher and the plain rule agree: every name whose folded
        // form contains the folded text, and no other.
        std::vector<int32_t> plain;
        for (int32_t r = 1; r <= int32_t(rows.size()); ++r)
            if (SearchFold(rows[size_t(r - 1)].name).contains(SearchFold(text))) plain.push_back(r);
        EXPECT_EQ(m.records, plain);
    }
    // Every single character of the ranges, folded, finds the names it is in.
    for (const char16_t *pair : {u"Aａ", u"Zｚ", u"aＡ", u"zＺ", u"0０", u"9９"}) {
        const QString ch = QString(QChar(pair[0])), wide = QString(QChar(pair[1]));
        EXPECT_EQ(SearchFold(wide), SearchFold(ch)) << ch.toStdString();
    }
}

TEST(FindBody, EveryNameHoldingTheTextIgnoringCaseAndWidth)
{
    std::vector<CatalogueRow> rows(20);
    for (int r = 1; r <= 20; ++r) {
        const auto it = kNames.find(r);
        rows[size_t(r - 1)].name = it != kNames.end() ? it->second : QStringLiteral("Rec %1").arg(r);
    }
    rows[18].name = QStringLiteral("HALLEY彗星");  // Latin letters beside others in one name
    ASSERT_TRUE(LoadCatalogue(rows));
    // Every name that holds the text, ignoring case and width forms.
    struct Case {
        const char16_t *text;
        std::vector<int32_t> records;
    };
    const Case cases[] = {
        {u"Vesta", {4}},
        {u"vesta", {4}},
        {u"ＶＥＳＴＡ", {4}},
        {u"ｖｅｓｔａ", {4}},
        {u"Halley", {9, 15, 19}},
        {u"HALLEY", {9, 15, 19}},
        {u"halley", {9, 15, 19}},
        {u"ｈａｌｌｅｙ彗", {19}},
        {u"ハレー", {16}},  // half-width katakana in the name
        {u"sedna", {17}},   // full-width letters in the name
        {u"neowise", {18}},
        {u"Rec", {2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 20}},
        {u"Eris", {}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(FoundFor(text).records, c.records);
    }

    // The step walks the ranking: the comet's shorter name first, then the
    // asteroid, then the name that only begins with the text; it counts
    // them all and says which one it shows.
    SearchStep s = CatalogueSearchStep(QStringLiteral("halley"), 1);
    EXPECT_EQ(s.record, 15);
    EXPECT_EQ(s.match_number, 1);
    EXPECT_EQ(s.match_count, 3);
    s = CatalogueSearchStep(QStringLiteral("halley"), s.next_from);
    EXPECT_EQ(s.record, 9);
    EXPECT_EQ(s.match_number, 2);
    EXPECT_EQ(s.match_count, 3);
    s = CatalogueSearchStep(QStringLiteral("halley"), s.next_from);
    EXPECT_EQ(s.record, 19);
    s = CatalogueSearchStep(QStringLiteral("halley"), s.next_from);
    EXPECT_EQ(s.record, 15);  // round again
    EXPECT_EQ(SearchStatusText(QStringLiteral("1P/Halley"), 2, 2), QStringLiteral("1P/Halley — 2件中2件目"));
}

TEST_F(EditorTest, VestaTypedAndEnteredIsFoundNotCeresAccepted)
{
    MakeCatalogue(20, kNames);
    frmOrbitE *e = OpenEditor();

    // A click into the box selects the hint, so typing replaces it.
    ClickOn(e->txtSearch);
    ASSERT_EQ(QApplication::focusWidget(), e->txtSearch);
    EXPECT_EQ(e->txtSearch->selectedText(), QStringLiteral("検索天体名(20文字以内)"));
    QTest::keyClicks(e->txtSearch, QStringLiteral("vesta"));
    EXPECT_EQ(e->txtSearch->text(), QStringLiteral("vesta"));

    // Enter searches and keeps the editor open.
    PressOnFocus(Qt::Key_Return);
    FlushEvents();
    ASSERT_TRUE(frmOrbitE::loaded());
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(e->cmbOrbitE->currentText(), QStringLiteral("4 Vesta"));
    EXPECT_EQ(e->lblCB[2]->text(), "4");
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("4 Vesta — 1件中1件目"));
    EXPECT_EQ(BodyTable.semi_major_au[9], 0);  // nothing accepted yet
    EXPECT_TRUE(e->cmdOK->isDefault());        // the design's default stays

    // Enter on an element field still accepts (the default button).
    ClickOn(e->txtItem[2]);
    PressOnFocus(Qt::Key_Return);
    FlushEvents();
    EXPECT_FALSE(frmOrbitE::loaded());
    EXPECT_EQ(BodyTable.user_name[1], QStringLiteral("4 Vesta"));
    frmTrace *t = frmTrace::get();
    EXPECT_EQ(t->chkPlanets[8]->text(), QStringLiteral("4 Vesta"));
    EXPECT_EQ(t->chkPlanets[8]->toolTip(), QStringLiteral("4 Vesta"));
    EXPECT_TRUE(t->chkPlanets[8]->isChecked());
}

TEST_F(EditorTest, WalkingThroughMatchesSaysWhichAndHowMany)
{
    MakeCatalogue(20, kNames);
    frmOrbitE *e = OpenEditor();
    ClickOn(e->txtSearch);
    Type(QStringLiteral("ｈａｌｌｅｙ"));  // full-width, from an input method
    ASSERT_EQ(e->txtSearch->text(), QStringLiteral("ｈａｌｌｅｙ"));

    struct Step {
        const char *shown;  // empty: "not found"
        const char *status;
    };
    const Step steps[] = {
        {"1P/Halley", "1P/Halley — 2件中1件目"},
        {"2688 Halley", "2688 Halley — 2件中2件目"},
        {"1P/Halley", "1P/Halley — 2件中1件目"},  // round again, without a message
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.status);
        RecordedMessages().clear();
        // The keypad's Enter searches as well.
        PressOnFocus(Qt::Key_Enter, Qt::KeypadModifier);
        if (*s.shown) {
            EXPECT_TRUE(RecordedMessages().empty());
            EXPECT_EQ(e->cmbOrbitE->currentText(), QString::fromUtf8(s.shown));
        } else {
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("該当天体は見つかりません。"));
        }
        EXPECT_EQ(e->lblSearch->text(), QString::fromUtf8(s.status));
    }
    ASSERT_TRUE(frmOrbitE::loaded());

    // Picking another name from the list: the count no longer applies.
    e->cmbOrbitE->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(e->cmbOrbitE, Qt::Key_Down);
    EXPECT_TRUE(e->lblSearch->text().isEmpty());
}

TEST_F(EditorTest, LongNamesAreShortenedOnTheMainWindowWithTheWholeNameAsTip)
{
    MakeCatalogue(20, kNames);
    frmOrbitE *e = OpenEditor();
    ClickOn(e->txtSearch);
    QTest::keyClicks(e->txtSearch, QStringLiteral("NEOWISE"));
    PressOnFocus(Qt::Key_Return);
    const QString whole = kNames.at(18);
    EXPECT_EQ(e->lblSearch->toolTip(), whole + QStringLiteral(" — 1件中1件目"));
    EXPECT_TRUE(e->lblSearch->text().endsWith(QStringLiteral("1件中1件目")));
    EXPECT_LE(e->lblSearch->fontMetrics().horizontalAdvance(e->lblSearch->text()), e->lblSearch->width());

    ClickOn(e->cmdOK);
    FlushEvents();
    ASSERT_FALSE(frmOrbitE::loaded());
    QCheckBox *box = frmTrace::get()->chkPlanets[8];
    EXPECT_EQ(box->toolTip(), whole);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("C/2020")));
    EXPECT_TRUE(box->text().endsWith(QChar(0x2026)));
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->width());
}

}  // namespace

namespace {

// A key as the system delivers it: to the open drop-down list when there
// is one, else to the focus widget.
void PressKey(Qt::Key key)
{
    QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key);
}

QStringList Listed(frmOrbitE *e)
{
    QStringList names;
    QAbstractItemModel *m = e->lstSearch->completer()->completionModel();
    for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, 0).data().toString();
    return names;
}

const std::map<int32_t, QString> kListNames = {
    {3, QStringLiteral("947 Monterosa")},
    {7, QStringLiteral("433 Eros")},
    {9, QStringLiteral("2688 Halley")},
    {15, QStringLiteral("1P/Halley")},
};

TEST_F(EditorTest, MatchesAreListedAsOneTypesAndEnterSearchesThem)
{
    MakeCatalogue(20, kListNames);
    frmOrbitE *e = OpenEditor();
    ClickOn(e->txtSearch);
    QTest::keyClicks(e->txtSearch, QStringLiteral("eros"));
    QAbstractItemView *popup = e->lstSearch->completer()->popup();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(Listed(e), QStringList({"433 Eros", "947 Monterosa"}));
    EXPECT_TRUE(e->lblSearch->text().isEmpty());  // typing shows nothing yet

    // Enter with no name picked from the list: the search, once.
    PressKey(Qt::Key_Return);
    FlushEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(e->cmbOrbitE->currentText(), QStringLiteral("433 Eros"));
    EXPECT_EQ(e->lblCB[2]->text(), "7");
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("433 Eros — 2件中1件目"));
    PressKey(Qt::Key_Return);
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("947 Monterosa — 2件中2件目"));
    PressKey(Qt::Key_Return);
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("433 Eros — 2件中1件目"));
    EXPECT_TRUE(RecordedMessages().empty());
    ASSERT_TRUE(frmOrbitE::loaded());
    EXPECT_EQ(BodyTable.semi_major_au[9], 0);  // Enter never accepted the elements
}

TEST_F(EditorTest, APickFromTheListShowsThatBody)
{
    MakeCatalogue(20, kListNames);
    frmOrbitE *e = OpenEditor();
    ClickOn(e->txtSearch);
    QTest::keyClicks(e->txtSearch, QStringLiteral("halley"));
    EXPECT_EQ(Listed(e), QStringList({"1P/Halley", "2688 Halley"}));

    // By keys: down to the second name, Enter.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    FlushEvents();
    EXPECT_EQ(e->txtSearch->text(), QStringLiteral("2688 Halley"));
    EXPECT_EQ(e->cmbOrbitE->currentText(), QStringLiteral("2688 Halley"));
    EXPECT_EQ(e->lblCB[2]->text(), "9");
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("2688 Halley — 2件中2件目"));
    EXPECT_TRUE(RecordedMessages().empty());

    // By the mouse: a click on the first name of the list.
    QTest::keyClick(e->txtSearch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e->txtSearch, QStringLiteral("1p"));
    QAbstractItemView *popup = e->lstSearch->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(Listed(e).value(0), QStringLiteral("1P/Halley"));
    const QRect first = popup->visualRect(popup->model()->index(0, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    FlushEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(e->cmbOrbitE->currentText(), QStringLiteral("1P/Halley"));
    EXPECT_EQ(e->lblCB[2]->text(), "15");
    EXPECT_EQ(e->lblSearch->text(), QStringLiteral("1P/Halley — 1件中1件目"));
}

}  // namespace
