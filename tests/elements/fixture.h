// Shared set-up of the element editor tests: constants, a generated
// catalogue, and the editor opened on user slot 9.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/services.h"

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Record r: name "Rec r", epoch 2459000.5 + r, column 11 (M) = r mod 360.
inline void MakeCatalogue(int32_t n)
{
    ElementCatalogue.count = n;
    ElementCatalogue.name.assign(n + 1, QString());
    for (auto &column : ElementCatalogue.values) column.assign(n + 1, 0.0);
    for (int32_t r = 1; r <= n; ++r) {
        ElementCatalogue.name[r] = QStringLiteral("Rec %1").arg(r);
        ElementCatalogue.values[1][r] = 2459000.5 + r;
        ElementCatalogue.values[3][r] = 0.1;
        ElementCatalogue.values[4][r] = 5;
        ElementCatalogue.values[5][r] = 70;
        ElementCatalogue.values[6][r] = 80;
        ElementCatalogue.values[9][r] = 2.5;
        ElementCatalogue.values[10][r] = 3.95;
        ElementCatalogue.values[11][r] = r % 360;
    }
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        RecordedMessages().clear();
    }
    void TearDown() override
    {
        frmOrbitE::unload();
        frmTrace::unload();
        frmMVEM::unload();
        FlushEvents();
        RecordedMessages().clear();
    }
    // Opens the editor the way ticking slot 9 does.
    frmOrbitE *OpenEditor()
    {
        edit_slot = 9;
        frmTrace *t = frmTrace::get();
        t->chkPlanets[8]->setChecked(true);
        t->chkDistance[8]->show();
        t->fraPlanets->setEnabled(false);
        t->cmdStart->setEnabled(false);
        t->cmdStop->setEnabled(false);
        t->lblDate0->setEnabled(false);
        edit_slot = 9;
        return frmOrbitE::get();
    }
};
