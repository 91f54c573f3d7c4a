// The city dialog: the place, its refusals, and the views it opens.
#include "views_fixture.h"

#include "core/elements.h"

#include <QTest>

namespace {

// Each test starts with the city dialog shown.
class CityDialog : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        city = frmWCity::get();
        frmWCity::showForm();
    }

    // Fills both boxes without pressing OK, so each test chooses when the entry is read.
    void Enter(const QString &lat, const QString &lon)
    {
        city->txtLatitude->setText(lat);
        city->txtLongitude->setText(lon);
    }

    frmWCity *city = nullptr;
};

TEST_F(CityDialog, RefusedEntriesKeepTheDialogOpen)
{
    // A value that parses is written to row 14 before its range is checked. Latitude is checked
    // first, and a refused latitude stops before the longitude is read. That is why "-90.0001"/"0"
    // leaves 137, while a refused longitude keeps both. Empty, non-numeric and overflowing text
    // store nothing.
    struct Case {
        const char *lat, *lon, *message;
        double stored_lat, stored_lon;  // CityTable row 14 afterwards
    };
    const QString lat_msg = QStringLiteral("緯度が不正です。"), lon_msg = QStringLiteral("経度が不正です。");
    const Case cases[] = {
        {"", "137", "緯度が不正です。", 35, 137},
        {"abc", "137", "緯度が不正です。", 35, 137},
        {"1e400", "137", "緯度が不正です。", 35, 137},
        {"90.5", "137", "緯度が不正です。", 90.5, 137},
        {"-90.0001", "0", "緯度が不正です。", -90.0001, 137},
        {"35", "abc", "経度が不正です。", 35, 137},
        {"35", "1e400", "経度が不正です。", 35, 137},
        {"12", "-180.1", "経度が不正です。", 12, -180.1},
        {"12", "180.5", "経度が不正です。", 12, 180.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lat) + " / " + c.lon);
        // Row 14 is reset for each case so that the stored values above show only what that one
        // case wrote.
        CityTable.lat_deg[14] = 35;
        CityTable.lon_deg[14] = 137;
        RecordedMessages().clear();
        Enter(QString::fromUtf8(c.lat), QString::fromUtf8(c.lon));
        city->cmdOK_Click();
        // Every refusal raises exactly one error box titled "Retry". The dialog stays open, and
        // the rotation view is neither shown nor started.
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
        EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("Retry"));
        EXPECT_TRUE(city->isVisible());
        EXPECT_FALSE(frmPlanets::get()->isVisible());
        EXPECT_FALSE(frmPlanets::get()->tmrPlanets->isActive());
        EXPECT_EQ(CityTable.lat_deg[14], c.stored_lat);
        EXPECT_EQ(CityTable.lon_deg[14], c.stored_lon);
    }
    // The refused value was stored: "その他" brings it back.
    CityTable.lon_deg[14] = 137;
    Enter(QStringLiteral("90.5"), QStringLiteral("0"));
    city->cmdOK_Click();
    // The refused latitude also reaches the selected latitude.
    EXPECT_EQ(CityTable.sel_lat_deg, 90.5);
    Enter(QString(), QString());
    // Option 13 fills the boxes from row 14, which now holds the refused latitude.
    city->optWCity_Click(13);
    EXPECT_EQ(city->txtLatitude->text(), QStringLiteral("90.5"));
    EXPECT_EQ(city->txtLongitude->text(), QStringLiteral("137"));
}

TEST_F(CityDialog, RangeLimitsAreAccepted)
{
    // Both ends of each range are inclusive. The dialog is shown again each time because an
    // accepted OK hides it.
    for (const auto &[lat, lon] : {std::pair{"90", "180"}, std::pair{"-90", "-180"}}) {
        RecordedMessages().clear();
        frmWCity::showForm();
        Enter(QString::fromLatin1(lat), QString::fromLatin1(lon));
        city->cmdOK_Click();
        EXPECT_TRUE(RecordedMessages().empty()) << lat;
        EXPECT_FALSE(city->isVisible());
    }
}

TEST_F(CityDialog, TheUserPlaceOpensTheRotationView)
{
    spin_angle_deg = 123;
    SetMainBox(frmTrace::get()->chkPlanets[2], false);
    city->cmdOK_Click();
    EXPECT_TRUE(RecordedMessages().empty());
    // The observer point lies on a sphere of radius 100: 55.866² + 57.358² + 59.909² ≈ 10000.
    EXPECT_NEAR(observer_xyz.model[1], 55.866, 5e-4);
    EXPECT_NEAR(observer_xyz.model[2], 57.358, 5e-4);
    EXPECT_NEAR(observer_xyz.model[3], -59.909, 5e-4);
    EXPECT_EQ(spin_angle_deg, 0);
    frmPlanets *planets = frmPlanets::get();
    EXPECT_TRUE(planets->isVisible());
    EXPECT_TRUE(planets->tmrPlanets->isActive());
    EXPECT_FALSE(planets->txtDistance->isHidden());
    EXPECT_FALSE(planets->picDistance->isHidden());
    EXPECT_FALSE(planets->lblDistance->isHidden());
    EXPECT_TRUE(frmWCity::loaded()) << "hidden, not unloaded";
    EXPECT_FALSE(city->isVisible());
    // The sky view opens only when Earth's main box is ticked.
    EXPECT_FALSE(frmView::loaded()) << "Earth's box is unticked";
}

TEST_F(CityDialog, AFixedCityIgnoresTheEntryBoxes)
{
    // With a fixed city chosen, the boxes are not parsed, so "abc" and "999" raise no message. The
    // city's own values become the selection.
    city->optWCity[12]->setChecked(true);
    Enter(QStringLiteral("abc"), QStringLiteral("999"));
    city->cmdOK_Click();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(CityTable.sel_lat_deg, 35.4);
    EXPECT_EQ(CityTable.sel_lon_deg, 139.46);
    // This point is on the same radius-100 sphere: 52.982² + 57.928² + 61.946² ≈ 10000.
    EXPECT_NEAR(observer_xyz.model[1], 52.982, 5e-4);
    EXPECT_NEAR(observer_xyz.model[2], 57.928, 5e-4);
    EXPECT_NEAR(observer_xyz.model[3], -61.946, 5e-4);
    EXPECT_EQ(CityTable.lat_deg[14], 35) << "the user place is untouched";
}

TEST_F(CityDialog, OptionClickShowsTheCity)
{
    // Option 0 writes its city's coordinates into the boxes as text.
    city->optWCity_Click(0);
    EXPECT_EQ(city->txtLatitude->text(), QStringLiteral("40.45"));
    EXPECT_EQ(city->txtLongitude->text(), QStringLiteral("-73.59"));
}

TEST_F(CityDialog, PlaceSwitchedOff)
{
    SetMainBox(frmTrace::get()->chkPlanets[2], true);
    city->chkWCity->setChecked(false);  // runs chkWCity_Click
    EXPECT_TRUE(city->fraWCity->isHidden());
    EXPECT_TRUE(city->chkDistance->isHidden());
    city->cmdOK_Click();
    // With the place switched off, OK sets the observer to the point 100 along +z. The path boxes
    // are hidden, and the sky view stays unloaded even though Earth's box is ticked.
    EXPECT_EQ(observer_xyz.model[1], 0);
    EXPECT_EQ(observer_xyz.model[2], 0);
    EXPECT_EQ(observer_xyz.model[3], 100);
    EXPECT_TRUE(frmPlanets::get()->txtDistance->isHidden());
    EXPECT_TRUE(frmPlanets::get()->picDistance->isHidden());
    EXPECT_FALSE(frmView::loaded());
    city->chkWCity->setChecked(true);
    EXPECT_FALSE(city->fraWCity->isHidden());
    EXPECT_FALSE(city->chkDistance->isHidden());
}

// The dialog's two boxes are the choices the globe draws by: a click on a box
// changes the model's choice at once, and a dialog loaded afresh starts both
// from its design again.
TEST_F(CityDialog, BoxesAreTheModelsChoices)
{
    const RunModel &model = RunModel::get();
    // This is a real mouse click at 8 px in from the box's left, so it follows the user's path.
    // The first check makes sure no other widget covers that point.
    auto click = [this](QCheckBox *box) {
        const QPoint at = box->mapTo(city, QPoint(8, box->height() / 2));
        QWidget *under = city->childAt(at);
        ASSERT_EQ(under, box);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(city, at));
    };
    EXPECT_TRUE(model.placeShown());
    EXPECT_TRUE(model.sunPathShown());
    click(city->chkDistance);
    EXPECT_TRUE(model.placeShown());
    EXPECT_FALSE(model.sunPathShown());
    click(city->chkWCity);
    EXPECT_FALSE(model.placeShown());
    click(city->chkWCity);
    EXPECT_TRUE(model.placeShown());

    // The unload deletes the dialog later, so events are flushed before get() builds a fresh one
    // from its design.
    frmWCity::unload();
    FlushEvents();
    city = frmWCity::get();
    EXPECT_TRUE(model.placeShown());
    EXPECT_TRUE(model.sunPathShown());
}

TEST_F(CityDialog, SkyViewOpensWithSizedAndNamedMarkers)
{
    frmTrace *trace = frmTrace::get();
    SetMainBox(trace->chkPlanets[2], true);
    // Slot 10 shows up as marker index 9, and its name becomes that marker's label.
    ElementSet halley;  // slot 10 filled as the element editor fills it
    halley.a_au = 17.8;
    halley.e = 0.967;
    halley.period_years = 75.3;
    StoreElementSlot(10, halley, QStringLiteral("1P/Halley"));
    city->chkDistance->setChecked(false);
    city->cmdOK_Click();
    EXPECT_TRUE(frmPlanets::get()->txtDistance->isHidden()) << "path switched off";
    ASSERT_TRUE(frmView::loaded());
    frmView *sky = frmView::get();
    EXPECT_TRUE(sky->isVisible());
    EXPECT_TRUE(sky->tmrView->isActive());
    EXPECT_EQ(sky->tmrView->interval(), 2000);
    // The marker width is 2·radius + 1, so Jupiter's radius 3 gives 7 and radius 1 gives 3.
    EXPECT_EQ(sky->shaPlanets[4]->shapeWidth(), 7);  // Jupiter, radius 3
    EXPECT_EQ(sky->shaPlanets[4]->fillColor(), PaletteColor(10));
    EXPECT_EQ(sky->shaPlanets[9]->shapeHeight(), 3);
    EXPECT_EQ(sky->lblP[4]->text(), trace->chkPlanets[4]->text());
    EXPECT_EQ(sky->lblP[9]->text(), QStringLiteral("1P/Halley"));
}

}  // namespace
