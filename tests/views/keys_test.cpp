// Enter and Escape in the city dialog (OK is its default button, it has no
// cancel) and in the windows whose default button is "close".
#include "views_fixture.h"

#include "table/frmOrbitData.h"

#include <functional>

namespace {

TEST_F(ViewsTest, EnterInTheCityDialogAcceptsThePlaceAndEscapeDoesNothing)
{
    // Earth's box is unticked, so accepting opens only the rotation view.
    SetMainBox(frmTrace::get()->chkPlanets[2], false);
    frmWCity *city = frmWCity::get();
    PressKey(city->txtLongitude, Qt::Key_Escape);
    EXPECT_TRUE(city->isVisible());
    // This goes through loaded() first so that the check itself does not build the window.
    EXPECT_FALSE(frmPlanets::loaded() && frmPlanets::get()->isVisible());

    // Return reaches OK, the default button, whether the focus is on an option button or on a
    // check box.
    for (QWidget *focus : std::initializer_list<QWidget *>{city->optWCity[13], city->chkDistance}) {
        PressKey(focus, Qt::Key_Return);
        EXPECT_TRUE(RecordedMessages().empty());
        EXPECT_FALSE(city->isVisible());
        EXPECT_TRUE(frmPlanets::get()->isVisible());
        EXPECT_TRUE(frmPlanets::get()->tmrPlanets->isActive());
        // The timer is stopped so that the next pass has to start it again itself.
        frmPlanets::get()->tmrPlanets->stop();
    }
}

// Both keys unload each of the four windows. The events are flushed so that the next open() builds
// the window afresh.
TEST_F(ViewsTest, EnterAndEscapeCloseTheWindowsWhoseDefaultIsClose)
{
    struct Case {
        const char *window;
        std::function<QWidget *()> open;
        std::function<bool()> loaded;
    };
    const Case cases[] = {
        {"frmPlanets", [] { return frmPlanets::get(); }, [] { return frmPlanets::loaded(); }},
        {"frmView", [] { return frmView::get(); }, [] { return frmView::loaded(); }},
        {"frmAView", [] { return frmAView::get(); }, [] { return frmAView::loaded(); }},
        {"frmOrbitData", [] { return frmOrbitData::get(); }, [] { return frmOrbitData::loaded(); }},
    };
    for (const Case &c : cases) {
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.window) + " key " + std::to_string(key));
            PressKey(c.open(), key);
            EXPECT_FALSE(c.loaded());
            FlushEvents();
        }
    }
}

}  // namespace
