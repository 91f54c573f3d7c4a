// Test entry: Qt on the offscreen platform, message boxes, launches and the
// program's end recorded instead of shown or performed, and each test with a
// settings folder of its own.
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "ui/choices.h"
#include "ui/services.h"

namespace {

// Before each test, settings (and any other per-user configuration) go to a
// fresh, empty folder: nothing one test stores is seen by the next, and the
// user's own settings are never read or written.
class OwnSettingsFolder : public ::testing::EmptyTestEventListener {
public:
    explicit OwnSettingsFolder(const QString &root) : root_(root) {}
    void OnTestStart(const ::testing::TestInfo &) override { Use(QString::number(++count_)); }
    // The folder for what runs before the first test and after the last.
    void Use(const QString &name) const
    {
        const QString dir = root_ + QStringLiteral("/") + name;
        QDir().mkpath(dir);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir));
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) QSettings::setPath(format, scope, dir);
    }

private:
    QString root_;
    int count_ = 0;
};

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
    QTemporaryDir settings;
    auto *own = new OwnSettingsFolder(settings.path());
    own->Use(QStringLiteral("0"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(own);
    QApplication app(argc, argv);
    StartRecordingMessages();
    StartRecordingLaunches(true);
    StartRecordingEnd();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsFolder);
    return RUN_ALL_TESTS();
}
