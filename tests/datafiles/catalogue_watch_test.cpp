// Noticing that the catalogue file changed on disk after it was read.
#include <gtest/gtest.h>

#include "core/cataloguewatch.h"
#include "core/state.h"
#include "testutil.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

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

// Each part of the file's identity counts on its own: the modification
// time moved by one nanosecond or by one whole second, and another file of
// the same size and the very same time renamed over it (only the inode
// differs). Set back exactly, the time no longer counts as a change.
TEST(CatalogueWatch, EachPartOfTheIdentityCountsAlone)
{
    auto setTime = [](const QString &path, const timespec &when) {
        const timespec times[2] = {when, when};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    auto timeOf = [](const QString &path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mtim;
    };
    struct Case {
        const char *what;
        long seconds, nanoseconds;  // moved by
        bool changed;
    } cases[] = {
        {"the time set again as it was", 0, 0, false},  {"the time a nanosecond later", 0, 1, true},
        {"the time a nanosecond earlier", 0, -1, true}, {"the time a second later", 1, 0, true},
        {"the time a second earlier", -1, 0, true},
    };
    TempWorkDir dir;
    const QString path = dir.file("ast_com.csv");
    dir.write("ast_com.csv", kCatalogue);
    timespec base{1700000000, 500000000};
    ASSERT_TRUE(setTime(path, base));
    QString error;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setTime(path, base));
        ASSERT_TRUE(ReadWatchedCatalogue(path, error)) << error.toStdString();
        timespec moved{base.tv_sec + c.seconds, base.tv_nsec + c.nanoseconds};
        ASSERT_TRUE(setTime(path, moved));
        EXPECT_EQ(CatalogueChangedOnDisk(), c.changed);
    }
    // Only the inode: the same bytes and the same time, another file.
    ASSERT_TRUE(setTime(path, base));
    ASSERT_TRUE(ReadWatchedCatalogue(path, error));
    dir.write("new.csv", kCatalogue);
    ASSERT_TRUE(setTime(dir.file("new.csv"), timeOf(path)));
    ASSERT_EQ(::rename(QFile::encodeName(dir.file("new.csv")).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(FileIdentityOf(path).size, qint64(kCatalogue.size()));
    EXPECT_TRUE(CatalogueChangedOnDisk());
    ForgetWatchedCatalogue();
    EXPECT_FALSE(CatalogueChangedOnDisk());
}

}  // namespace
