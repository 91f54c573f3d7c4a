// Shared set-up of the element editor tests: constants, a generated
// catalogue, and the editor opened on user slot 9.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/state.h"
#include "elements/frmOrbitE.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/services.h"

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Record r: name "Rec r" unless names gives another, epoch 2459000.5 + r,
// column 11 (M) = r mod 360, column 7 from comets (0 for the others).
inline void MakeCatalogue(int32_t n, const std::map<int32_t, QString> &names = {},
                          const std::map<int32_t, double> &comets = {})
{
    std::vector<CatalogueRow> rows(static_cast<size_t>(n));
    for (int32_t r = 1; r <= n; ++r) {
        CatalogueRow &row = rows[size_t(r - 1)];
        const auto name = names.find(r);
        row.name = name != names.end() ? name->second : QStringLiteral("Rec %1").arg(r);
        row.values[1] = 2459000.5 + r;
        row.values[3] = 0.1;
        row.values[4] = 5;
        row.values[5] = 70;
        row.values[6] = 80;
        const auto comet = comets.find(r);
        row.values[7] = comet != comets.end() ? comet->second : 0;
        row.values[9] = 2.5;
        row.values[10] = 3.95;
        row.values[11] = r % 360;
    }
    ASSERT_TRUE(LoadCatalogue(rows));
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
