// Shared set-up of the view tests: the constants as the entry procedure
// leaves them, the picture centres from the designs, and every window
// unloaded afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalBlocker>
#include <cmath>

#include "core/calendar.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "views/frmAView.h"
#include "views/frmImage.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"
#include "views/frmWCity.h"

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        FillCityTable();
        CityTable.lat_deg[14] = 35;
        CityTable.lon_deg[14] = 137;
        for (int k = 9; k <= 11; ++k) BodyTable.rotation_days[k] = 1;
        ViewSettings.planet_center_px = std::floor(frmPlanets::get()->picPlanets->innerWidth() / 2);
        ViewSettings.aview_center_px = frmAView::get()->picAView->innerWidth() / 2.0;
        RecordedMessages().clear();
    }

    void TearDown() override
    {
        frmImage::unload();
        frmView::unload();
        frmWCity::unload();
        frmPlanets::unload();
        frmAView::unload();
        frmTrace::unload();
        FlushEvents();
    }

    // Ticks or unticks a main-window box without running its handler; the
    // run model learns the choice as the main window would tell it.
    static void SetMainBox(QCheckBox *box, bool on)
    {
        {
            const QSignalBlocker block(box);
            box->setChecked(on);
        }
        frmTrace *t = frmTrace::get();
        for (int i = 0; i < 11; ++i)
            if (box == t->chkPlanets[i]) RunModel::get().setShown(i + 1, on);
        if (box == t->chkShade) RunModel::get().setShading(on);
    }

    static void SetHelio(int k, double x, double y, double z)
    {
        BodyTable.helio_au[1][k] = x;
        BodyTable.helio_au[2][k] = y;
        BodyTable.helio_au[3][k] = z;
    }

    static QRgb Pal(int i) { return PaletteColor(i).rgb(); }
};

// The sky view with no body ticked on the main window, markers at their
// designed sizes and the place's zenith along −x.
class SkyViewTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        sky = frmView::get();
        trace = frmTrace::get();
        for (int i = 0; i < 11; ++i) SetMainBox(trace->chkPlanets[i], false);
        for (int j = 1; j <= 11; ++j)
            sky->shaPlanets[j - 1]->setBounds(0, 0, 2 * BodyTable.marker_radius_px[j] + 1,
                                              2 * BodyTable.marker_radius_px[j] + 1);
        observer_xyz.spun[1] = -100;
        observer_xyz.spun[2] = observer_xyz.spun[3] = 0;
    }

    frmView *sky = nullptr;
    frmTrace *trace = nullptr;
};
