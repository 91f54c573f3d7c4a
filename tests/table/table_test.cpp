// The orbit data table: the figures of each tick and the saved CSV file.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <vector>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <ostream>

#include "core/calendar.h"
#include "core/numfmt.h"
#include "core/orbitdata.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "core/fieldio.h"
#include "ui/services.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        RecordedMessages().clear();
        SimClock.date[1] = 2021;
        SimClock.date[2] = 9;
        SimClock.date[3] = 14;
        SimClock.time[1] = 11;
        SimClock.time[2] = 51;
        SimClock.time[3] = 5;
    }
    void TearDown() override
    {
        if (frmTrace::loaded()) frmTrace::get()->tmrTrace->stop();
        frmOrbitData::unload();
        frmTrace::unload();
        FlushEvents();
        RecordedMessages().clear();
    }
    // One tick of a running run with Earth at 1 AU on the x axis, Mars
    // ticked at (−0.0004, 1.5, 0), a = 1 for the Earth and 1.523679 for Mars.
    frmOrbitData *Tick()
    {
        frmTrace *t = frmTrace::get();
        t->chkPlanets[2]->setChecked(true);
        t->chkPlanets[3]->setChecked(true);
        BodyTable.semi_major_au[3] = 1;
        BodyTable.semi_major_au[4] = 1.523679;
        BodyTable.helio_au[1][3] = 1;
        BodyTable.helio_au[1][4] = -0.0004;
        BodyTable.helio_au[2][4] = 1.5;
        t->tmrTrace->start();
        OrbitDataset();
        t->tmrTrace->stop();
        return frmOrbitData::get();
    }
    QString Cell(int c, int k) { return frmOrbitData::get()->txtItem[c * 11 + k - 1]->text(); }
};

TEST_F(TableTest, NothingChangesUnlessARunIsGoing)
{
    frmTrace::get()->chkPlanets[2]->setChecked(true);
    BodyTable.helio_au[1][3] = 1;
    OrbitDataset();
    frmOrbitData *w = frmOrbitData::get();
    for (QLineEdit *cell : w->txtItem) EXPECT_TRUE(cell->text().isEmpty());
    for (QLabel *label : w->lblRitem) EXPECT_FALSE(label->isHidden());
}

TEST_F(TableTest, TickFillsTickedRowsAndHidesTheOthers)
{
    frmOrbitData *w = Tick();
    const char *const earth[5] = {"1.000", "0.000", "0.000", "1.000", "29.789"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(c, 3), earth[c]) << c;
    const char *const mars[5] = {"-0.000", "1.500", "0.000", "1.500", "24.511"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(c, 4), mars[c]) << c;
    for (int k = 1; k <= 11; ++k) {
        const bool shown = k == 3 || k == 4;
        EXPECT_EQ(w->lblRitem[k - 1]->isHidden(), !shown) << k;
        for (int c = 0; c < 5; ++c) EXPECT_EQ(w->txtItem[c * 11 + k - 1]->isHidden(), !shown) << k << " " << c;
    }
    EXPECT_TRUE(Cell(0, 1).isEmpty());  // hidden rows keep their texts
}

// Vis-viva speeds worked by hand with GM = 6.67384E-11 × 1.9891E+30 m³/s²
// = 1.327494E+11 km³/s² and 1 AU = 149597871 km: v = √(GM · (2/r − 1/a)).
// Away from r = a = 1 a speed that drops the 1/a term, or mixes AU and km,
// gives a different figure.
TEST(OrbitalSpeed, VisVivaAwayFromOneAu)
{
    PrepareModel();  // the Sun's mass and the gravitational constant
    struct Case {
        const char *what;
        double r_au, a_au;
        const char *table;  // "##0.000"
        const char *panel;  // the active-body panel's line
    };
    const Case cases[] = {
        {"Earth at 1 AU", 1, 1, "29.789", "速度： 29.8 km/s"},
        {"Earth at perihelion", 0.98329, 1.00000261, "30.291", "速度： 30.3 km/s"},
        {"Mars at 1.5 AU", 1.5, 1.523679, "24.511", "速度： 24.5 km/s"},
        {"Mars at perihelion", 1.381497, 1.523679, "26.500", "速度： 26.5 km/s"},
        {"Mars at aphelion", 1.665861, 1.523679, "21.977", "速度： 22.0 km/s"},
        {"Halley's comet at perihelion", 0.586, 17.834, "54.579", "速度： 54.6 km/s"},
        {"a sungrazing comet", 0.1, 3.0, "132.105", "速度： 132.1 km/s"},
        {"near aphelion of a = 1", 1.9, 1.0, "6.834", "速度： 6.8 km/s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const double speed = OrbitalSpeedKmS(c.r_au * AU_KM, c.a_au);
        EXPECT_EQ(format_number(speed, QStringLiteral("##0.000")), QString::fromUtf8(c.table));
        // The panel takes a view-frame position: the same length in any direction.
        const double s = c.r_au / std::sqrt(3.0);
        EXPECT_EQ(ActiveBodyFigures(s, -s, s, c.a_au).speed, QString::fromUtf8(c.panel));
    }
}

TEST(OrbitDataNames, FileNameAndDateItem)
{
    const int16_t date[4] = {0, 2021, 9, 14}, time[4] = {0, 11, 51, 5};
    EXPECT_EQ(OrbitDataFileName(date, time), "plavorix#20210914115105.csv");
    EXPECT_EQ(OrbitDataDateItem(date, time), QStringLiteral("日時  2021/9/14 11:51:5"));
    const int16_t date2[4] = {0, 987, 1, 2}, time2[4] = {0, 0, 0, 0};
    EXPECT_EQ(OrbitDataFileName(date2, time2), "plavorix#09870102000000.csv");
}

TEST(OrbitDataNames, RowLabelKeepsFifteenCharacters)
{
    EXPECT_EQ(UserRowLabel("12345678901234567890"), "123456789012345");
    EXPECT_EQ(UserRowLabel("Pluto"), "Pluto");
    // A character outside the basic plane counts once and is not split.
    const QString wide = QString(14, u'a') + QString::fromUcs4(U"\U0001F600") + "b";
    EXPECT_EQ(UserRowLabel(wide), QString(14, u'a') + QString::fromUcs4(U"\U0001F600"));
}

TEST_F(TableTest, SavedFileBytes)
{
    TempWorkDir dir;
    frmOrbitData *w = Tick();
    // A ticked user slot with a long name: its label holds 15 characters.
    frmTrace::get()->chkPlanets[8]->setChecked(true);
    w->lblRitem[8]->setText(UserRowLabel(QStringLiteral("2021 AB123 (長い名前のテスト天体)")));
    w->cmdSave_Click();
    EXPECT_TRUE(RecordedMessages().empty());

    QFile f(dir.file("plavorix#20210914115105.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString expected = QStringLiteral(
        "\"日時  2021/9/14 11:51:5\"\r\n"
        "\"\"\r\n"
        "\"\",\"位置(x)\",\"位置(y)\",\"位置(z)\",\"動径\",\"速度\"\r\n"
        "\"地球\",\"1.000\",\"0.000\",\"0.000\",\"1.000\",\"29.789\"\r\n"
        "\"火星\",\"-0.000\",\"1.500\",\"0.000\",\"1.500\",\"24.511\"\r\n"
        "\"2021 AB123 (長い名\",\"\",\"\",\"\",\"\",\"\"\r\n");
    EXPECT_EQ(DecodeCp932(bytes), expected);
    // Shift_JIS bytes: 日時 is 93 FA 8E 9E; no UTF-8 lead bytes anywhere.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("2293fa8e9e202032303231")));
    EXPECT_EQ(bytes, EncodeCp932(expected));
    EXPECT_FALSE(bytes.contains("\xe6\x97\xa5"));
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_EQ(bytes.count('\n'), 6);

    // The same second again replaces the file.
    w->lblRitem[8]->setText("X");
    w->cmdSave_Click();
    ASSERT_TRUE(f.seek(0));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\"X\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Two runs of real positions, saved: the file holds each ticked row's figures
// exactly as the table shows them (three decimals, minus signs kept), under
// the run's date. The expected bytes were taken from the program as it wrote
// them from the cells' texts.
TEST_F(TableTest, SavedFiguresOfTwoRuns)
{
    struct Run {
        int16_t date[4], time[4];
        std::vector<int> bodies;
        const char *file;
        const char *rows;
    };
    const Run runs[] = {
        {{0, 2003, 8, 27},
         {0, 18, 51, 0},
         {1, 3, 4, 5},
         "plavorix#20030827185100.csv",
         "\"水星\",\"-0.394\",\"-0.050\",\"0.193\",\"0.441\",\"41.569\"\r\n"
         "\"地球\",\"-0.440\",\"0.000\",\"0.909\",\"1.010\",\"29.484\"\r\n"
         "\"火星\",\"-0.596\",\"-0.043\",\"1.245\",\"1.381\",\"26.502\"\r\n"
         "\"木星\",\"2.747\",\"0.092\",\"-4.619\",\"5.374\",\"12.636\"\r\n"},
        {{0, 1987, 1, 2},
         {0, 0, 0, 0},
         {2, 3, 6, 7, 8},
         "plavorix#19870102000000.csv",
         "\"金星\",\"0.498\",\"0.037\",\"-0.517\",\"0.718\",\"35.265\"\r\n"
         "\"地球\",\"0.964\",\"-0.000\",\"-0.194\",\"0.983\",\"30.290\"\r\n"
         "\"土星\",\"-9.632\",\"0.282\",\"-2.856\",\"10.051\",\"9.149\"\r\n"
         "\"天王星\",\"-19.070\",\"-0.043\",\"-2.116\",\"19.187\",\"6.806\"\r\n"
         "\"海王星\",\"-30.164\",\"0.558\",\"2.748\",\"30.294\",\"5.396\"\r\n"},
    };
    for (const Run &run : runs) {
        TempWorkDir dir;
        frmTrace *t = frmTrace::get();
        for (int k = 1; k <= 8; ++k)
            t->chkPlanets[size_t(k - 1)]->setChecked(std::count(run.bodies.begin(), run.bodies.end(), k) > 0);
        for (int i = 1; i <= 3; ++i) {
            SimClock.date[i] = run.date[i];
            SimClock.time[i] = run.time[i];
        }
        const double jd = GD2JD2(run.date[1], run.date[2], run.date[3], run.time[1], run.time[2], run.time[3], 1);
        RunModel::get().start(jd);
        RunModel::get().advanceTo(jd + 0.5);  // half a day on; the file keeps the date set above
        t->tmrTrace->start();
        OrbitDataset();
        t->tmrTrace->stop();
        frmOrbitData *w = frmOrbitData::get();
        w->cmdSave_Click();
        QFile f(dir.file(QString::fromLatin1(run.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << run.file;
        const QString head = QStringLiteral(
                                 "\"日時  %1/%2/%3 %4:%5:%6\"\r\n\"\"\r\n"
                                 "\"\",\"位置(x)\",\"位置(y)\",\"位置(z)\",\"動径\",\"速度\"\r\n")
                                 .arg(run.date[1])
                                 .arg(run.date[2])
                                 .arg(run.date[3])
                                 .arg(run.time[1])
                                 .arg(run.time[2])
                                 .arg(run.time[3]);
        const QByteArray bytes = f.readAll();
        const QString expected = head + QString::fromUtf8(run.rows);
        EXPECT_EQ(DecodeCp932(bytes), expected) << run.file;
        EXPECT_EQ(bytes, EncodeCp932(expected)) << run.file;
        frmOrbitData::unload();
        FlushEvents();
    }
}

TEST_F(TableTest, SaveSaysWhereInALineThatClearsItself)
{
    TempWorkDir dir;
    frmOrbitData *w = Tick();
    w->show();
    const QPoint at = w->cmdSave->mapTo(w, w->cmdSave->rect().center());
    QWidget *under = w->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w, at));

    const QString path = QDir::toNativeSeparators(dir.file("plavorix#20210914115105.csv"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(RecordedMessages().empty());  // no box to close
    EXPECT_EQ(w->lblSaved->toolTip(), QStringLiteral("保存しました：") + path);
    EXPECT_TRUE(w->lblSaved->text().startsWith(QStringLiteral("保存しました：")));
    EXPECT_TRUE(w->lblSaved->text().endsWith(QStringLiteral(".csv")));
    EXPECT_LE(w->lblSaved->fontMetrics().horizontalAdvance(w->lblSaved->text()), w->lblSaved->width());
    EXPECT_TRUE(w->lblSaved->isVisible());
    ASSERT_TRUE(w->tmrSaved->isActive());
    EXPECT_EQ(w->tmrSaved->interval(), frmOrbitData::kSavedShownMs);

    QMetaObject::invokeMethod(w->tmrSaved, "timeout");
    EXPECT_TRUE(w->lblSaved->text().isEmpty());
    EXPECT_TRUE(w->lblSaved->toolTip().isEmpty());
}

TEST_F(TableTest, SaveBeforeAnyRun)
{
    TempWorkDir dir;
    frmTrace::get();                       // the main window as designed
    frmOrbitData::get()->cmdSave_Click();  // only the Earth is ticked by design
    QFile f(dir.file("plavorix#20210914115105.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodeCp932(f.readAll()),
              QStringLiteral("\"日時  2021/9/14 11:51:5\"\r\n\"\"\r\n"
                             "\"\",\"位置(x)\",\"位置(y)\",\"位置(z)\",\"動径\",\"速度\"\r\n"
                             "\"地球\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

// A save that cannot be written reports it and leaves the folder as it was.
void ExpectFailedSave(const QString &name)
{
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const RecordedMessage &m = RecordedMessages()[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("ファイル「") + name + QStringLiteral("」を保存できませんでした。")))
        << m.text.toStdString();
    EXPECT_EQ(m.style, MB_ERROR);
    EXPECT_EQ(m.title, "error");
}

TEST_F(TableTest, FailedSaveKeepsTheOldFile)
{
    TempWorkDir dir;
    const QString name = QStringLiteral("plavorix#20210914115105.csv");
    dir.write(name, "old contents");
    frmOrbitData *w = Tick();
    {
        const OrdinaryAccount account({dir.path(), dir.file(name)});
        ASSERT_FALSE(account.failed());
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        ASSERT_FALSE(QFile(dir.file("probe")).open(QIODevice::WriteOnly)) << "the folder is still writable";
        w->cmdSave_Click();
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ExpectFailedSave(name);
    QFile f(dir.file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(TableTest, FailedSaveOverAFolderLeavesNoPartialFile)
{
    TempWorkDir dir;
    const QString name = QStringLiteral("plavorix#20210914115105.csv");
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));  // the name is taken by a folder
    dir.write("other.csv", "keep");
    Tick()->cmdSave_Click();
    ExpectFailedSave(name);
    EXPECT_TRUE(QFileInfo(dir.file(name)).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"other.csv"});
}

// A full disk, met at the first byte, in the middle or only at the flush:
// the box gives the file name and the reason in Japanese, and no file of
// that name appears.
TEST_F(TableTest, FullDiskReportsAndLeavesNoFile)
{
    const QString name = QStringLiteral("plavorix#20210914115105.csv");
    const QString expected = QStringLiteral("ファイル「") + name +
        QStringLiteral("」を保存できませんでした。\nディスクの空き容量が足りません");
    for (const qint64 at : {qint64(0), qint64(40), qint64(1) << 20}) {
        SCOPED_TRACE(at);
        RecordedMessages().clear();
        TempWorkDir dir;
        SetWriteFault(at, ENOSPC);
        Tick()->cmdSave_Click();
        SetWriteFault(-1, 0);
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].text, expected);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    {
        QFile filler(disk.file("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(64 * 1024, 'f'));
    }
    RecordedMessages().clear();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(disk.path());
    Tick()->cmdSave_Click();
    QDir::setCurrent(previous);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, expected);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
}

}  // namespace
