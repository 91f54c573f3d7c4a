// Noticing that the catalogue file changed on disk after it was read.
#include <gtest/gtest.h>

#include "core/cataloguewatch.h"
#include "core/state.h"
#include "testutil.h"

#include <QDateTime>
#include <QFile>
#include <functional>

namespace {

const QByteArray kCatalogue =
    "\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"A\",\"1 Ceres\",2459396.5,0,0.0785,10.59,4.6,80.3,73.6,0,2.77,4.6,291.4\r\n";

// Each way another program may change the file under the program, and a
// file left alone.
TEST(CatalogueWatch, SizeTimeAndIdentityOfTheFileReadAreWatched)
{
    struct Case {
        const char *what;
        std::function<void(TempWorkDir &)> change;
        bool changed;
    } cases[] = {
        {"left alone", [](TempWorkDir &) {}, false},
        {"rewritten in place, longer", [](TempWorkDir &d) { d.write("ast_com.csv", kCatalogue + kCatalogue); }, true},
        {"rewritten in place, same size and a new time",
         [](TempWorkDir &d) {
             QFile f(d.file("ast_com.csv"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(kCatalogue).replace("Ceres", "Pales"));
             f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
         },
         true},
        {"another file renamed over it",
         [](TempWorkDir &d) {
             d.write("new.csv", kCatalogue);
             QFile f(d.file("new.csv"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.setFileTime(QFileInfo(d.file("ast_com.csv")).lastModified(), QFileDevice::FileModificationTime);
             f.close();
             ASSERT_EQ(::rename(QFile::encodeName(d.file("new.csv")).constData(),
                                QFile::encodeName(d.file("ast_com.csv")).constData()),
                       0);
         },
         true},
        {"deleted", [](TempWorkDir &d) { QFile::remove(d.file("ast_com.csv")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkDir dir;
        dir.write("ast_com.csv", kCatalogue);
        QString error;
        ASSERT_TRUE(ReadWatchedCatalogue(dir.file("ast_com.csv"), error)) << error.toStdString();
        EXPECT_FALSE(CatalogueChangedOnDisk());
        c.change(dir);
        EXPECT_EQ(CatalogueChangedOnDisk(), c.changed);
    }
    // A catalogue that could not be read leaves the file watched before.
    TempWorkDir dir;
    dir.write("ast_com.csv", kCatalogue);
    QString error;
    ASSERT_TRUE(ReadWatchedCatalogue(dir.file("ast_com.csv"), error));
    dir.write("broken.csv", "\"h\"");
    EXPECT_FALSE(ReadWatchedCatalogue(dir.file("broken.csv"), error));
    EXPECT_FALSE(CatalogueChangedOnDisk());
    ForgetWatchedCatalogue();
}

}  // namespace
