// A quiet start-up on request: each of the two update-check boxes offers
// "次回から表示しない"; ticked, later starts go without it, the main window's
// date line saying once that the check failed, until the settings are reset.
#include <gtest/gtest.h>

#include "core/fieldio.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "startup/frmLogo.h"
#include "startup/frmTLEDL.h"
#include "testutil.h"
#include "ui/choices.h"
#include "ui/services.h"

#include <QDateTime>
#include <QFile>

namespace {

class QuietStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartRecordingMessages();
        dir.write(QStringLiteral("ast_com.csv"), "x");
        QFile f(dir.file(QStringLiteral("ast_com.csv")));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2021, 9, 14), QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    void TearDown() override
    {
        SetRecordedQuietAnswer(false);
        frmLogo::unload();
        frmTLEDL::unload();
        frmTrace::unload();
        FlushEvents();
    }

    // A start without update information: the splash counts down, the
    // update check runs and the main window opens.
    void StartWithoutUpdateInformation()
    {
        frmLogo::unload();
        frmTrace::unload();
        FlushEvents();
        QString error;
        ASSERT_TRUE(LoadChoices(error));
        RecordedMessages().clear();
        splash_ticks = 0;
        frmLogo *logo = frmLogo::get();
        for (int tick = 1; tick <= 10; ++tick) logo->tmrLogo_Timer();
        ASSERT_TRUE(frmTrace::get()->isVisible());
    }

    TempWorkDir dir;
};

TEST_F(QuietStart, TickedBoxesStayAwayUntilTheSettingsAreReset)
{
    // Untouched: both boxes, each offering to stay away, and no note.
    StartWithoutUpdateInformation();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_TRUE(RecordedMessages()[0].offeredQuiet && RecordedMessages()[1].offeredQuiet);
    EXPECT_TRUE(frmTrace::get()->lblDT->text().isEmpty());

    SetRecordedQuietAnswer(true);
    StartWithoutUpdateInformation();  // both ticked
    SetRecordedQuietAnswer(false);
    EXPECT_EQ(RecordedMessages().size(), 2u);

    StartWithoutUpdateInformation();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(frmTrace::get()->lblDT->text(), QStringLiteral("更新の確認ができませんでした。"));

    QString error;
    ASSERT_TRUE(RemoveChoicesFile(error));  // --reset-settings
    StartWithoutUpdateInformation();
    EXPECT_EQ(RecordedMessages().size(), 2u);
}

}  // namespace
