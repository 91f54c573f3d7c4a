// Enter and Escape on the download prompt: "no" is its default button.
#include <gtest/gtest.h>

#include "sim/frmTrace.h"
#include "startup/frmTLEDL.h"
#include "testutil.h"
#include "ui/services.h"

namespace {

class PromptKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmTLEDL::unload();
        frmTrace::get()->hide();
        FlushEvents();
        RecordedMessages().clear();
        StartRecordingLaunches(true);
        RecordedLaunches().clear();
        endsBefore = EndRequests();
    }
    void TearDown() override
    {
        frmTLEDL::unload();
        frmTrace::get()->hide();
        FlushEvents();
    }
    // The prompt answered "no": it is gone and the main window is shown,
    // nothing launched, the program going on.
    void ExpectNo()
    {
        EXPECT_FALSE(frmTLEDL::loaded());
        EXPECT_TRUE(frmTrace::get()->isVisible());
        EXPECT_TRUE(RecordedLaunches().empty());
        EXPECT_EQ(EndRequests(), endsBefore);
    }
    int endsBefore = 0;
};

TEST_F(PromptKeys, EnterAsThePromptOpensAnswersNo)
{
    PressKeyAsItOpens(frmTLEDL::get(), Qt::Key_Return);
    ExpectNo();
}

TEST_F(PromptKeys, EnterOrEscapeOnThePromptAnswersNo)
{
    for (int key : {Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        frmTLEDL *prompt = frmTLEDL::get();
        PressKey(prompt, key);
        ExpectNo();
        FlushEvents();
        frmTrace::get()->hide();
    }
}

TEST_F(PromptKeys, EnterOnAFocusedYesAnswersYes)
{
    PressKey(frmTLEDL::get()->cmdYes, Qt::Key_Return);
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0].program, QStringLiteral("ELEMFETCH"));
}

}  // namespace
