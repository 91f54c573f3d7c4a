// The installed launcher: seeding the user's working folder without ever
// leaving a truncated data file, and a visible message when the folder
// cannot be used. The launcher runs from a copy of the installed layout with
// a stand-in program that records how it was started.
#include <gtest/gtest.h>

#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteExecutable(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir root(prefix.path());
        const QString lib = QStringLiteral("%1/plavoria").arg(QLatin1String(PLAVORIA_INSTALL_LIBDIR));
        const QString data = QStringLiteral("%1/plavoria").arg(QLatin1String(PLAVORIA_INSTALL_DATADIR));
        ASSERT_TRUE(root.mkpath("bin") && root.mkpath(lib) && root.mkpath(data + "/images") && root.mkpath("fake"));
        launcher = root.filePath("bin/plavoria");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLAVORIA_BINARY_DIR "/generated/plavoria"), launcher));
        QFile::setPermissions(launcher, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        record = root.filePath("record");
        WriteExecutable(root.filePath(lib + "/plavorix"),
                        "#!/bin/sh\n{ pwd; echo \"unusable=${PLAVORIA_UNUSABLE_WORKDIR:-}\"; } > \"$RECORD\"\n");
        seeds = root.filePath(data);
        planets = QByteArray(10000, 'p');
        catalogue = QByteArray(200000, 'c');
        prefix.write(data + "/planets.csv", planets);
        prefix.write(data + "/ast_com.csv", catalogue);
        prefix.write(data + "/images/1.jpg", "jpeg");
        // A copy that runs out of room halfway, as cp does on a full disk.
        WriteExecutable(root.filePath("fake/cp"),
                        "#!/bin/sh\n[ \"$1\" = -- ] && shift\nsrc=$1; dst=$2\n"
                        "[ -d \"$dst\" ] && dst=\"$dst/$(basename \"$src\")\"\n"
                        "head -c $(( $(wc -c < \"$src\") / 2 )) \"$src\" > \"$dst\"\n"
                        "echo \"cp: error writing '$dst': No space left on device\" >&2\nexit 1\n");
    }

    // Runs the launcher with the working folder work; true when it ended in time.
    bool Run(const QString &work, bool fullDisk = false)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PLAVORIA_HOME", work);
        env.insert("RECORD", record);
        if (fullDisk) env.insert("PATH", QDir(prefix.path()).filePath("fake") + ":" + env.value("PATH"));
        p.setProcessEnvironment(env);
        QFile::remove(record);
        p.start(launcher, {});
        if (!p.waitForFinished(TestTimeLimitMs())) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        return true;
    }

    QStringList Leftovers(const QString &work)
    {
        return QDir(work).entryList({"*.seed-*"}, QDir::AllEntries | QDir::Hidden);
    }

    TempWorkDir prefix;
    QString launcher, record, seeds;
    QByteArray planets, catalogue;
};

TEST_F(Launcher, SeedsTheWorkingFolderAndStartsThere)
{
    const QString work = prefix.file("home/plavoria");
    ASSERT_TRUE(Run(work));
    EXPECT_EQ(Contents(record), QDir(work).canonicalPath().toUtf8() + "\nunusable=\n");
    EXPECT_EQ(Contents(work + "/planets.csv"), planets);
    EXPECT_EQ(Contents(work + "/ast_com.csv"), catalogue);
    EXPECT_EQ(Contents(work + "/images/1.jpg"), "jpeg");
    EXPECT_TRUE(Leftovers(work).isEmpty());
    // A user's own files are kept on later starts.
    QFile::remove(work + "/ast_com.csv");
    prefix.write("home/plavoria/planets.csv", "mine");
    ASSERT_TRUE(Run(work));
    EXPECT_EQ(Contents(work + "/planets.csv"), "mine");
    EXPECT_EQ(Contents(work + "/ast_com.csv"), catalogue);
}

// A copy that fails halfway leaves no file at all (the program then says
// which one is missing), and the next start seeds it.
TEST_F(Launcher, FailedCopyLeavesNoTruncatedFile)
{
    const QString work = prefix.file("home/plavoria");
    ASSERT_TRUE(Run(work, true));
    EXPECT_TRUE(QFileInfo::exists(record));
    for (const char *name : {"planets.csv", "ast_com.csv", "images"})
        EXPECT_FALSE(QFileInfo::exists(work + "/" + name)) << name;
    EXPECT_TRUE(Leftovers(work).isEmpty());
    ASSERT_TRUE(Run(work));
    EXPECT_EQ(Contents(work + "/ast_com.csv"), catalogue);
    EXPECT_EQ(Contents(work + "/images/1.jpg"), "jpeg");
}

TEST_F(Launcher, RealFullDiskLeavesNoTruncatedFile)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    ASSERT_TRUE(Run(disk.path()));
    EXPECT_EQ(Contents(disk.file("planets.csv")), planets);
    EXPECT_FALSE(QFileInfo::exists(disk.file("ast_com.csv")));
    EXPECT_TRUE(Leftovers(disk.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(record));
}

// A working folder that cannot be made: the program is started to show why.
TEST_F(Launcher, UnusableWorkingFolderIsHandedToTheProgram)
{
    prefix.write("plain", "a file");
    const QString work = prefix.file("plain/plavoria");
    ASSERT_TRUE(Run(work));
    EXPECT_TRUE(Contents(record).endsWith("\nunusable=" + work.toUtf8() + "\n")) << Contents(record).constData();
}

}  // namespace
