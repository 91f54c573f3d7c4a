// The companion tools' work: fetching update information and replacing the
// element catalogue only with data that reads back completely.
#include <gtest/gtest.h>

#include "tools/common/fetch.h"
#include "core/state.h"
#include "testutil.h"
#include "core/fieldio.h"

#include <QDir>
#include <QFile>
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
class TinyHttpServer {
public:
    TinyHttpServer(QByteArray status, QByteArray body, bool silent = false)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [=, this] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                socket->readAll();
                if (silent) return;
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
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
        QString(), "   ", "http://127.0.0.1:1/dim.csv", notFound.url(), silent.url(),
        dir.file("missing.csv"), "ftp://example.invalid/dim.csv",
    };
    for (const QString &address : cases) {
        SCOPED_TRACE(address.toStdString());
        QString error;
        EXPECT_FALSE(FetchUpdateInfo(address, "dim.csv", error, 1500));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
}

class ElementFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetState();
        old = EncodeCp932(QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0\r\n"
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
    ASSERT_TRUE(FetchElements(PLAVORIA_SOURCE_DIR "/tests/fixtures/sbdb_comets.json", dir.path(), error,
                              &records))
        << error.toStdString();
    EXPECT_EQ(records, 3);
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

TEST(ProgramRestart, StartsOnlyABareProgramNameFromTheToolsFolder)
{
    TempWorkDir dir;
    dir.write("plavorix", "#!/bin/sh\n");
    QFile::setPermissions(dir.file("plavorix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir.write("notes.txt", "not a program");
    struct Call { QString path; QStringList args; QString work; };
    std::vector<Call> calls;
    auto recorder = [&](const QString &p, const QStringList &a, const QString &w) {
        calls.push_back({p, a, w});
        return true;
    };
    QString error;
    for (const char *refused : {"../plavorix", "/bin/sh", "sub/plavorix", "..", "", "-e",
                                "..\\plavorix", "notes.txt", "missing"}) {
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
