// The entry procedure: what it fills, what it shows, and how it stops when a
// tool or a data file is missing or damaged.
#include <gtest/gtest.h>

#include "core/cataloguewatch.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/state.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "startup/Start.h"
#include "startup/frmLogo.h"
#include "ui/palette.h"
#include "ui/services.h"
#include "ui/updatefile.h"
#include "core/fieldio.h"
#include "testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <unistd.h>
#include <functional>
#include <memory>

namespace {

// Two vertices, one triangle; two catalogue records after the headers.
const QByteArray kPlanets = "2,0,0\r\n0,100,0\r\n100,0,0\r\n1,0,0,0,0\r\n3,0,1,1,0\r\n";
// Two header lines come first, and the reader needs both before any record (a file with one header
// fails). Then come two records of 13 comma-separated fields each, whose first quoted field is a
// short key and whose second is the name. Start is expected to load a count of 2, with "2 Pallas"
// at name[2] and a cursor of 1.
const QByteArray kCatalogue =
    "\"h1\",\"h2\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"h1\",\"h2\",0,0,0,0,0,0,0,0,0,0,0\r\n"
    "\"A\",\"1 Ceres\",2.77,0.0785,10.59,80.3,73.6,291.4,2459396.5,4.6,0,0,0\r\n"
    "\"B\",\"2 Pallas\",2.77,0.2299,34.93,173.0,310.2,272.8,2459396.5,4.6,0,0,0\r\n";

// Every test begins from the same state: no splash, no recorded messages, launches that succeed, a
// fixed clock, freshly written data files and no installed data folder. Several tests call SetUp
// again inside a loop to return to this state between cases.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading first means a splash seen later was shown by this test's Start and not left
        // over from an earlier test.
        frmLogo::unload();
        FlushEvents();
        RecordedMessages().clear();
        // With true, launches are recorded as having worked. The "tool missing" case passes false,
        // which makes launching VERFETCH fail and the start stop.
        StartRecordingLaunches(true);
        // EndRequests keeps counting across tests, so each check compares against the value taken
        // here rather than against zero.
        endsBefore = EndRequests();
        // The fixed local time feeds the trace's date label (2021/9/14) and the
        // ".damaged-20210914115105" suffix given to files that are moved aside.
        SetClockSource([] { return QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)); });
        dir.write(QStringLiteral("planets.csv"), kPlanets);
        dir.write(QStringLiteral("ast_com.csv"), kCatalogue);
        // With no installed folder, a missing or refused data file stops the start instead of
        // being replaced from an installed copy.
        SetInstalledDataFolder(QString());
    }
    void TearDown() override
    {
        // Clearing the source lets later code use the real clock again.
        SetClockSource({});
        // The failure table switches launches off, so they are switched back on for whatever runs
        // next.
        StartRecordingLaunches(true);
        frmLogo::unload();
        FlushEvents();
    }
    // The end-request count as it stood at the last SetUp.
    int endsBefore = 0;
    // The temporary folder that holds the data files; SetUp rewrites both files in it.
    TempWorkDir dir;
};

// On a good start, Start fills the tables, the constants and the view settings, launches the
// update tool once and shows only the splash.
TEST_F(StartTest, FillsTheStateAndShowsTheSplash)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(EndRequests(), endsBefore);

    // Alone in the folder, the instance asks the tool to write the plain dim.csv; compare
    // TwoInstancesInOneFolderKeepTheirUpdateFilesApart.
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0].program, QStringLiteral("VERFETCH"));
    EXPECT_EQ(RecordedLaunches()[0].arguments, QStringList{QStringLiteral("dim.csv")});
    EXPECT_EQ(RecordedLaunches()[0].style, WindowStyle::Minimized);

    EXPECT_DOUBLE_EQ(PI, 3.14159265358979323846);
    EXPECT_NEAR(BodyTable.peri_arg_deg[3], 288.124, 5e-4);  // constants filled and derived
    // From kPlanets: the leading "2,0,0" gives 2 vertex rows, and after those two rows "1,0,0,0,0"
    // gives 1 face row.
    EXPECT_EQ(GlobeMesh.vertex_count, 2);
    EXPECT_EQ(GlobeMesh.face_count, 1);
    EXPECT_EQ(ElementCatalogue.count, 2);
    EXPECT_EQ(ElementCatalogue.name[2], QStringLiteral("2 Pallas"));
    EXPECT_EQ(ElementCatalogue.name[0], QStringLiteral("B"));  // first field of the last record
    EXPECT_EQ(ElementCatalogue.cursor, 1);

    EXPECT_DOUBLE_EQ(CityTable.lat_deg[13], 35.4);
    EXPECT_DOUBLE_EQ(CityTable.lat_deg[14], 35);
    EXPECT_DOUBLE_EQ(CityTable.lon_deg[14], 137);

    EXPECT_DOUBLE_EQ(GRAV_CONST, 6.67384e-11);
    EXPECT_DOUBLE_EQ(AU_KM, 149597871);
    EXPECT_DOUBLE_EQ(YEAR_DAYS, 365.256363);
    EXPECT_DOUBLE_EQ(atmosphere_top_km, 6500);
    EXPECT_DOUBLE_EQ(spin_phase_ref, -0.79375);
    EXPECT_NEAR(spin_ref_jd, 2456737.20625, 1e-6);

    EXPECT_EQ(ViewSettings.trace_center_px, 250);
    EXPECT_EQ(ViewSettings.inner_center_px, 138);
    EXPECT_EQ(ViewSettings.planet_center_px, 118);
    EXPECT_EQ(ViewSettings.aview_center_px, 102.5);
    // The inner view fits 108 px across a(1+e) with a = 1.5237 and e = 0.0934: 1.5237 × 1.0934 ≈
    // 1.66601, so about 64.825 px per AU.
    EXPECT_NEAR(ViewSettings.inner_scale_px_per_au, 108 / (1.5237 + 1.5237 * 0.0934), 1e-9);
    EXPECT_EQ(ViewSettings.tilt_deg, 15);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 120);
    EXPECT_EQ(ViewSettings.y_rotate_deg, 0);

    frmTrace *trace = frmTrace::get();
    // The trace window's labels show the tilt (15) and the scale (120) from ViewSettings, and the
    // date from the fixed clock.
    EXPECT_EQ(trace->lblXRotate->text(), QStringLiteral("15"));
    EXPECT_EQ(trace->lblSS->text(), QStringLiteral("120"));
    EXPECT_EQ(trace->lblDate0->text(), QStringLiteral("2021/9/14"));
    // 11:51:05 local time is 02:51:05 Universal Time.
    EXPECT_DOUBLE_EQ(SimClock.start_jd, GD2JD2(2021, 9, 14, 2, 51, 5, 0));
    // Start leaves the simulation clock unpaused, with pause_set at 0.
    EXPECT_EQ(SimClock.pause_set, 0);

    // window_home is checked from first index 1, so home[0] is compared with row 1 and home[1]
    // with row 2, for five windows each.
    const int16_t home[2][5] = {{285, 10125, 5700, 9795, 5700}, {630, 930, 615, 5940, 5295}};
    for (int w = 0; w < 5; ++w) {
        EXPECT_EQ(window_home[1][w], home[0][w]) << w;
        EXPECT_EQ(window_home[2][w], home[1][w]) << w;
    }

    // The splash is up with a one-second timer and no ticks counted yet, while the main trace
    // window is still hidden.
    frmLogo *logo = frmLogo::get();
    EXPECT_TRUE(logo->isVisible());
    EXPECT_TRUE(logo->tmrLogo->isActive());
    EXPECT_EQ(logo->tmrLogo->interval(), 1000);
    EXPECT_EQ(logo->lblLogo->text(), QStringLiteral("Plavoria 1.0"));
    EXPECT_EQ(splash_ticks, 0);
    EXPECT_FALSE(trace->isVisible());
}

// Each checked slot's marker has the same size and palette colour on both the trace window and the
// MVEM window, and its checkbox text takes that colour too.
TEST_F(StartTest, MarkersTakeSizeAndColourOfTheirBodies)
{
    ASSERT_TRUE(Start());
    frmTrace *trace = frmTrace::get();
    frmMVEM *mvem = frmMVEM::get();
    // Mercury 3, Earth 5, Mars 4, Jupiter 7, Uranus 6, a user slot 3 pixels.
    const struct {
        int index;
        double size;
        int colour;
    } cases[] = {{0, 3, 10}, {2, 5, 9}, {3, 4, 12}, {4, 7, 10}, {6, 6, 11}, {10, 3, 12}};
    for (const auto &c : cases) {
        // Each case checks the marker with the same index on both windows.
        for (ShapeCtl *s : {trace->shaPlanets[size_t(c.index)], mvem->shaPlanets[size_t(c.index)]}) {
            EXPECT_EQ(s->shapeWidth(), c.size) << c.index;
            EXPECT_EQ(s->shapeHeight(), c.size) << c.index;
            EXPECT_EQ(s->borderColor(), PaletteColor(c.colour)) << c.index;
            EXPECT_EQ(s->fillColor(), PaletteColor(c.colour)) << c.index;
            // isVisibleTo(parent) is false, so the marker is hidden in its own right and not only
            // because its window is closed.
            EXPECT_FALSE(s->isVisibleTo(s->parentWidget())) << c.index;
        }
        EXPECT_EQ(trace->chkPlanets[size_t(c.index)]->palette().color(QPalette::WindowText), PaletteColor(c.colour));
    }
    // A distance checkbox's tooltip is the body's name, and for slot 9 it follows that slot's
    // planet checkbox text.
    EXPECT_EQ(trace->chkDistance[3]->toolTip(), QStringLiteral("火星"));
    EXPECT_EQ(trace->chkDistance[9]->toolTip(), trace->chkPlanets[9]->text());
}

TEST_F(StartTest, SunDiscIsElevenPixelsAcross)
{
    ASSERT_TRUE(Start());
    const QImage &img = frmTrace::get()->picTrace->image();
    const QRgb red = PaletteColor(12).rgb();
    // The Sun is drawn at (250, 250), which matches ViewSettings.trace_center_px.
    ASSERT_EQ(img.pixel(250, 250), red) << "no Sun at the main picture's centre";
    int width = 0;
    // Red pixels along row 250 are counted from x = 240 to 260. An 11-pixel disc centred on 250
    // covers 245 to 255.
    for (int x = 240; x <= 260; ++x) width += img.pixel(x, 250) == red ? 1 : 0;
    EXPECT_EQ(width, 11);
    // Pinning the left edge at 245 shows the 11 pixels are centred on 250 and not shifted to one
    // side.
    EXPECT_EQ(img.pixel(245, 250), red);
    EXPECT_NE(img.pixel(244, 250), red);
}

// Each broken start stops before the splash with one error message that
// names the culprit, and asks the program to end.
struct Failure {
    // A label for SCOPED_TRACE.
    const char *what;
    // Spoils the freshly written folder after SetUp has run.
    std::function<void(TempWorkDir &)> setup;
    // Text that the single error message must contain.
    const char *named;
};

TEST_F(StartTest, FailuresStopTheStartWithAMessage)
{
    // The globe cases trace as follows. "3,0,0" promises three vertex rows but only two follow.
    // "1,0,0" plus one row is followed by "2,…", which promises two face rows, but only one
    // follows. A count of 20001 lies outside the accepted range.
    const Failure failures[] = {
        {"tool missing", [](TempWorkDir &) { StartRecordingLaunches(false); }, "VERFETCH"},
        {"no globe model", [](TempWorkDir &d) { QFile::remove(d.file("planets.csv")); }, "planets.csv"},
        {"no catalogue", [](TempWorkDir &d) { QFile::remove(d.file("ast_com.csv")); }, "ast_com.csv"},
        {"globe rows missing", [](TempWorkDir &d) { d.write("planets.csv", "3,0,0\r\n0,100,0\r\n100,0,0\r\n"); },
         "planets.csv"},
        {"globe faces missing",
         [](TempWorkDir &d) { d.write("planets.csv", "1,0,0\r\n0,100,0\r\n2,0,0,0,0\r\n3,0,0,0,0\r\n"); },
         "planets.csv"},
        {"globe count out of range", [](TempWorkDir &d) { d.write("planets.csv", "20001,0,0\r\n"); }, "planets.csv"},
        {"one catalogue header",
         [](TempWorkDir &d) { d.write("ast_com.csv", "\"h1\",\"h2\",0,0,0,0,0,0,0,0,0,0,0\r\n"); }, "ast_com.csv"},
        {"last record short",
         [](TempWorkDir &d) { d.write("ast_com.csv", kCatalogue + "\"C\",\"3 Juno\",2.67,0.25\r\n"); }, "ast_com.csv"},
        {"name too long",
         [](TempWorkDir &d) {
             d.write("ast_com.csv", kCatalogue + "\"C\",\"" + QByteArray(1001, 'J') + "\",1,2,3,4,5,6,7,8,9,10,11\r\n");
         },
         "ast_com.csv の 5 行目"},
        {"name with a NUL byte",
         [](TempWorkDir &d) {
             d.write("ast_com.csv",
                     kCatalogue + "\"C\",\"3" + QByteArray(1, '\0') + "Juno\",1,2,3,4,5,6,7,8,9,10,11\r\n");
         },
         "ast_com.csv の 5 行目"},
    };
    // SetUp is run again for every case, so each case starts with good files, a cleared message
    // list and a fresh endsBefore before its setup spoils one thing.
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.what);
        SetUp();
        f.setup(dir);
        // A failing start shows exactly one error-style box titled "error" and asks the program to
        // end once.
        EXPECT_FALSE(Start());
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
        EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("error"));
        EXPECT_TRUE(RecordedMessages()[0].text.contains(QString::fromUtf8(f.named)))
            << RecordedMessages()[0].text.toStdString();
        EXPECT_EQ(EndRequests(), endsBefore + 1);
        // Checking loaded() first keeps get() from creating a splash that Start never made.
        EXPECT_FALSE(frmLogo::loaded() && frmLogo::get()->isVisible());
        // Re-enables launches, because the "tool missing" case turned them off.
        StartRecordingLaunches(true);
    }
}

// A named pipe or a folder in place of a data file stops the start-up at
// once with a box that names the file, instead of waiting on the pipe.
TEST_F(StartTest, DataFilesMustBeRegularFiles)
{
    // Each data file is tried both as a named pipe and as a folder, with the other file left good.
    for (const char *name : {"planets.csv", "ast_com.csv"}) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(name) + (pipe ? " as a pipe" : " as a folder"));
            SetUp();
            const QString file = QString::fromLatin1(name);
            // The file SetUp wrote is removed so the pipe or the folder can take its name.
            QFile::remove(dir.file(file));
            std::unique_ptr<FifoWithGuard> fifo;
            if (pipe) {
                fifo = std::make_unique<FifoWithGuard>(dir.file(file));
                ASSERT_TRUE(fifo->made());
            } else {
                ASSERT_TRUE(QDir(dir.path()).mkdir(file));
            }
            EXPECT_FALSE(Start());
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_EQ(RecordedMessages()[0].text,
                      file + QStringLiteral(" は通常のファイルではありません。\r\nﾌﾟﾛｸﾞﾗﾑを終了します。"));
            EXPECT_EQ(EndRequests(), endsBefore + 1);
            // The pipe guard is released before its name is removed. rmdir clears the folder case,
            // and the good file is written back so the next case has only one bad file.
            fifo.reset();
            QFile::remove(dir.file(file));
            QDir(dir.path()).rmdir(file);
            dir.write(file, file == "planets.csv" ? kPlanets : kCatalogue);
        }
    }
    // A link to a regular file is fine.
    QFile::rename(dir.file("ast_com.csv"), dir.file("catalogue.csv"));
    ASSERT_TRUE(QFile::link(dir.file("catalogue.csv"), dir.file("ast_com.csv")));
    // SetUp clears the messages and the counts before this last start.
    SetUp();
    EXPECT_TRUE(Start());
    EXPECT_TRUE(RecordedMessages().empty());
}

// Installed, a data file that is missing or that the reader refuses is
// replaced from the installed copy; a user's own file that reads is kept.
// A refused file is moved aside, byte for byte, and a box says which file,
// why and where it is now.
TEST_F(StartTest, DamagedOrMissingDataFilesAreReplacedFromTheInstalledCopy)
{
    // seeds plays the installed data folder, holding good copies of both files.
    TempWorkDir seeds;
    seeds.write("planets.csv", kPlanets);
    seeds.write("ast_com.csv", kCatalogue);
    // dir becomes the current folder, so the files Start reads, replaces and renames are the ones
    // checked here.
    QDir::setCurrent(dir.path());
    // Three readable records that differ from the installed copy: a user's own file that must be
    // kept as it is.
    const QByteArray userCatalogue =
        kCatalogue + "\"C\",\"3 Juno\",2.67,0.25,12.9,169.8,248.1,33.1,2459396.5,5.3,0,0,0\r\n";
    // ".damaged-" followed by the fixed clock's time as yyyyMMddhhmmss.
    const QString stamp = QStringLiteral(".damaged-20210914115105");
    // kCatalogue.left(40) keeps the 33-byte first header line and only 7 bytes of the second, so
    // the file has one whole header and is refused. A null planets value means "no file", as
    // opposed to an empty one.
    struct Case {
        const char *what;
        QByteArray planets, catalogue, planetsAfter, catalogueAfter;
        QString aside;  // the damaged file kept, if any
    } cases[] = {
        {"truncated catalogue", kPlanets, kCatalogue.left(40), kPlanets, kCatalogue, "ast_com.csv" + stamp},
        {"empty catalogue", kPlanets, "", kPlanets, kCatalogue, "ast_com.csv" + stamp},
        {"damaged globe model", "2,0,0\r\n0,100", userCatalogue, kPlanets, userCatalogue, "planets.csv" + stamp},
        {"missing globe model", QByteArray(), userCatalogue, kPlanets, userCatalogue, QString()},
        {"user's newer catalogue", kPlanets, userCatalogue, kPlanets, userCatalogue, QString()},
    };
    // A missing file reads as "<missing>", which differs from every expected content, including
    // the empty one.
    auto contents = [&](const QString &name) {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every file, hidden ones included, is removed, so the file counts below see only this
        // case's files.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.file(name));
        // SetUp clears the installed folder, so it is set again afterwards, and the default globe
        // file is removed before the case writes its own.
        SetUp();
        SetInstalledDataFolder(seeds.path());
        QFile::remove(dir.file("planets.csv"));
        // A null value leaves planets.csv absent. An empty non-null value would write an empty
        // file, which EmptyGlobeModelAndHeaderOnlyCatalogueAreFine shows is accepted.
        if (!c.planets.isNull()) dir.write("planets.csv", c.planets);
        dir.write("ast_com.csv", c.catalogue);
        EXPECT_TRUE(Start());
        EXPECT_EQ(contents("planets.csv"), c.planetsAfter);
        EXPECT_EQ(contents("ast_com.csv"), c.catalogueAfter);
        // Without a moved-aside file the start is silent and only the two data files remain.
        if (c.aside.isEmpty()) {
            EXPECT_TRUE(RecordedMessages().empty());
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
            continue;
        }
        // Which file was refused is read from the aside name's prefix.
        const QString damaged = c.aside.startsWith("ast_com") ? "ast_com.csv" : "planets.csv";
        EXPECT_EQ(contents(c.aside), damaged == "ast_com.csv" ? c.catalogue : c.planets);
        // The folder holds the two data files plus the one moved-aside copy.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
        ASSERT_EQ(RecordedMessages().size(), 1u);
        const QString text = RecordedMessages()[0].text;
        EXPECT_EQ(RecordedMessages()[0].style, MB_INFORMATION);
        // The information box begins with the file name, gives the reason (which itself mentions
        // the file) and ends with the name the damaged copy now has.
        EXPECT_TRUE(text.startsWith(damaged + QStringLiteral(" を読み込めなかったため"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("理由: ") + damaged)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("読み込めなかったファイルは ") + c.aside +
                                  QStringLiteral(" として残してあります。")))
            << text.toStdString();
    }

    // A second damage within the same second does not take the first one's name.
    for (const QByteArray &damage : {QByteArray("damaged once"), QByteArray("damaged again")}) {
        // The last case above left nothing aside. With the clock fixed, both damages get the same
        // stamp: the first takes the plain name and the second gets "-2" appended.
        SetUp();
        SetInstalledDataFolder(seeds.path());
        dir.write("ast_com.csv", damage);
        EXPECT_TRUE(Start());
    }
    EXPECT_EQ(contents("ast_com.csv" + stamp), QByteArray("damaged once"));
    EXPECT_EQ(contents("ast_com.csv" + stamp + "-2"), QByteArray("damaged again"));
    SetInstalledDataFolder(QString());
}

// A catalogue cut while it was written (its last line without a line end)
// starts with the records before that line; the file as found is kept aside
// and its whole lines take its name, so the next start is silent.
TEST_F(StartTest, ACutCatalogueIsKeptAsideAndItsWholeLinesLoad)
{
    QDir::setCurrent(dir.path());
    // The third record has no line end, so it counts as cut off.
    const QByteArray cut = kCatalogue + "\"C\",\"3 Juno\",2.67,0.25,12.9,169.8,248.1,33.1,2459396.5,5.3,0,0,1";
    dir.write("ast_com.csv", cut);
    ASSERT_TRUE(Start());
    // Only the two whole records load, and the cut third record is dropped.
    EXPECT_EQ(ElementCatalogue.count, 2);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const QString text = RecordedMessages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("ast_com.csv は途中で切れているようです"))) << text.toStdString();
    // The message names the last record loaded: the second one, "2 Pallas".
    EXPECT_TRUE(text.contains(QStringLiteral("2 件目の「2 Pallas」"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("ast_com.csv.damaged-20210914115105 として残してあります。")))
        << text.toStdString();
    auto contents = [&](const QString &name) {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    // The aside copy holds the file byte for byte as found, while ast_com.csv is rewritten to hold
    // only its whole lines, which here equals kCatalogue.
    EXPECT_EQ(contents("ast_com.csv.damaged-20210914115105"), cut);
    EXPECT_EQ(contents("ast_com.csv"), kCatalogue);
    // Start's own rewrite must not count as a change made to the catalogue on disk.
    EXPECT_FALSE(CatalogueChangedOnDisk());
    // The rewritten file ends on a line end, so a second start loads it without a message.
    SetUp();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RecordedMessages().empty());
}

// A damaged file that cannot be moved aside is not replaced: the program
// stops with the reason, and the file stays where it was.
TEST_F(StartTest, DamagedFileThatCannotBeKeptIsNotReplaced)
{
    // Installed copies exist, so normally the damaged catalogue would be replaced.
    TempWorkDir seeds;
    seeds.write("planets.csv", kPlanets);
    seeds.write("ast_com.csv", kCatalogue);
    QDir::setCurrent(dir.path());
    SetInstalledDataFolder(seeds.path());
    dir.write("ast_com.csv", "damaged");
    // Every name the damaged copy could take is taken.
    for (int n = 1; n <= 99; ++n)
        dir.write(
            QStringLiteral("ast_com.csv.damaged-20210914115105") + (n == 1 ? QString() : "-" + QString::number(n)),
            "x");
    // With no free name, the start fails, and its one message says the file was not restored
    // because a file with that name already exists.
    EXPECT_FALSE(Start());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(
        QStringLiteral("ast_com.csv を別の名前で残せないため、元に戻しませんでした。(同じ名前のものがすでにあります)")))
        << RecordedMessages()[0].text.toStdString();
    QFile f(dir.file("ast_com.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The damaged bytes remain in place; the installed copy was not written over them.
    EXPECT_EQ(f.readAll(), QByteArray("damaged"));
    SetInstalledDataFolder(QString());
}

// Two instances in one working folder: the second one has its update file
// of its own, so neither reads nor deletes the other's; what an instance
// that no longer runs left is removed.
TEST_F(StartTest, TwoInstancesInOneFolderKeepTheirUpdateFilesApart)
{
    // The update file name carries a process id: this process's own, one that has ended, and the
    // parent's, which stands for another running instance.
    const QString own = QStringLiteral("dim-%1.csv").arg(qint64(::getpid()));
    const QString ended = QStringLiteral("dim-%1.csv").arg(EndedProcessId());
    const QString running = QStringLiteral("dim-%1.csv").arg(qint64(::getppid()));
    dir.write(ended, "left behind");
    dir.write(running, "another instance's");
    // The first instance holds the folder's lock.
    QLockFile first(UpdateInfoLockPath());
    // A timeout of 0 tries the lock once without waiting.
    ASSERT_TRUE(first.tryLock(0));
    RecordedLaunches().clear();
    // Start sends the tool this process's own file, deletes the file left by the ended process and
    // keeps the one belonging to the running process.
    ASSERT_TRUE(Start());
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0].arguments, QStringList{own});
    EXPECT_FALSE(QFileInfo::exists(dir.file(ended)));
    EXPECT_TRUE(QFileInfo::exists(dir.file(running)));

    // Each reads its own file; the first instance's dim.csv stays.
    const QByteArray info = EncodeCp932(QStringLiteral("潜在的危険小惑星の軌道要素,2001/1/1\r\n"));
    dir.write("dim.csv", info);
    dir.write(own, info);
    RecordedMessages().clear();
    int16_t result = -1;
    // verchk reads this instance's own file. A result of 8 would mean that no update file was
    // found.
    verchk(1, QStringLiteral("Plavoria"), result);
    EXPECT_NE(result, 8) << "the update information was found";
    // After reading, verchk deletes its own file and leaves the first instance's dim.csv.
    EXPECT_FALSE(QFileInfo::exists(dir.file(own)));
    EXPECT_TRUE(QFileInfo::exists(dir.file("dim.csv")));
    // Releases this instance's update file so the next Start chooses again.
    ReleaseUpdateInfoFile();

    // Alone in the folder, an instance takes dim.csv.
    first.unlock();
    RecordedLaunches().clear();
    ASSERT_TRUE(Start());
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0].arguments, QStringList{"dim.csv"});
    ReleaseUpdateInfoFile();
}

// A work-folder path that runs through a plain file gives an error box stating that reason and one
// end request.
TEST(WorkFolder, UnusableFolderIsReportedInTheStartUpBox)
{
    TempWorkDir dir;
    dir.write("plain", "a file, not a folder");
    RecordedMessages().clear();
    const int endsBefore = EndRequests();
    const QString folder = dir.file("plain/plavoria");
    // "plain" is a file, so "plain/plavoria" cannot be used as a folder.
    WorkFolderUnusable(folder);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text,
              QStringLiteral("作業フォルダ ") + folder +
                  QStringLiteral(" を使えません。(途中の名前がフォルダではありません)"
                                 "\r\nﾌﾟﾛｸﾞﾗﾑを終了します。"));
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
    EXPECT_EQ(EndRequests(), endsBefore + 1);
}

TEST_F(StartTest, EmptyGlobeModelAndHeaderOnlyCatalogueAreFine)
{
    dir.write("planets.csv", "");
    // Cutting at the first record keeps both header lines whole, line ends included.
    dir.write("ast_com.csv", kCatalogue.left(kCatalogue.indexOf("\"A\"")));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RecordedMessages().empty());
    // An empty globe file and a catalogue with headers only load as zero counts, with no message.
    EXPECT_EQ(GlobeMesh.vertex_count, 0);
    EXPECT_EQ(GlobeMesh.face_count, 0);
    EXPECT_EQ(ElementCatalogue.count, 0);
}

}  // namespace
