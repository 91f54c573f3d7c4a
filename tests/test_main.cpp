// Test entry: Qt on the offscreen platform, message boxes, launches and the
// program's end recorded instead of shown or performed.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/choices.h"
#include "ui/services.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// Every test starts as a first start does: with a settings folder of its
// own, empty, and nothing remembered from an earlier test.
class FreshSettingsFolder : public ::testing::EmptyTestEventListener {
public:
    FreshSettingsFolder() { SetChoicesFolder(m_between.path()); }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        SetChoicesFolder(m_folder->path());
        ForgetChoices();
        ResetChoicesTroubleReport();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        ForgetChoices();
        SetChoicesFolder(m_between.path());
        m_folder.reset();
    }

private:
    QTemporaryDir m_between;  // used outside any test (never the user's own)
    std::unique_ptr<QTemporaryDir> m_folder;
};

}  // namespace

int main(int argc, char **argv)
{
    // A test program may ask for an offscreen screen of its own (a
    // configured size) before main; any other platform becomes offscreen.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen:")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    StartRecordingMessages();
    StartRecordingLaunches(true);
    StartRecordingEnd();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsFolder);
    return RUN_ALL_TESTS();
}
