// Test entry: Qt on the offscreen platform, message boxes, launches and the
// program's end recorded instead of shown or performed.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/services.h"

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
    return RUN_ALL_TESTS();
}
