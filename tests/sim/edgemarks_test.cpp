// A ticked body outside the orbit picture is marked at the picture's edge
// with an arrow toward it and its name; the picture itself is unchanged.
#include "simfixture.h"

#include "core/approach.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/edgemarks.h"
#include "ui/palette.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

TEST_F(SimTest, ABodyOffThePictureIsMarkedAtItsEdge)
{
    // The Earth and 1P/Halley: the automatic scale fits the Earth, and
    // Halley (near aphelion in 2021) lies far outside.
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    ElementSet set;
    const QString halley = QStringLiteral("1P/Halley");
    ASSERT_TRUE(CatalogueRecordSet(CatalogueRecordNamed(halley), set));
    StoreElementSlot(9, set, halley);
    Choose({3});
    {
        // Ticked as after the element editor's OK.
        const QSignalBlocker quiet(t->chkPlanets[8]);
        t->chkPlanets[8]->setChecked(true);
    }
    RunModel::get().endSlotEdit(9, true);
    StartRun(1);
    ASSERT_TRUE(t->running());

    const EdgeMarks *marks = EdgeMarks::of(t->picTrace);
    ASSERT_EQ(marks->arrows().size(), 1u);
    const EdgeArrow &a = marks->arrows()[0];
    EXPECT_EQ(a.name, halley);
    EXPECT_EQ(a.color, PaletteColor(BodyTable.color_index[9]));
    EXPECT_TRUE(marks->isVisibleTo(t->picTrace));
    // At the edge, pointing from the centre toward Halley.
    const double c = ViewSettings.trace_center_px, s = ViewSettings.scale_px_per_au;
    const double hx = c + BodyTable.screen_xyz[1][9] * s, hy = c - BodyTable.screen_xyz[2][9] * s;
    const int w = t->picTrace->innerWidth();
    EXPECT_TRUE(std::min({a.tip.x(), a.tip.y(), w - 1 - a.tip.x(), w - 1 - a.tip.y()}) < 4)
        << a.tip.x() << "," << a.tip.y();
    EXPECT_NEAR(a.angle, std::atan2(hy - c, hx - c), 1e-9);
    EXPECT_TRUE(marks->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
