// The companion tools' work: fetching update information and replacing the
// element catalogue only with data that reads back completely.
#include <gtest/gtest.h>

#include "tools/common/fetch.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray Fixture(const char *name)
{
    return ReadAll(QStringLiteral(PLAVORIA_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
}

QStringList Entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// A one-shot HTTP server on the loopback interface answering every request
// with the given status and body (or with nothing at all, to time out).
// An endless answer has no length, or comes in chunks without end. Every
// answer stops after a minute at the latest.
class TinyHttpServer {
public:
    TinyHttpServer(QByteArray status, QByteArray body, bool silent = false, bool endless = false, bool chunked = false)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [=, this] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                socket->readAll();
                if (silent) return;
                if (endless) {
                    const QByteArray piece =
                        chunked ? "10000\r\n" + QByteArray(65536, 'z') + "\r\n" : QByteArray(65536, 'z');
                    socket->write(chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                          : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                    auto *clock = new QElapsedTimer;
                    clock->start();
                    QObject::connect(socket, &QObject::destroyed, [clock] { delete clock; });
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, piece, clock] {
                        if (clock->elapsed() > 60000)
                            socket->abort();
                        else if (socket->bytesToWrite() < 4 * 65536)
                            socket->write(piece);
                    });
                    socket->write(piece);
                    return;
                }
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }
    QString url(const char *path = "/dim.csv") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }
    QTcpServer server;
};

TEST(UpdateInfoFetch, CopiesLocalFilesAndHttpAnswers)
{
    TempWorkDir dir;
    const QByteArray info = EncodeCp932(QStringLiteral("Plavoria,2.5\r\n潜在的危険小惑星の軌道要素,2021/9/14\r\n"));
    dir.write("source.csv", info);
    QString error;
    ASSERT_TRUE(FetchUpdateInfo(dir.file("source.csv"), "dim.csv", error)) << error.toStdString();
    EXPECT_EQ(ReadAll("dim.csv"), info);
    QFile::remove("dim.csv");
    ASSERT_TRUE(FetchUpdateInfo(QUrl::fromLocalFile(dir.file("source.csv")).toString(), "dim.csv", error));
    EXPECT_EQ(ReadAll("dim.csv"), info);
    QFile::remove("dim.csv");

    TinyHttpServer server("200 OK", info);
    ASSERT_TRUE(FetchUpdateInfo(server.url(), "dim.csv", error)) << error.toStdString();
    EXPECT_EQ(ReadAll("dim.csv"), info);
}

TEST(UpdateInfoFetch, FailuresWriteNothing)
{
    TempWorkDir dir;
    TinyHttpServer notFound("404 Not Found", "no such file");
    TinyHttpServer silent("200 OK", "", true);
    const QString cases[] = {
        QString(),
        "   ",
        "http://127.0.0.1:1/dim.csv",
        notFound.url(),
        silent.url(),
        dir.file("missing.csv"),
        "ftp://example.invalid/dim.csv",
    };
    for (const QString &address : cases) {
        SCOPED_TRACE(address.toStdString());
        QString error;
        EXPECT_FALSE(FetchUpdateInfo(address, "dim.csv", error, 1500));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
}

// Endless sources end at the size limit, promptly, for local files,
// devices and HTTP alike, chunked answers included; a named pipe is no file
// to fetch, and an empty answer is a failure.
TEST(UpdateInfoFetch, EndlessEmptyAndSpecialSourcesAreRefused)
{
    TempWorkDir dir;
    TinyHttpServer endless("", "", false, true);
    TinyHttpServer chunked("", "", false, true, true);
    TinyHttpServer noContent("204 No Content", "");
    TinyHttpServer emptyOk("200 OK", "");
    FifoWithGuard pipe(dir.file("pipe"));
    ASSERT_TRUE(pipe.made());
    dir.write("empty.csv", "");
    struct Case {
        QString address;
        const char *says;
    } cases[] = {
        {"/dev/zero", "大きすぎます"},
        {"file:///dev/zero", "大きすぎます"},
        {endless.url(), "大きすぎます"},
        {chunked.url(), "大きすぎます"},
        {dir.file("pipe"), "通常のファイルではありません"},
        {"/dev/null", "受け取ったデータが空です"},
        {dir.file("empty.csv"), "受け取ったデータが空です"},
        {noContent.url(), "受け取ったデータが空です"},
        {emptyOk.url(), "受け取ったデータが空です"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QElapsedTimer clock;
        clock.start();
        QString error;
        EXPECT_FALSE(FetchUpdateInfo(c.address, "dim.csv", error, 1500));
        EXPECT_LT(clock.elapsed(), TestTimeLimitMs() / 2);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists("dim.csv"));
    }
    // A local file of exactly the limit is taken, one byte more is not.
    QString error;
    dir.write("limit.csv", QByteArray(UPDATE_INFO_MAX_BYTES, 'x'));
    EXPECT_TRUE(FetchUpdateInfo(dir.file("limit.csv"), "dim.csv", error)) << error.toStdString();
    dir.write("over.csv", QByteArray(UPDATE_INFO_MAX_BYTES + 1, 'x'));
    EXPECT_FALSE(FetchUpdateInfo(dir.file("over.csv"), "dim.csv", error));
    // Element data is bounded in time, and refuses pipes, the same way;
    // nothing of the answer is left in the folder.
    TinyHttpServer silent("200 OK", "", true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(FetchElements(silent.url(), dir.path(), error, nullptr, 300));
    EXPECT_LT(clock.elapsed(), TestTimeLimitMs() / 2);
    EXPECT_TRUE(error.contains(QStringLiteral("秒以内に読み終えられませんでした"))) << error.toStdString();
    EXPECT_FALSE(FetchElements(dir.file("pipe"), dir.path(), error, nullptr, 300));
    EXPECT_TRUE(error.contains(QStringLiteral("通常のファイルではありません"))) << error.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({"ast_com.csv*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(UpdateInfoFetch, ReasonsAreJapanese)
{
    TempWorkDir dir;
    TinyHttpServer notFound("404 Not Found", "no such file");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        QString address;
        const char *says;
    } cases[] = {
        {notFound.url(), "サーバーの応答 404: 見つかりません"},
        {"http://127.0.0.1:1/dim.csv", "接続を拒否されました"},
        {dir.file("missing.csv"), "ファイルまたはフォルダが見つかりません"},
        {dir.file("folder"), "フォルダです"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(FetchUpdateInfo(c.address, "dim.csv", error, 1500));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        for (const char *english : {"Error", "error", "No such", "denied", "Not Found"})
            EXPECT_FALSE(error.contains(QLatin1String(english))) << error.toStdString();
    }
}

// dim.csv on a full disk: nothing written, the reason said.
TEST(UpdateInfoFetch, FullDiskWritesNothing)
{
    TempWorkDir dir;
    dir.write("source.csv", "Plavoria,2.5\r\n");
    for (const qint64 at : {qint64(0), qint64(5), qint64(1000)}) {
        SetWriteFault(at, ENOSPC);
        QString error;
        const bool ok = FetchUpdateInfo(dir.file("source.csv"), "dim.csv", error);
        SetWriteFault(-1, 0);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QStringLiteral("ディスクの空き容量が足りません"))) << error.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{"source.csv"});
    }
}

class ElementFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetState();
        old =
            EncodeCp932(QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                                       "\"-\",\"-\",0,0,0,0,0,0,0,0,0,0,0\r\n"
                                       "\"MBA\",\"old body\",1,2,0.1,4,5,6,0,0,9,10,11\r\n"));
        dir.write("ast_com.csv", old);
    }
    QByteArray old;
    TempWorkDir dir;
};

TEST_F(ElementFetch, GoodDataReplacesTheCatalogueAndKeepsTheOldOne)
{
    dir.write("ast_com.csv.bak", "an older backup");
    QString error;
    int records = 0;
    ASSERT_TRUE(FetchElements(PLAVORIA_SOURCE_DIR "/tests/fixtures/sbdb_comets.json", dir.path(), error, &records))
        << error.toStdString();
    EXPECT_EQ(records, 2);  // the parabola C/-146 P1 is left out
    EXPECT_EQ(ReadAll("ast_com.csv.bak"), old);
    EXPECT_TRUE(ReadAll("ast_com.csv").contains("\"1P/Halley\""));
    EXPECT_EQ(Entries(dir.path()), (QStringList{"ast_com.csv", "ast_com.csv.bak"}));

    // Over http, and a ready catalogue is taken as it is.
    const QByteArray ready = ReadAll("ast_com.csv");
    dir.write("ast_com.csv", old);
    TinyHttpServer server("200 OK", ready);
    ASSERT_TRUE(FetchElements(server.url("/ast_com.csv"), dir.path(), error)) << error.toStdString();
    EXPECT_EQ(ReadAll("ast_com.csv"), ready);
    EXPECT_EQ(ReadAll("ast_com.csv.bak"), old);
}

TEST_F(ElementFetch, FirstCatalogueNeedsNoBackup)
{
    QFile::remove("ast_com.csv");
    QString error;
    ASSERT_TRUE(FetchElements(PLAVORIA_SOURCE_DIR "/tests/fixtures/sbdb_asteroids.json", dir.path(), error));
    EXPECT_EQ(Entries(dir.path()), QStringList{"ast_com.csv"});
}

TEST_F(ElementFetch, AnyFailureKeepsTheOldCatalogueAndLeavesNothingBehind)
{
    const QByteArray good = Fixture("sbdb_comets.json");
    QByteArray nulls = good;
    nulls.replace("\"0.967142908462304\"", "null");
    QByteArray missing = good;
    missing.replace("\"tp\",", "\"tp_cal\",");
    const std::pair<const char *, QByteArray> inputs[] = {
        {"truncated JSON", good.left(good.size() - 40)},
        {"null eccentricity", nulls},
        {"missing field", missing},
        {"html page", "<html>Service Unavailable</html>"},
        {"empty", ""},
    };
    for (const auto &[what, bytes] : inputs) {
        SCOPED_TRACE(what);
        TempWorkDir source;
        source.write("elements.json", bytes);
        const QString path = source.file("elements.json");
        QDir::setCurrent(dir.path());
        QString error;
        EXPECT_FALSE(FetchElements(path, dir.path(), error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(dir.file("ast_com.csv")), old);
        EXPECT_EQ(Entries(dir.path()), QStringList{"ast_com.csv"});
    }
    QString error;
    EXPECT_FALSE(FetchElements("http://127.0.0.1:1/", dir.path(), error, nullptr, 1500));
    EXPECT_FALSE(FetchElements(QString(), dir.path(), error));
    EXPECT_EQ(ReadAll(dir.file("ast_com.csv")), old);
    EXPECT_EQ(Entries(dir.path()), QStringList{"ast_com.csv"});
}

// The install on a full disk, met anywhere in the write of the new
// catalogue or of its flush: the old catalogue and its backup stay byte for
// byte, nothing else is left, and the reason is the full disk.
TEST_F(ElementFetch, FullDiskKeepsTheOldCatalogue)
{
    dir.write("ast_com.csv.bak", "an older backup");
    const QByteArray catalogue = old + "\"MBA\",\"new body\",1,2,0.1,4,5,6,0,0,9,10,11\r\n";
    for (const qint64 at : {qint64(0), qint64(100), qint64(catalogue.size() - 1), qint64(catalogue.size())}) {
        SCOPED_TRACE(at);
        SetWriteFault(at, ENOSPC);
        QString error;
        const bool ok = InstallCatalogue(dir.path(), catalogue, error);
        SetWriteFault(-1, 0);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QStringLiteral("ディスクの空き容量が足りません"))) << error.toStdString();
        EXPECT_EQ(ReadAll(dir.file("ast_com.csv")), old);
        EXPECT_EQ(ReadAll(dir.file("ast_com.csv.bak")), "an older backup");
        EXPECT_EQ(Entries(dir.path()), (QStringList{"ast_com.csv", "ast_com.csv.bak"}));
    }
    QString error;
    ASSERT_TRUE(InstallCatalogue(dir.path(), catalogue, error)) << error.toStdString();
    EXPECT_EQ(ReadAll(dir.file("ast_com.csv")), catalogue);
    EXPECT_EQ(ReadAll(dir.file("ast_com.csv.bak")), old);
}

// The same with the real tools on a small disk. ELEMFETCH: with room for
// less than the new catalogue it refuses and keeps the old one; with room
// for the new catalogue and a backup copy but not for a second copy of the
// new one (where an install that writes the catalogue twice fails) it
// installs. VERFETCH: with no room, no dim.csv.
TEST(CompanionTools, FullDisk)
{
    constexpr qint64 kDisk = 512 * 1024;
    SmallDisk disk(kDisk);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    auto pages = [](qint64 n) { return (n + 4095) / 4096 * 4096; };
    QByteArray head = "\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n";
    QByteArray oldCat = head, newCat = head;
    for (int i = 0; i < 1500; ++i)
        oldCat += "\"A\",\"old " + QByteArray::number(i) + "\",2459396.5,2.2,0.1,1,1,1,0,0,2.5,3.95,10\r\n";
    for (int i = 0; i < 2000; ++i)
        newCat += "\"A\",\"new " + QByteArray::number(i) + "\",2459396.5,2.2,0.1,1,1,1,0,0,2.5,3.95,10\r\n";
    TempWorkDir source;
    source.write("new.csv", newCat);
    QFile f(disk.file("ast_com.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oldCat);
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLAVORIA_ELEMENTS_URL", source.file("new.csv"));
    source.write("dim.csv", QByteArray(8000, 'd'));
    env.insert("PLAVORIA_UPDATE_URL", source.file("dim.csv"));
    auto run = [&](const char *tool, const QString &argument, QString &said) {
        QProcess p;
        p.setWorkingDirectory(disk.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PLAVORIA_WORKDIR "/") + QLatin1String(tool), {argument});
        if (!p.waitForFinished(TestTimeLimitMs())) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        said = QString::fromUtf8(p.readAll());
        return p.exitCode();
    };
    auto leaveFree = [&](qint64 free) {
        QFile filler(disk.file("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Truncate));
        filler.write(QByteArray(kDisk - pages(oldCat.size()) - free, 'f'));
    };

    QString said;
    leaveFree(pages(newCat.size()) / 2);
    // The program to start again does not exist, so the exit code is not
    // zero in either case; what was said and what is on the disk tell.
    run("ELEMFETCH", QStringLiteral("no-such-program"), said);
    EXPECT_TRUE(said.contains(QStringLiteral("ディスクの空き容量が足りません"))) << said.toStdString();
    EXPECT_EQ(ReadAll(disk.file("ast_com.csv")), oldCat);
    EXPECT_EQ(Entries(disk.path()), (QStringList{"ast_com.csv", "filler"}));

    leaveFree(pages(oldCat.size()) + pages(newCat.size()) * 3 / 2);
    run("ELEMFETCH", QStringLiteral("no-such-program"), said);
    EXPECT_TRUE(said.contains(QStringLiteral("ast_com.csv (2000)"))) << said.toStdString();
    EXPECT_EQ(ReadAll(disk.file("ast_com.csv")), newCat);
    EXPECT_EQ(ReadAll(disk.file("ast_com.csv.bak")), oldCat);

    QFile::remove(disk.file("ast_com.csv"));
    leaveFree(4096);
    EXPECT_NE(run("VERFETCH", QStringLiteral("dim.csv"), said), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("ディスクの空き容量が足りません"))) << said.toStdString();
    EXPECT_EQ(Entries(disk.path()), (QStringList{"ast_com.csv.bak", "filler"}));
}

// The real tools against an answer that comes in chunks without end (from a
// server on 127.0.0.1 that stops after a minute): they stop at their limit
// (VERFETCH) or at the full disk (ELEMFETCH, on a small one), write nothing
// and never hold more than a little of the answer in memory.
TEST(CompanionTools, EndlessChunkedAnswerStopsWithLittleMemory)
{
    TinyHttpServer chunked("", "", false, true, true);
    auto run = [&](const char *tool, const QString &folder, const char *variable, QString &said) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(variable, chunked.url());
        QProcess p;
        p.setWorkingDirectory(folder);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PLAVORIA_WORKDIR "/") + QLatin1String(tool),
                {QLatin1String(tool) == QLatin1String("VERFETCH") ? QStringLiteral("dim.csv")
                                                                  : QStringLiteral("no-such-program")});
        // The server answers from this thread: serve it while waiting.
        QElapsedTimer clock;
        clock.start();
        while (!p.waitForFinished(20) && clock.elapsed() < TestTimeLimitMs()) QCoreApplication::processEvents();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        said = QString::fromUtf8(p.readAll());
        return p.exitCode();
    };
    // The largest resident size of any child that has ended, MB.
    auto peakMegabytes = [] {
        struct rusage usage {};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss / 1024.0;
    };

    TempWorkDir dir;
    QString said;
    EXPECT_EQ(run("VERFETCH", dir.path(), "PLAVORIA_UPDATE_URL", said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("大きすぎます"))) << said.toStdString();
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
    EXPECT_LT(peakMegabytes(), 100);

    SmallDisk disk(16 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    QFile old(disk.file("ast_com.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old catalogue");
    old.close();
    run("ELEMFETCH", disk.path(), "PLAVORIA_ELEMENTS_URL", said);
    EXPECT_TRUE(said.contains(QStringLiteral("ディスクの空き容量が足りません")) ||
                said.contains(QStringLiteral("秒以内に読み終えられませんでした")))
        << said.toStdString();
    EXPECT_EQ(ReadAll(disk.file("ast_com.csv")), QByteArray("old catalogue"));
    EXPECT_EQ(Entries(disk.path()), QStringList{"ast_com.csv"});
    EXPECT_LT(peakMegabytes(), 100);
}

// Temporary files of a killed earlier run are removed by the next one;
// those of a run still going are left alone.
TEST_F(ElementFetch, StaleTemporariesAreRemoved)
{
    const QString ended = QStringLiteral("ast_com.csv.part-%1-q1").arg(EndedProcessId());
    const QString running = QStringLiteral("ast_com.csv.part-%1-q2").arg(qint64(::getppid()));
    dir.write(ended, QByteArray(4096, 'x'));
    dir.write(running, "being written");
    dir.write("ast_com.a1B2c3.tmp", "left by an earlier version");
    QFile legacy(dir.file("ast_com.a1B2c3.tmp"));
    ASSERT_TRUE(legacy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(legacy.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    legacy.close();
    // Also when this run fails.
    QString error;
    EXPECT_FALSE(FetchElements("http://127.0.0.1:1/", dir.path(), error, nullptr, 1500));
    EXPECT_EQ(Entries(dir.path()), (QStringList{"ast_com.csv", running}));
    ASSERT_TRUE(FetchElements(PLAVORIA_SOURCE_DIR "/tests/fixtures/sbdb_comets.json", dir.path(), error))
        << error.toStdString();
    EXPECT_EQ(Entries(dir.path()), (QStringList{"ast_com.csv", "ast_com.csv.bak", running}));
}

TEST(ProgramRestart, StartsOnlyABareProgramNameFromTheToolsFolder)
{
    TempWorkDir dir;
    dir.write("plavorix", "#!/bin/sh\n");
    QFile::setPermissions(dir.file("plavorix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir.write("notes.txt", "not a program");
    struct Call {
        QString path;
        QStringList args;
        QString work;
    };
    std::vector<Call> calls;
    auto recorder = [&](const QString &p, const QStringList &a, const QString &w) {
        calls.push_back({p, a, w});
        return true;
    };
    QString error;
    for (const char *refused :
         {"../plavorix", "/bin/sh", "sub/plavorix", "..", "", "-e", "..\\plavorix", "notes.txt", "missing"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(RestartProgram(QString::fromLatin1(refused), dir.path(), "/work", error, recorder));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(RestartProgram("plavorix", dir.path(), "/work", error, recorder)) << error.toStdString();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, QDir(dir.path()).absoluteFilePath("plavorix"));
    EXPECT_TRUE(calls[0].args.isEmpty());
    EXPECT_EQ(calls[0].work, "/work");
}

}  // namespace

TEST(UpdateInfoFetch, OutputNameMustStayInTheWorkingFolder)
{
    for (const char *name : {"dim.csv", "dim", ".dim.csv"}) EXPECT_TRUE(IsBareFileName(name)) << name;
    for (const char *name : {"", "../dim.csv", "/tmp/dim.csv", "sub/dim.csv", "..", "a\\b", "-o"})
        EXPECT_FALSE(IsBareFileName(name)) << name;
}
